/*
 * Keeps a list of playing voices, each a position in one of the bank's clips, and sums them into
 * the caller's buffer. Time is counted in mixed samples, so tick spacing advances only as mix()
 * runs.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace brimwell {

Mixer::Mixer(SoundBank bank) : bank_(std::move(bank)) {
    voices_.reserve(kMaxVoices);
}

void Mixer::play(Sound s, float gain) {
    if (muted_ || !(gain > 0)) return;
    if (static_cast<int>(voices_.size()) >= kMaxVoices) return;
    if (s == Sound::Tick) {
        // At 44100 Hz the gap is about 2646 samples. A tick refused above for lack of a voice does
        // not restart it.
        const auto gap = static_cast<std::int64_t>(kTickGap * static_cast<float>(bank_.rate()));
        if (last_tick_ >= 0 && clock_ - last_tick_ < gap) return;
        last_tick_ = clock_;
    }
    voices_.push_back({&bank_.clip(s), 0, std::min(gain, 1.0f)});
}

void Mixer::pour(int grains_landed) {
    if (grains_landed <= 0) return;
    const int n = std::min(grains_landed, kPatterCap);
    // Three grains give a gain of 0.15; six or more give 0.3.
    play(Sound::Patter, 0.3f * static_cast<float>(n) / static_cast<float>(kPatterCap));
}

void Mixer::set_volume(float volume) {
    // NaN and infinities become silence.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    const float master = muted_ ? 0 : volume_;
    for (Voice& v : voices_) {
        const std::size_t left = v.clip->size() - v.at;
        const std::size_t n = std::min(left, static_cast<std::size_t>(frames));
        const float g = v.gain * master;
        for (std::size_t i = 0; i < n; ++i)
            out[i] += (*v.clip)[v.at + i] * g;
        v.at += n;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.at >= v.clip->size(); });
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    clock_ += frames;
}

}  // namespace brimwell
