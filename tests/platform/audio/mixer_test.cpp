// The synthesised effects and the mixer that plays them: clips that start and end silent and
// stay in range, ticks throttled, the patter capped, mute and volume obeyed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/mixer.h"

namespace brimwell {
namespace {

constexpr int kRate = 8000;

float peak(const std::vector<float>& v) {
    float p = 0;
    for (float s : v)
        p = std::max(p, std::abs(s));
    return p;
}

std::vector<float> mix(Mixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames), 0.0f);
    m.mix(out.data(), frames);
    return out;
}

TEST(SoundBank, EveryEffectIsShortAudibleAndSilentAtItsEnds) {
    const SoundBank bank = SoundBank::synthesise(kRate);
    for (std::size_t i = 0; i < kSoundCount; ++i) {
        const auto& clip = bank.clip(static_cast<Sound>(i));
        SCOPED_TRACE(i);
        ASSERT_FALSE(clip.empty());
        EXPECT_LE(clip.size(), static_cast<std::size_t>(1.5 * kRate));  // effects stay short
        EXPECT_GT(peak(clip), 0.1f);
        EXPECT_LE(peak(clip), 1.0f);
        EXPECT_EQ(clip.front(), 0.0f);
        EXPECT_LT(std::abs(clip.back()), 0.01f);
    }
}

TEST(Mixer, TicksComeAtMostOncePerGap) {
    Mixer m(SoundBank::synthesise(kRate));
    m.play(Sound::Tick);
    m.play(Sound::Tick);  // the same moment: dropped
    EXPECT_EQ(m.voices(), 1);
    mix(m, static_cast<int>(Mixer::kTickGap * kRate / 2));
    m.play(Sound::Tick);  // still within the gap
    EXPECT_EQ(m.voices(), 1);
    mix(m, static_cast<int>(Mixer::kTickGap * kRate));
    ASSERT_EQ(m.voices(), 0);  // the first tick has ended; the gap has passed
    m.play(Sound::Tick);
    EXPECT_EQ(m.voices(), 1);
    m.play(Sound::Chime);  // other effects are not throttled
    m.play(Sound::Chime);
    EXPECT_EQ(m.voices(), 3);
}

TEST(Mixer, PatterGrowsWithTheGrainsUpToItsCap) {
    auto loudness = [](int grains) {
        Mixer m(SoundBank::synthesise(kRate));
        m.pour(grains);
        return peak(mix(m, kRate / 10));
    };
    EXPECT_EQ(loudness(0), 0.0f);
    EXPECT_LT(loudness(1), loudness(3));
    EXPECT_LT(loudness(3), loudness(Mixer::kPatterCap));
    EXPECT_EQ(loudness(Mixer::kPatterCap), loudness(500));
}

TEST(Mixer, VoicesAreCappedAndFinishedOnesDropped) {
    Mixer m(SoundBank::synthesise(kRate));
    for (int i = 0; i < 3 * Mixer::kMaxVoices; ++i)
        m.play(Sound::Fanfare);
    EXPECT_EQ(m.voices(), Mixer::kMaxVoices);
    const auto out = mix(m, kRate / 4);
    EXPECT_LE(peak(out), 1.0f);  // many voices at once are clipped, never beyond full scale
    mix(m, 2 * kRate);
    EXPECT_EQ(m.voices(), 0);
}

TEST(Mixer, VolumeScalesAndMuteSilences) {
    auto loudness = [](float volume, bool muted) {
        Mixer m(SoundBank::synthesise(kRate));
        m.set_volume(volume);
        m.set_muted(muted);
        m.play(Sound::Click);
        return peak(mix(m, kRate / 10));
    };
    EXPECT_NEAR(loudness(0.5f, false) * 2, loudness(1.0f, false), 1e-5f);
    EXPECT_EQ(loudness(0.0f, false), 0.0f);
    EXPECT_EQ(loudness(1.0f, true), 0.0f);
    Mixer m(SoundBank::synthesise(kRate));
    for (float bad : {-3.0f, 7.0f, NAN}) {
        m.set_volume(bad);
        EXPECT_GE(m.volume(), 0.0f);
        EXPECT_LE(m.volume(), 1.0f);
    }
}

}  // namespace
}  // namespace brimwell
