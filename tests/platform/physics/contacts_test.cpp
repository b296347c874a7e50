// Contact calls after the step: triggers once per entry on both objects, collisions with the
// other object, and objects destroyed by a call dropping out at once.
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace brimwell {
namespace {

using testing::ContactLog;
using testing::kFrame;
using testing::PhysicsTest;
using Names = std::vector<std::string>;

class ContactsTest : public PhysicsTest {};

TEST_F(ContactsTest, ATriggerReportsEachEntryOnceOnBothObjects) {
    // A grain falls into a trigger area and comes to rest inside it, on a floor.
    GameObject& area = box({0, -1}, {4, 4}, "area", true);
    auto& area_log = area.add_component<ContactLog>();
    box({0, -3.5f}, {10, 1}, "floor");
    GameObject& g = grain({0, 4});
    auto& grain_log = g.add_component<ContactLog>();

    frames(60 * 3);
    ASSERT_FALSE(body(g).is_awake()) << "the grain should rest inside the area";
    EXPECT_EQ(area_log.triggers, Names{"grain"});
    EXPECT_EQ(grain_log.triggers, Names{"area"});

    // Lifted out and dropped back in: a second entry.
    g.transform().set_position({0, 4, 0});
    frames(60 * 2);
    EXPECT_EQ(area_log.triggers, (Names{"grain", "grain"}));
    EXPECT_EQ(grain_log.triggers, (Names{"area", "area"}));

    // A trigger switched off and on counts the grain inside as entering again.
    auto& trigger = *area.get_component<BoxCollider2D>();
    trigger.set_enabled(false);
    engine.frame(kFrame);
    trigger.set_enabled(true);
    frames(2);
    EXPECT_EQ(area_log.triggers.size(), 3u);
    EXPECT_TRUE(area_log.collisions.empty());
}

TEST_F(ContactsTest, ATriggerThatMovesOrChangesDoesNotReportTheGrainInsideAgain) {
    // Moving, turning and resizing rebuild a trigger's shapes; the grain resting inside has
    // not entered again.
    GameObject& area = box({0, -1}, {4, 4}, "area", true);
    auto& area_log = area.add_component<ContactLog>();
    box({0, -3.5f}, {10, 1}, "floor");
    GameObject& g = grain({0, 0});
    frames(60 * 2);
    ASSERT_EQ(area_log.triggers.size(), 1u);

    for (int i = 0; i < 30; ++i) {
        area.transform().set_local_position({0.01f * static_cast<float>(i), -1, 0});
        area.transform().rotate_z(0.5f);
        engine.frame(kFrame);
    }
    area.get_component<BoxCollider2D>()->set_size({4.5f, 4.5f});
    area.transform().set_local_scale({1.1f, 1, 1});
    frames(10);
    EXPECT_EQ(area_log.triggers.size(), 1u);
    EXPECT_LT(pos(g).y, 1);
}

TEST_F(ContactsTest, CollisionsReachBothObjectsWithTheOther) {
    GameObject& floor = box({0, -5}, {10, 1}, "floor");
    floor.set_tag("boundry");
    auto& floor_log = floor.add_component<ContactLog>();
    GameObject& g = grain({1, 0});
    g.set_tag("grain_tag");
    auto& grain_log = g.add_component<ContactLog>();

    frames(120);
    EXPECT_EQ(grain_log.collisions, Names{"floor#boundry"});
    EXPECT_EQ(floor_log.collisions, Names{"grain#grain_tag"});
    EXPECT_TRUE(grain_log.triggers.empty());
    ASSERT_EQ(grain_log.points.size(), 1u);
    // The contact point lies where the grain meets the floor's top.
    EXPECT_NEAR(grain_log.points[0].x, 1, 0.05f);
    EXPECT_NEAR(grain_log.points[0].y, -4.5f, 0.05f);
}

TEST_F(ContactsTest, AGrainDestroyedByACallGetsNoFurtherCallsThatStep) {
    // A grain appears inside two triggers at once, both of which destroy what enters them, and
    // touching a solid box. Whichever pair comes first destroys it; no other call follows, and
    // it leaves the world at once, before the end of the frame.
    auto destroyer = [](ContactLog& self, GameObject& other) {
        if (other.name() == "grain") self.engine().destroy(other);
    };
    GameObject& a = box({0, 0}, {2, 2}, "a", true);
    GameObject& b = box({0, 0}, {2, 2}, "b", true);
    GameObject& solid = box({0, -0.3f}, {2, 0.2f}, "solid");
    auto& la = a.add_component<ContactLog>();
    auto& lb = b.add_component<ContactLog>();
    auto& ls = solid.add_component<ContactLog>();
    la.react = destroyer;
    lb.react = destroyer;
    ls.react = destroyer;
    GameObject& g = grain({0, 0});
    auto& lg = g.add_component<ContactLog>();
    Rigidbody2D& rb = body(g);
    const int bodies = world.body_count();

    world.physics_step(engine, kFrame);  // one step, as the frame would take it
    EXPECT_TRUE(g.is_destroyed());
    // One destroyer was called; the grain heard at most the other half of that same entry.
    Names called;
    for (auto* log : {&la, &lb}) {
        if (!log->triggers.empty()) called.push_back(log->game_object().name());
    }
    if (!ls.collisions.empty()) called.push_back("solid");
    EXPECT_EQ(called.size(), 1u);
    EXPECT_EQ(la.triggers.size() + lb.triggers.size() + ls.collisions.size(), 1u);
    Names heard = lg.triggers;
    for (const auto& c : lg.collisions)
        heard.push_back(c.substr(0, c.find('#')));
    EXPECT_LE(heard.size(), 1u);
    if (!heard.empty() && !called.empty()) {
        EXPECT_EQ(heard, called);
    }
    EXPECT_FALSE(rb.is_simulated());
    EXPECT_EQ(world.body_count(), bodies - 1);
    EXPECT_EQ(world.overlap_point({0, 0.9f}) != nullptr, true);  // the triggers are still there
    EXPECT_NE(world.overlap_point({0, 0.9f})->game_object().name(), "grain");

    frames(5);
    EXPECT_EQ(la.triggers.size() + lb.triggers.size() + ls.collisions.size(), 1u);
}

TEST_F(ContactsTest, CallsComeAfterTheStepWithPlacementsUpToDate) {
    // A teleport made by a trigger call (as the teleports do) takes effect in the next step.
    GameObject& entry = box({0, 0}, {2, 2}, "entry", true);
    GameObject& exit = engine.create_object("exit");
    exit.transform().set_position({20, 10, 0});
    Vec2 seen{};
    entry.add_component<ContactLog>().react = [&](ContactLog&, GameObject& other) {
        seen = other.transform().position().xy();
        other.transform().set_position(exit.transform().position());
    };
    GameObject& g = grain({0, 3});
    frames(60);
    EXPECT_LT(seen.y, 1.3f);  // the grain's placement was written before the call
    EXPECT_GT(seen.y, 0.5f);
    EXPECT_NEAR(pos(g).x, 20, 1e-3f);
    EXPECT_LT(pos(g).y, 10);
}

}  // namespace
}  // namespace brimwell
