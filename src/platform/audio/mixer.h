// The mixer: the effects playing now, added into the device's buffer at the chosen volume.
// It keeps the game's sound calm: a cup's ticks come at most one per kTickGap, the pour's
// patter follows the grains landing per frame but never louder than kPatterCap grains make
// it, and no more than kMaxVoices sound at once. Not thread-safe: the audio output locks it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/sound_bank.h"

namespace brimwell {

class Mixer {
  public:
    static constexpr int kMaxVoices = 24;
    static constexpr float kTickGap = 0.06f;  // seconds
    static constexpr int kPatterCap = 6;      // grains a frame

    explicit Mixer(SoundBank bank);

    // Starts an effect at `gain` (0..1). A tick within kTickGap of the last one, or any effect
    // once kMaxVoices are sounding, is dropped.
    void play(Sound s, float gain = 1);
    // One frame's landed grains: a patter whose loudness grows with them up to kPatterCap.
    void pour(int grains_landed);

    // 0..1, clamped; the effects' master volume.
    void set_volume(float volume);
    float volume() const { return volume_; }
    void set_muted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    // Adds the next `frames` mono samples into `out` (which the caller cleared) and moves the
    // mixer's clock on by them. Finished effects are dropped.
    void mix(float* out, int frames);
    int voices() const { return static_cast<int>(voices_.size()); }
    const SoundBank& bank() const { return bank_; }

  private:
    struct Voice {
        const std::vector<float>* clip;
        std::size_t at = 0;
        float gain = 1;
    };
    SoundBank bank_;
    std::vector<Voice> voices_;
    std::int64_t clock_ = 0;  // samples mixed so far
    std::int64_t last_tick_ = -1;
    float volume_ = 0.8f;
    bool muted_ = false;
};

}  // namespace brimwell
