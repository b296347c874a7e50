// A picture the scenario runner saved with `shot`, read back pixel by pixel for tests.
#pragma once

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/math.h"

namespace brimwell {

// A pixel of the saved picture, 0..255 per channel.
struct Rgb {
    // Signed ints, so that near can subtract two channels without wrapping below zero.
    int r, g, b;
};

// Owns the converted surface. If reading or converting fails it stays null, so check loaded()
// before asking for the size or a pixel.
class SavedPicture {
  public:
    explicit SavedPicture(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (loaded == nullptr) return;
        // One fixed 32-bit layout, whatever the file's own format, is what lets at() use constant
        // shifts.
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    ~SavedPicture() {
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // Fractions are cut off, so 10.9 reads column 10. Nothing checks the bounds: the pixel must
    // lie inside the picture.
    Rgb at(Vec2 pixel) const {
        const int x = static_cast<int>(pixel.x), y = static_cast<int>(pixel.y);
        // The pitch is in bytes and may include padding, so the row is found on a byte pointer
        // before the cast.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch);
        const std::uint32_t p = row[x];
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                static_cast<int>(p & 0xff)};
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

// The tolerance is inclusive and applies to each channel: 100 against 104 passes, 105 does not.
inline ::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 4) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), expected (" << want.r
           << ", " << want.g << ", " << want.b << ")";
}

}  // namespace brimwell
