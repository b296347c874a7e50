#include "platform/render/fonts.h"

#include <filesystem>

#include "platform/log/log.h"

namespace brimwell {
namespace {

std::string first_existing(std::initializer_list<const char*> paths) {
    std::error_code error;
    for (const char* p : paths) {
        if (std::filesystem::is_regular_file(p, error)) return p;
    }
    return {};
}

}  // namespace

FontSet::FontSet(const std::string& font_path) {
    if (TTF_Init() != 0) {
        log::write(std::string("render: cannot start SDL_ttf: ") + TTF_GetError() +
                   "; text will not be drawn");
        return;
    }
    ttf_ready_ = true;
    if (!font_path.empty()) {
        std::error_code error;
        if (std::filesystem::is_regular_file(font_path, error)) {
            regular_ = bold_ = font_path;
            synthetic_bold_ = true;
            return;
        }
        log::write("render: render.font is \"" + font_path +
                   "\", which is not a readable font file; using DejaVu Sans");
    }
    regular_ = first_existing(
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
         "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/local/share/fonts/DejaVuSans.ttf"});
    bold_ = first_existing({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/local/share/fonts/DejaVuSans-Bold.ttf"});
    if (regular_.empty()) {
        log::write(
            "render: no font found (expected DejaVuSans.ttf in /usr/share/fonts, from "
            "fonts-dejavu-core, or a render.font setting); text will not be drawn");
        return;
    }
    if (bold_.empty()) {
        bold_ = regular_;
        synthetic_bold_ = true;
    }
}

FontSet::~FontSet() {
    for (auto& [key, font] : open_)
        TTF_CloseFont(font);
    if (ttf_ready_) TTF_Quit();
}

TTF_Font* FontSet::get(bool bold, int pixels) {
    if (regular_.empty()) return nullptr;
    if (pixels < 1) pixels = 1;
    const auto key = std::make_pair(bold, pixels);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    const std::string& path = bold ? bold_ : regular_;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
    if (font == nullptr) {
        if (!reported_) log::write("render: cannot open the font " + path + ": " + TTF_GetError());
        reported_ = true;
        return nullptr;
    }
    if (bold && synthetic_bold_) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open_[key] = font;
    return font;
}

}  // namespace brimwell
