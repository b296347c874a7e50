// The game's two typefaces (regular and bold) opened with SDL2_ttf at the pixel sizes asked
// for. Internal to the render module. Sizes are em heights in pixels; each opened size stays
// open until the set is destroyed, so callers quantise sizes before asking.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

namespace brimwell {

class FontSet {
  public:
    // `font_path` (the render.font setting) replaces both faces when given; otherwise DejaVu
    // Sans and DejaVu Sans Bold are looked for in the usual font folders. A missing font is one
    // log line; text then draws nothing.
    explicit FontSet(const std::string& font_path);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The face at `pixels` em height (at least 1), or nullptr when no font could be opened.
    TTF_Font* get(bool bold, int pixels);
    // The face that draws the letters the main one lacks (Japanese, Korean, Chinese): Noto Sans
    // CJK from fonts-noto-cjk, which also covers Cyrillic; nullptr when it is not installed.
    TTF_Font* fallback(bool bold, int pixels);
    bool available() const { return !regular_.empty(); }

  private:
    TTF_Font* open(const std::string& path, bool bold, int pixels, bool synthetic);

    std::string regular_, bold_;
    std::string fallback_regular_, fallback_bold_;
    std::map<std::pair<bool, int>, TTF_Font*> open_fallback_;
    bool synthetic_bold_ = false;  // one given font: bold is the font's own bold style
    bool ttf_ready_ = false;
    std::map<std::pair<bool, int>, TTF_Font*> open_;
    bool reported_ = false;
};

}  // namespace brimwell
