// Box2D's own profiling timer reads no clock in the program (its profile stays at zero), and the
// physics world times its steps itself.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace brimwell {
namespace {

using testing::PhysicsTest;

class StepClockTest : public PhysicsTest {};

TEST_F(StepClockTest, BoxTwoDProfileStaysZeroWhileTheWorldTimesItsSteps) {
    // Grains falling fast onto a thin piece, so that the steps run Box2D's time-of-impact
    // searches too, each of which starts a timer of its own.
    for (int i = 0; i < 20; ++i) {
        GameObject& g = grain({-5.0f + 0.5f * static_cast<float>(i), 20.0f});
        body(g).set_velocity({0, -60});
    }
    line_piece({-10, -10}, {10, -10});
    frames(120);
    EXPECT_GT(world.box2d_ms(), 0.0);

    b2World bare(b2Vec2(0, -9.8f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.bullet = true;
    b2CircleShape circle;
    circle.m_radius = 0.25f;
    bare.CreateBody(&def)->CreateFixture(&circle, 1);
    for (int i = 0; i < 10; ++i)
        bare.Step(1.0f / 60, 8, 3);
    EXPECT_EQ(bare.GetProfile().step, 0.0f);
    EXPECT_EQ(bare.GetProfile().solve, 0.0f);
}

}  // namespace
}  // namespace brimwell
