#include "platform/audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace brimwell {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// A clip of `seconds`, each sample the sum of what `voice(t)` gives at t seconds.
template <class Voice>
std::vector<float> render(int rate, float seconds, Voice voice) {
    std::vector<float> out(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = voice(static_cast<float>(i) / static_cast<float>(rate));
    }
    return out;
}

// Rises over `attack` seconds, then decays by e every `decay` seconds.
float envelope(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A soft bell: a sine with a little of its octave.
float bell(float t, float freq) {
    return std::sin(kTau * freq * t) + 0.3f * std::sin(kTau * 2 * freq * t);
}

// Keeps every clip inside -peak..peak, and its ends at silence so that none clicks.
void finish(std::vector<float>& clip, float peak) {
    float top = 0;
    for (float s : clip)
        top = std::max(top, std::abs(s));
    if (top > 0) {
        for (float& s : clip)
            s *= peak / top;
    }
    const std::size_t fade = std::min<std::size_t>(clip.size() / 4, 64);
    for (std::size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        clip[clip.size() - 1 - i] *= k;
    }
    if (!clip.empty()) clip.front() = 0;
}

std::vector<float> patter(int rate) {
    // Low-passed noise, a few milliseconds long: a grain on wood.
    std::uint32_t seed = 0x9e3779b9u;
    float low = 0;
    return render(rate, 0.03f, [&](float t) {
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1;
        low += 0.35f * (noise - low);
        return low * envelope(t, 0.001f, 0.006f);
    });
}

std::vector<float> tick(int rate) {
    return render(rate, 0.05f,
                  [](float t) { return std::sin(kTau * 2100 * t) * envelope(t, 0.001f, 0.01f); });
}

std::vector<float> chime(int rate) {
    return render(rate, 0.9f, [](float t) {
        return bell(t, 1046.5f) * envelope(t, 0.003f, 0.25f) +
               0.7f * bell(t, 1568.0f) * envelope(t - 0.08f, 0.003f, 0.3f);
    });
}

std::vector<float> fanfare(int rate) {
    // C, E, G and the high C, the last one held.
    constexpr std::array<float, 4> notes = {523.25f, 659.25f, 783.99f, 1046.5f};
    return render(rate, 1.2f, [&](float t) {
        float s = 0;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const float at = 0.13f * static_cast<float>(i);
            const float decay = i + 1 == notes.size() ? 0.35f : 0.09f;
            const float f = notes[i];
            const float tone = std::sin(kTau * f * t) + 0.4f * std::sin(kTau * 2 * f * t) +
                               0.15f * std::sin(kTau * 3 * f * t);
            s += tone * envelope(t - at, 0.01f, decay);
        }
        return s;
    });
}

std::vector<float> failed(int rate) {
    // Two low notes, the second a fourth below the first, with a soft triangle's colour.
    return render(rate, 0.9f, [](float t) {
        auto tri = [](float phase) { return 4 * std::abs(phase - std::floor(phase + 0.5f)) - 1; };
        return tri(220 * t) * envelope(t, 0.02f, 0.12f) +
               tri(165 * t) * envelope(t - 0.25f, 0.02f, 0.25f);
    });
}

std::vector<float> click(int rate) {
    return render(rate, 0.025f,
                  [](float t) { return std::sin(kTau * 1400 * t) * envelope(t, 0.0005f, 0.004f); });
}

}  // namespace

SoundBank SoundBank::synthesise(int rate) {
    SoundBank bank;
    bank.rate_ = rate;
    auto put = [&](Sound s, std::vector<float> clip, float peak) {
        finish(clip, peak);
        bank.clips_[static_cast<std::size_t>(s)] = std::move(clip);
    };
    put(Sound::Patter, patter(rate), 0.5f);
    put(Sound::Tick, tick(rate), 0.35f);
    put(Sound::Chime, chime(rate), 0.6f);
    put(Sound::Fanfare, fanfare(rate), 0.7f);
    put(Sound::Failed, failed(rate), 0.6f);
    put(Sound::Click, click(rate), 0.4f);
    return bank;
}

}  // namespace brimwell
