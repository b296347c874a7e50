// The wooden wheel and the rotator turn by the frame's game time, and stand still when paused.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "mechanisms/spinners.h"
#include "pieces_test_support.h"

namespace brimwell::testing {
namespace {

class SpinnersTest : public PiecesTest {
  protected:
    // Two angles that name the same turn, within `tolerance` degrees.
    static ::testing::AssertionResult same_turn(float got, float want, float tolerance = 0.01f) {
        // The remainder is the shortest way between the angles, from -180 to 180, so whole turns
        // drop out: 350 against -10 differs by 360, which gives 0.
        const float d = std::remainder(got - want, 360.0f);
        if (std::fabs(d) <= tolerance) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << got << " degrees, expected " << want;
    }
    // Measured counterclockwise from the x axis, so a clockwise turn of the wheel is a negative
    // angle here.
    static Vec2 at_angle(float degrees, float radius) {
        const float r = degrees * std::numbers::pi_v<float> / 180;
        return {radius * std::cos(r), radius * std::sin(r)};
    }
};

TEST_F(SpinnersTest, TheWheelTurnsClockwiseAt580DegreesPerSecond) {
    struct Case {
        int frames;
        float z;
    };
    GameObject& wheel = engine.create_object("wheel");
    wheel.add_component<wooden_wheel>();
    int done = 0;
    for (const Case c : {Case{1, -580.0f / 60}, Case{6, -58}, Case{60, -580}, Case{90, -870}}) {
        SCOPED_TRACE(c.frames);
        // The cases count frames from the start, so only the difference is run: 1, 5, 54 and 30
        // frames. At 60 frames a second, 6 frames are a tenth of a second and make 58 degrees.
        frames(c.frames - done);
        done = c.frames;
        EXPECT_TRUE(same_turn(wheel.transform().euler_angles().z, c.z));
    }
}

TEST_F(SpinnersTest, TheWheelsCollidersTurnWithIt) {
    GameObject& wheel = engine.create_object("wheel");
    // The box reaches 2 to each side and 0.3 up and down, so a point at radius 1.5 is inside only
    // near the box's long axis.
    wheel.add_component<BoxCollider2D>().set_size({4, 0.6f});
    wheel.add_component<wooden_wheel>();
    EXPECT_NE(world.overlap_point(at_angle(0, 1.5f)), nullptr);
    frames(9);  // 87 degrees
    EXPECT_EQ(world.overlap_point(at_angle(0, 1.5f)), nullptr);
    // The wheel stands at 77.3 degrees after eight frames and 87 after nine. This point is within
    // 5 degrees of both, about 0.13 off the middle line, so it is covered at either angle.
    EXPECT_NE(world.overlap_point(at_angle(-82, 1.5f)), nullptr);
    EXPECT_NE(world.overlap_point(at_angle(180 - 82, 1.5f)), nullptr);
}

TEST_F(SpinnersTest, TheRotatorTurnsAboutTheVerticalAxisKeepingItsOtherAngles) {
    GameObject& card = engine.create_object("card");
    card.transform().set_euler_angles({0, 10, 30});
    auto& rotate = card.add_component<Rotate>();
    frames(30);  // half a second: 50 degrees
    EXPECT_NEAR(rotate.angle.x, 0, 1e-3f);
    // Starts from the 10 degrees the card was given, not from 0, and adds half of 100.
    EXPECT_NEAR(rotate.angle.y, 60, 1e-3f);
    EXPECT_NEAR(rotate.angle.z, 30, 1e-3f);
    const Vec3 e = card.transform().euler_angles();
    EXPECT_TRUE(same_turn(e.x, 0));
    EXPECT_TRUE(same_turn(e.y, 60));
    EXPECT_TRUE(same_turn(e.z, 30));
    frames(180);  // three more seconds: 300 degrees, past a whole turn
    EXPECT_TRUE(same_turn(rotate.angle.y, 0, 1e-3f));
    // 60 and 300 make 360, which has to wrap to the start of the range: the stored angle stays at
    // or above 0 and below 360.
    EXPECT_GE(rotate.angle.y, 0);
    EXPECT_LT(rotate.angle.y, 360);
}

TEST_F(SpinnersTest, ThePiecesTurnWithinTheirParentsPlacement) {
    // The rotator sets world angles: a turned parent does not add its own turn.
    GameObject& holder = engine.create_object("holder");
    holder.transform().set_euler_angles({0, 0, 45});
    GameObject& card = engine.create_object("card", &holder);
    // The angles are set in world terms, so card and holder both stand at 45. Had the rotator
    // written them as local ones, z would read 90 below.
    card.transform().set_euler_angles({0, 0, 45});
    card.add_component<Rotate>();
    frames(6);
    const Vec3 e = card.transform().euler_angles();
    EXPECT_TRUE(same_turn(e.y, 10));
    EXPECT_TRUE(same_turn(e.z, 45));
}

TEST_F(SpinnersTest, BothStandStillWhileTheGameIsPaused) {
    GameObject& wheel = engine.create_object("wheel");
    wheel.add_component<wooden_wheel>();
    GameObject& card = engine.create_object("card");
    card.add_component<Rotate>();
    frames(3);
    const float wheel_z = wheel.transform().euler_angles().z;
    const float card_y = card.transform().euler_angles().y;
    engine.set_time_scale(0);
    frames(60);
    EXPECT_EQ(wheel.transform().euler_angles().z, wheel_z);
    EXPECT_EQ(card.transform().euler_angles().y, card_y);
    engine.set_time_scale(1);
    // One frame after the pause gives one frame's turn, 9.67 and 1.67 degrees, so the 60 paused
    // frames are not made up for.
    frames(1);
    EXPECT_TRUE(same_turn(wheel.transform().euler_angles().z, wheel_z - 580.0f / 60));
    EXPECT_TRUE(same_turn(card.transform().euler_angles().y, card_y + 100.0f / 60));
}

}  // namespace
}  // namespace brimwell::testing
