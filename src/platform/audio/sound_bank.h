// The game's sound effects, made by the game itself at start-up from a few oscillators, noise
// and envelopes: no sample files. Each is a short mono clip of floats in -1..1.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace brimwell {

enum class Sound {
    Patter,   // one grain landing; many make the pour's patter
    Tick,     // a cup swallowed a grain of its colour
    Chime,    // a cup is full
    Fanfare,  // a won level
    Failed,   // a failed level: a low falling tone
    Click,    // a button
};
inline constexpr std::size_t kSoundCount = 6;

class SoundBank {
  public:
    // Synthesises every effect at `rate` samples a second.
    static SoundBank synthesise(int rate);

    const std::vector<float>& clip(Sound s) const { return clips_[static_cast<std::size_t>(s)]; }
    int rate() const { return rate_; }

  private:
    std::array<std::vector<float>, kSoundCount> clips_;
    int rate_ = 0;
};

}  // namespace brimwell
