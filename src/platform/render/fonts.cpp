/*
 * Chooses the font files once, in the constructor, then opens faces on demand and keeps them by
 * weight and pixel size. An empty path means that no file was found, and get() and fallback() then
 * return nullptr. Both open faces through open(), which logs only the set's first failure. The set
 * owns the fonts it hands out, so callers must neither close them nor use them after it is
 * destroyed.
 */
#include "platform/render/fonts.h"

#include <filesystem>

#include "platform/log/log.h"

namespace brimwell {
namespace {

std::string first_existing(std::initializer_list<const char*> paths) {
    std::error_code error;
    for (const char* p : paths) {
        // Earlier paths win. With the error_code overload, a path that cannot be examined counts
        // as absent instead of throwing.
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
    // Looked up before the main faces, because a valid `font_path` returns early and still needs
    // the fallback for letters it lacks.
    fallback_regular_ = first_existing({"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                        "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc"});
    fallback_bold_ = first_existing({"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
                                     "/usr/share/fonts/noto-cjk/NotoSansCJK-Bold.ttc"});
    if (fallback_bold_.empty()) fallback_bold_ = fallback_regular_;
    if (!font_path.empty()) {
        std::error_code error;
        if (std::filesystem::is_regular_file(font_path, error)) {
            // One file serves both weights, so bold must be made by style.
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
    // Unlike open_, this map can hold nullptr, as fallback() also keeps failed attempts. Fonts of
    // both maps are closed before TTF_Quit.
    for (auto& [key, font] : open_fallback_)
        if (font != nullptr) TTF_CloseFont(font);
    if (ttf_ready_) TTF_Quit();
}

TTF_Font* FontSet::get(bool bold, int pixels) {
    if (regular_.empty()) return nullptr;
    // Clamped before the key is made, so sizes of 0 and below share the entry for 1.
    if (pixels < 1) pixels = 1;
    const auto key = std::make_pair(bold, pixels);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = open(bold ? bold_ : regular_, bold, pixels, synthetic_bold_);
    // A failure is not kept, so the next request for this size tries the file again.
    if (font != nullptr) open_[key] = font;
    return font;
}

TTF_Font* FontSet::fallback(bool bold, int pixels) {
    if (fallback_regular_.empty() || !ttf_ready_) return nullptr;
    if (pixels < 1) pixels = 1;
    const auto key = std::make_pair(bold, pixels);
    if (auto it = open_fallback_.find(key); it != open_fallback_.end()) return it->second;
    // A missing bold face is drawn in the regular one's bold style.
    const bool synthetic = bold && fallback_bold_ == fallback_regular_;
    // The result is stored even when it is nullptr, so a size that failed is not tried again.
    return open_fallback_[key] =
               open(bold ? fallback_bold_ : fallback_regular_, bold, pixels, synthetic);
}

TTF_Font* FontSet::open(const std::string& path, bool bold, int pixels, bool synthetic) {
    // Index 0 of a collection (.ttc) is its first face.
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixels, 0);
    if (font == nullptr) {
        if (!reported_) log::write("render: cannot open the font " + path + ": " + TTF_GetError());
        reported_ = true;
        return nullptr;
    }
    // A face with a bold file of its own is left alone; adding the style would thicken it twice.
    if (bold && synthetic) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return font;
}

}  // namespace brimwell
