// Objects, finds, children and placements.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine_test_support.h"
#include "platform/engine/math.h"

namespace brimwell {
namespace {

using testing::EngineTest;

::testing::AssertionResult near(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
    // The tolerance applies to each component on its own and is inclusive. A NaN component fails
    // its comparison, so it ends in the failure message rather than passing.
    if (std::fabs(got.x - want.x) <= tolerance && std::fabs(got.y - want.y) <= tolerance &&
        std::fabs(got.z - want.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected (" << format_vec3(want) << "), got (" << format_vec3(got) << ")";
}

// Angles compare on the circle: 359.9999 is 0.
::testing::AssertionResult same_angles(Vec3 got, Vec3 want, float tolerance = 1e-3f) {
    // The fmod drops whole turns, and taking the smaller of d and 360 - d measures the short way
    // round. For 270 against -90 the difference is 360, which fmod makes 0; for 350 against 10 it
    // is 340, and the short way gives 20.
    auto close = [&](float a, float b) {
        const float d = std::fmod(std::fabs(a - b), 360.0f);
        return std::min(d, 360.0f - d) <= tolerance;
    };
    if (close(got.x, want.x) && close(got.y, want.y) && close(got.z, want.z)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected angles (" << format_vec3(want) << "), got (" << format_vec3(got) << ")";
}

class ObjectsTest : public EngineTest {};

TEST_F(ObjectsTest, NameTagAndActiveFlagsOfAnObjectAndItsChildren) {
    GameObject& panel = engine.create_object("panel");
    GameObject& button = engine.create_object("button", &panel);
    EXPECT_EQ(panel.name(), "panel");
    EXPECT_EQ(panel.tag(), "");
    EXPECT_TRUE(panel.active_self());

    button.set_name("replay");
    button.set_tag("ui");
    EXPECT_EQ(button.name(), "replay");
    EXPECT_EQ(button.tag(), "ui");
    EXPECT_EQ(button.path(), "panel/replay");
    EXPECT_EQ(button.parent(), &panel);
    ASSERT_EQ(panel.children().size(), 1u);
    EXPECT_EQ(panel.children()[0].get(), &button);
    EXPECT_EQ(panel.child("replay"), &button);
    // The lookup goes by the present name, so the name given at creation no longer finds the
    // renamed object.
    EXPECT_EQ(panel.child("button"), nullptr);

    // An object's own flag and its state in the tree are separate: turning the panel off leaves
    // the button's own flag true and changes only what active_in_hierarchy reports. That is why
    // turning the panel on again is enough to bring the button back.
    panel.set_active(false);
    EXPECT_FALSE(panel.active_self());
    EXPECT_TRUE(button.active_self());
    EXPECT_FALSE(button.active_in_hierarchy());
    panel.set_active(true);
    EXPECT_TRUE(button.active_in_hierarchy());
}

TEST_F(ObjectsTest, FindSeesActiveObjectsByNameAndPathAndFindAnySeesAll) {
    // UI Root
    //   pause_panel          (no replay below it)
    //   hud
    //     pause_panel
    //       replay
    //   hidden               (inactive)
    //     deep
    //   menu
    //     replay
    GameObject& root = engine.create_object("UI Root");
    // The order of creation matters here: this childless pause_panel must come before the one
    // under hud, so that a path search which stopped at the first matching name would fail.
    engine.create_object("pause_panel", &root);
    GameObject& hud = engine.create_object("hud", &root);
    GameObject& panel = engine.create_object("pause_panel", &hud);
    GameObject& replay = engine.create_object("replay", &panel);
    GameObject& hidden = engine.create_object("hidden", &root);
    GameObject& deep = engine.create_object("deep", &hidden);
    GameObject& menu = engine.create_object("menu", &root);
    GameObject& menu_replay = engine.create_object("replay", &menu);
    hidden.set_active(false);

    EXPECT_EQ(engine.find("replay"), &replay);  // the first of that name, depth first
    // The first name anywhere, the rest its children: the first pause_panel has no replay.
    EXPECT_EQ(engine.find("pause_panel/replay"), &replay);
    // A full path from the top level works as well, since its first name may match a root and each
    // later name must be a direct child of the one before.
    EXPECT_EQ(engine.find("UI Root/hud/pause_panel/replay"), &replay);
    EXPECT_EQ(engine.find("menu/replay"), &menu_replay);
    EXPECT_EQ(engine.find("hud/replay"), nullptr);  // not a child of hud
    EXPECT_EQ(engine.find("pause_panel/nothing"), nullptr);
    EXPECT_EQ(engine.find("nothing"), nullptr);
    EXPECT_EQ(engine.find(""), nullptr);

    // An inactive parent hides its children.
    EXPECT_EQ(engine.find("hidden"), nullptr);
    EXPECT_EQ(engine.find("deep"), nullptr);
    EXPECT_EQ(engine.find("hidden/deep"), nullptr);
    EXPECT_EQ(engine.find_any("hidden"), &hidden);
    EXPECT_EQ(engine.find_any("deep"), &deep);
    // With find_any neither the inactive object nor the child below it is skipped, whether asked
    // for by bare name or by path.
    EXPECT_EQ(engine.find_any("hidden/deep"), &deep);

    // An inactive object on the path hides the rest; a find falls through to the next match.
    panel.set_active(false);
    // With this panel off, the only other pause_panel has no children, so the path has no match
    // left, while the bare name moves on to the replay under menu.
    EXPECT_EQ(engine.find("pause_panel/replay"), nullptr);
    EXPECT_EQ(engine.find("replay"), &menu_replay);
    EXPECT_EQ(engine.find_any("pause_panel/replay"), &replay);
    EXPECT_EQ(engine.find_any("replay"), &replay);

    // A relative path starts at the children of root, and its first name is not searched for at
    // any depth. So "hidden/deep" is found, but "deep" alone is not, being a grandchild.
    EXPECT_EQ(root.find_path("hud/pause_panel/replay"), &replay);
    EXPECT_EQ(root.find_path("hidden/deep"), &deep);  // relative finds see inactive objects
    EXPECT_EQ(root.find_path("deep"), nullptr);
}

TEST_F(ObjectsTest, WorldPlacementComposesThroughParents) {
    // The parent combines a move, a quarter turn and a scale, so that applying them in the wrong
    // order gives a different position.
    GameObject& parent = engine.create_object("parent");
    parent.transform().set_local_position({10, 5, 0});
    parent.transform().set_local_euler_angles({0, 0, 90});
    parent.transform().set_local_scale({2, 2, 2});
    GameObject& child = engine.create_object("child", &parent);
    child.transform().set_local_position({3, 4, 1});
    child.transform().set_local_euler_angles({0, 0, 30});

    // Scaled by 2, turned a quarter anticlockwise, then moved.
    EXPECT_TRUE(near(child.transform().position(), {2, 11, 2}));
    EXPECT_TRUE(same_angles(child.transform().euler_angles(), {0, 0, 120}));
    EXPECT_TRUE(near(child.transform().lossy_scale(), {2, 2, 2}));
    EXPECT_TRUE(near(child.transform().local_position(), {3, 4, 1}));

    // Setting world values gives the local ones that produce them.
    child.transform().set_position({10, 7, 0});
    // The same steps undone in reverse: (10, 7, 0) less the parent's (10, 5, 0) is (0, 2, 0),
    // turned back a quarter it is (2, 0, 0), and halved it is (1, 0, 0).
    EXPECT_TRUE(near(child.transform().local_position(), {1, 0, 0}));
    child.transform().set_euler_angles({0, 0, 45});
    // 45 in the world less the parent's 90 is -45, which is 315 on the circle.
    EXPECT_TRUE(same_angles(child.transform().local_euler_angles(), {0, 0, 315}));
    EXPECT_TRUE(same_angles(child.transform().euler_angles(), {0, 0, 45}));

    // A parent turned about y like a card seen from behind mirrors x.
    GameObject& card = engine.create_object("card");
    card.transform().set_local_euler_angles({0, 180, 0});
    GameObject& face = engine.create_object("face", &card);
    face.transform().set_local_position({1, 0, 0});
    face.transform().set_local_euler_angles({0, 0, 30});
    EXPECT_TRUE(near(face.transform().position(), {-1, 0, 0}));
    // The child's turn about z is applied before the card's turn about y, so the two read back as
    // separate angles and the 30 keeps its sign although the card shows its back.
    EXPECT_TRUE(same_angles(face.transform().euler_angles(), {0, 180, 30}));
}

TEST_F(ObjectsTest, ReparentingKeepsTheWorldPlacementOrTheLocalOne) {
    GameObject& parent = engine.create_object("parent");
    parent.transform().set_local_position({10, 5, 0});
    parent.transform().set_local_euler_angles({0, 0, 90});
    parent.transform().set_local_scale({2, 2, 2});

    GameObject& kept = engine.create_object("kept");
    kept.transform().set_local_position({3, 4, 1});
    kept.transform().set_local_euler_angles({0, 0, 30});
    // With true the world placement stays and the local values are worked out anew against the
    // parent.
    kept.set_parent(&parent, true);
    EXPECT_EQ(kept.parent(), &parent);
    EXPECT_TRUE(near(kept.transform().position(), {3, 4, 1}));
    EXPECT_TRUE(same_angles(kept.transform().euler_angles(), {0, 0, 30}));
    EXPECT_TRUE(near(kept.transform().lossy_scale(), {1, 1, 1}));
    // (3, 4, 1) less (10, 5, 0) is (-7, -1, 1), turned back a quarter it is (-1, 7, 1), and halved
    // it is (-0.5, 3.5, 0.5). In the same way the angle is 30 - 90 = -60, or 300, and the scale is
    // 1 / 2.
    EXPECT_TRUE(near(kept.transform().local_position(), {-0.5f, 3.5f, 0.5f}));
    EXPECT_TRUE(same_angles(kept.transform().local_euler_angles(), {0, 0, 300}));
    EXPECT_TRUE(near(kept.transform().local_scale(), {0.5f, 0.5f, 0.5f}));

    // Back to the top level: the same world placement, now also the local one.
    kept.set_parent(nullptr, true);
    EXPECT_EQ(kept.parent(), nullptr);
    EXPECT_TRUE(near(kept.transform().local_position(), {3, 4, 1}));
    EXPECT_TRUE(same_angles(kept.transform().local_euler_angles(), {0, 0, 30}));
    EXPECT_TRUE(near(kept.transform().local_scale(), {1, 1, 1}));
    EXPECT_TRUE(parent.children().empty());
    // An object that returns to the top level is expected at the end of the roots.
    EXPECT_EQ(engine.roots().back().get(), &kept);

    GameObject& moved = engine.create_object("moved");
    moved.transform().set_local_position({3, 4, 1});
    moved.transform().set_local_euler_angles({0, 0, 30});
    // With false the local values stay and the world placement changes instead, to the same (2,
    // 11, 2) and 120 degrees that a child created under such a parent gets.
    moved.set_parent(&parent, false);
    EXPECT_TRUE(near(moved.transform().local_position(), {3, 4, 1}));
    EXPECT_TRUE(same_angles(moved.transform().local_euler_angles(), {0, 0, 30}));
    EXPECT_TRUE(near(moved.transform().local_scale(), {1, 1, 1}));
    EXPECT_TRUE(near(moved.transform().position(), {2, 11, 2}));
    EXPECT_TRUE(same_angles(moved.transform().euler_angles(), {0, 0, 120}));

    // An object cannot go under its own child.
    parent.set_parent(&moved);
    // The refused move must leave both links as they were, since a cycle would leave any walk up
    // the parents or down the children without an end.
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(moved.parent(), &parent);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the line begins with "Error".
    EXPECT_EQ(log::last_line().rfind("Error", 0), 0u) << log::last_line();
}

// Colliders and renderers compare versions to tell whether their object moved; an object
// moves when any of its parents does.
TEST_F(ObjectsTest, ThePlacementVersionCountsMovesOfTheObjectAndOfItsParents) {
    GameObject& root = engine.create_object("root");
    GameObject& arm = engine.create_object("arm", &root);
    GameObject& hand = engine.create_object("hand", &arm);
    GameObject& other = engine.create_object("other");
    // Takes a snapshot in the order root, arm, hand, other; the indexes 0 to 3 below rely on that
    // order.
    auto versions = [&] {
        return std::vector<unsigned>{root.transform().version(), arm.transform().version(),
                                     hand.transform().version(), other.transform().version()};
    };
    const auto at_first = versions();

    hand.transform().set_local_position({1, 0, 0});
    auto now = versions();
    // Changes pass down the tree and not up: moving the hand leaves the versions of arm and root
    // alone.
    EXPECT_EQ(now[0], at_first[0]);
    EXPECT_EQ(now[1], at_first[1]);
    EXPECT_NE(now[2], at_first[2]);

    // Covers a move, a turn, a scale and a change of parent. The last one keeps the local values
    // of arm, so its version has to change because of the new parent alone.
    for (auto move : std::vector<std::function<void()>>{
             [&] {
                 root.transform().set_local_position({0, 1, 0});
             },
             [&] { root.transform().rotate_z(15); },
             [&] {
                 root.transform().set_local_scale({2, 2, 2});
             },
             [&] { arm.set_parent(&other, false); },
         }) {
        // A fresh snapshot for each move makes every one of them change the versions itself;
        // against at_first, the first move would hide a later one that changed nothing.
        const auto before = versions();
        move();
        now = versions();
        EXPECT_NE(now[2], before[2]);  // the hand moved with its parents
        EXPECT_NE(now[1], before[1]);
    }
    // Compared with the value from the start: neither the moves of root nor gaining arm as a child
    // counts as a move of other.
    EXPECT_EQ(other.transform().version(), at_first[3]);
}

TEST(Rotation, EulerAnglesSurviveTheRoundTripThroughQuaternions) {
    struct Case {
        Vec3 in;
        Vec3 out;  // the angles read back, each in [0, 360)
    };
    // Inputs outside the range come back inside it, as -90 to 270 and 450 to 90. An x of 180 comes
    // back as y and z of 180: the half turn about x flips y and z, while z by 180 flips x and y
    // and y by 180 then flips x and z, which leaves the same two flipped.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{0, 0, 90}, {0, 0, 90}},
        {{0, 0, -90}, {0, 0, 270}},   {{0, 0, 450}, {0, 0, 90}},
        {{0, 45, 0}, {0, 45, 0}},                                  // a card turning
        {{0, 90, 0}, {0, 90, 0}},                                  // edge-on
        {{0, 135, 0}, {0, 135, 0}},   {{0, 180, 0}, {0, 180, 0}},  // its back
        {{0, 270, 0}, {0, 270, 0}},   {{0, 180, 90}, {0, 180, 90}},
        {{30, 0, 0}, {30, 0, 0}},     {{-30, 0, 0}, {330, 0, 0}},
        {{20, 40, 60}, {20, 40, 60}}, {{-45, 120, 200}, {315, 120, 200}},
        {{180, 0, 0}, {0, 180, 180}},  // the same turn, x kept within a quarter
        {{90, 0, 0}, {90, 0, 0}},      // x at a quarter: y takes the whole turn
        {{90, 30, 0}, {90, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(format_vec3(c.in));
        const Quat q = Quat::from_euler(c.in);
        const Vec3 back = q.to_euler();
        EXPECT_TRUE(same_angles(back, c.out));
        // The range needs its own check, because same_angles takes 360 and 0, or -90 and 270, as
        // equal.
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        // The angles read back make the same rotation.
        const Quat again = Quat::from_euler(back);
        // Compares what the rotations do to the three axes, which fixes a rotation completely.
        // Comparing the quaternions by component could fail for equal turns, since q and -q are
        // the same rotation.
        for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
            EXPECT_TRUE(near(again.rotate(axis), q.rotate(axis), 1e-4f));
        }
    }
}

TEST(Rotation, TurnsZThenXThenYAndNarrowsACardByTheCosine) {
    EXPECT_TRUE(near(Quat::from_euler({0, 0, 90}).rotate({1, 0, 0}), {0, 1, 0}));  // anticlockwise
    // Tells the order apart: z first takes x to y, and the turn about x then takes y to z. With x
    // first, the vector would stay in place and end at (0, 1, 0).
    EXPECT_TRUE(near(Quat::from_euler({90, 0, 90}).rotate({1, 0, 0}), {0, 0, 1}));
    // Here x takes y to z and y then takes z to x. With y first, the result would be (0, 0, 1).
    EXPECT_TRUE(near(Quat::from_euler({90, 90, 0}).rotate({0, 1, 0}), {1, 0, 0}));
    // The width left is the cosine of the angle: 0.5 at 60 degrees, and 0 at 90, where the card is
    // edge-on.
    EXPECT_NEAR(Quat::from_euler({0, 60, 0}).rotate({1, 0, 0}).x, 0.5f, 1e-5f);
    EXPECT_NEAR(Quat::from_euler({0, 90, 0}).rotate({1, 0, 0}).x, 0.0f, 1e-5f);
    EXPECT_NEAR(Quat::from_euler({60, 0, 0}).rotate({0, 1, 0}).y, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace brimwell
