// Wind zones push the sugar emitter's grains once per entry, with a force of one physics step.
#include <gtest/gtest.h>

#include "mechanisms/wind.h"
#include "pieces_test_support.h"

namespace brimwell::testing {
namespace {

template <class Zone>
struct Push;
template <>
struct Push<wind> {
    static constexpr Vec2 force{0, 1100};
};
template <>
struct Push<wind1> {
    static constexpr Vec2 force{300, 0};
};

template <class Zone>
class WindTest : public PiecesTest {
  protected:
    // No gravity, so that a grain's speed is what the wind gave it.
    WindTest() { world.set_gravity({0, 0}); }

    // The speed one push gives a grain of mass 1: force times one physics step.
    static Vec2 one_push() { return Push<Zone>::force * kFrame; }
};

using Zones = ::testing::Types<wind, wind1>;
TYPED_TEST_SUITE(WindTest, Zones);

TYPED_TEST(WindTest, PushesAnEnteringGrainOnceForOnePhysicsStep) {
    this->template piece<TypeParam>({0, 0}, {60, 60});
    GameObject& g = this->grain("dp", {0, 0});
    ASSERT_EQ(g.name(), "dp(Clone)");
    this->frames(1);  // the entry, reported after the step
    EXPECT_EQ(this->body(g).velocity(), (Vec2{0, 0}));
    this->frames(1);  // the force acts during this step only
    const Vec2 want = this->one_push();
    EXPECT_NEAR(this->body(g).velocity().x, want.x, 1e-3f);
    EXPECT_NEAR(this->body(g).velocity().y, want.y, 1e-3f);
    // Staying inside gives no further push.
    this->frames(20);
    EXPECT_NEAR(this->body(g).velocity().x, want.x, 1e-3f);
    EXPECT_NEAR(this->body(g).velocity().y, want.y, 1e-3f);
}

TYPED_TEST(WindTest, ALeavingGrainIsPushedAgainWhenItComesBack) {
    this->template piece<TypeParam>({0, 0}, {10, 10});
    GameObject& g = this->grain("dp", {0, 0});
    this->frames(2);
    g.transform().set_position({100, 100, 0});
    this->frames(2);
    g.transform().set_position({0, 0, 0});
    this->frames(2);
    const Vec2 want = this->one_push() * 2;
    EXPECT_NEAR(this->body(g).velocity().x, want.x, 1e-3f);
    EXPECT_NEAR(this->body(g).velocity().y, want.y, 1e-3f);
}

TYPED_TEST(WindTest, OnlyObjectsNamedAsTheSugarEmittersGrainsArePushed) {
    this->template piece<TypeParam>({0, 0}, {60, 60});
    GameObject& second_emitter = this->grain("sugar", {-2, 0});
    GameObject& renamed = this->grain("dp", {2, 0});
    renamed.set_name("dp");
    this->frames(10);
    EXPECT_EQ(this->body(second_emitter).velocity(), (Vec2{0, 0}));
    EXPECT_EQ(this->body(renamed).velocity(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace brimwell::testing
