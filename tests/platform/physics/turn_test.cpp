// A body's turn written back to its object: brought into [0, 360) exactly as fmod brings it,
// since the objects' angles are part of what makes two runs the same to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/physics/frame2d.h"

namespace brimwell {
namespace {

using physics_detail::wrap_turn_degrees;

float by_fmod(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}

std::uint32_t bits(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

TEST(WrapTurnDegrees, GivesFmodsAnswerBitForBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float cases[] = {0.0f,    -0.0f,    359.99997f, 360.0f,      -360.0f, 720.0f,
                           -720.0f, 1e-30f,   -1e-30f,    -359.99997f, 361.5f,  -361.5f,
                           1e6f,    -1e6f,    123456.79f, -98765.43f,  0x1p24f, -0x1p24f,
                           0x1p52f, -0x1p60f, 3e38f,      -3e38f,      inf,     -inf};
    for (float d : cases) {
        const float want = by_fmod(d), got = wrap_turn_degrees(d);
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got)) << d;
        } else {
            EXPECT_EQ(bits(got), bits(want)) << d << ": " << got << " for " << want;
        }
    }
    // A spread over every sign and size a float can have, one pattern in 4,099.
    int differ = 0;
    for (std::uint64_t b = 0; b <= 0xFFFFFFFFu; b += 4099) {
        const auto pattern = static_cast<std::uint32_t>(b);
        float d;
        std::memcpy(&d, &pattern, sizeof d);
        const float want = by_fmod(d), got = wrap_turn_degrees(d);
        if (std::isnan(want) ? !std::isnan(got) : bits(got) != bits(want)) ++differ;
    }
    EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace brimwell
