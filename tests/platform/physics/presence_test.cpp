// What takes part: point queries see what is there (nearest the camera first), inactive objects
// and disabled components take no part, and a scene load leaves nothing behind.
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace brimwell {
namespace {

using testing::kFrame;
using testing::PhysicsTest;

class PresenceTest : public PhysicsTest {};

TEST_F(PresenceTest, OverlapPointFindsTheColliderNearestTheCamera) {
    GameObject& far = box({0, 0}, {4, 4}, "far", true);
    far.transform().set_local_position({0, 0, 5});
    GameObject& near = box({1, 0}, {2, 2}, "near");
    near.transform().set_local_position({1, 0, -1});
    GameObject& g = grain({-1.5f, 0});
    world.set_gravity({0, 0});

    EXPECT_EQ(world.overlap_point({1, 0}), near.get_component<Collider2D>());
    EXPECT_EQ(world.overlap_point({-1, 1.5f}), far.get_component<Collider2D>());  // a trigger
    EXPECT_EQ(world.overlap_point({-1.5f, 0}), g.get_component<Collider2D>());    // z 0 < 5
    EXPECT_EQ(world.overlap_point({10, 10}), nullptr);
    const auto all = world.overlap_all({1.5f, 0.5f});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], near.get_component<Collider2D>());
    EXPECT_EQ(all[1], far.get_component<Collider2D>());

    // It follows moves, and sees nothing of what takes no part.
    near.transform().set_local_position({10, 10, -1});
    engine.frame(kFrame);
    EXPECT_EQ(world.overlap_point({10, 10}), near.get_component<Collider2D>());
    near.set_active(false);
    EXPECT_EQ(world.overlap_point({10, 10}), nullptr);
    far.get_component<Collider2D>()->set_enabled(false);
    EXPECT_EQ(world.overlap_point({-1, 1.5f}), nullptr);
}

TEST_F(PresenceTest, InactiveObjectsAndDisabledComponentsTakeNoPart) {
    box({0, -5}, {20, 1}, "floor");

    // A grain made inactive neither falls nor collides until it is shown.
    GameObject& hidden = engine.create_object("hidden");
    hidden.set_active(false);
    hidden.transform().set_local_position({-5, 0, 0});
    hidden.add_component<Rigidbody2D>();
    hidden.add_component<CircleCollider2D>().set_radius(0.25f);
    const int shapes = world.shape_count();
    frames(30);
    EXPECT_EQ(pos(hidden).y, 0);
    EXPECT_EQ(world.overlap_point({-5, 0}), nullptr);
    hidden.set_active(true);
    EXPECT_EQ(world.shape_count(), shapes + 1);
    frames(30);
    EXPECT_LT(pos(hidden).y, -0.5f);

    // A disabled body holds its colliders out of the world too, and goes on where it stopped.
    GameObject& g = grain({5, 0});
    frames(10);
    const Vec2 v = body(g).velocity();
    body(g).set_enabled(false);
    EXPECT_EQ(g.get_component<Collider2D>()->shape_count(), 0);
    const Vec2 p = pos(g);
    frames(10);
    EXPECT_EQ(pos(g), p);
    body(g).set_enabled(true);
    EXPECT_EQ(g.get_component<Collider2D>()->shape_count(), 1);
    EXPECT_NEAR(body(g).velocity().y, v.y, 1e-4f);

    // A disabled collider lets grains through; an inactive parent hides its children's pieces.
    GameObject& line = engine.create_object("line");
    GameObject& p1 = line_piece({3, -2}, {7, -2}, &line);
    p1.get_component<Collider2D>()->set_enabled(false);
    GameObject& through = grain({4, 0}, "through");
    frames(60);
    EXPECT_LT(pos(through).y, -2.5f);
    p1.get_component<Collider2D>()->set_enabled(true);
    EXPECT_NE(world.overlap_point({5, -2}), nullptr);
    line.set_active(false);
    EXPECT_EQ(world.overlap_point({5, -2}), nullptr);
}

TEST_F(PresenceTest, ASceneLoadLeavesNoStaleShapesOrBodies) {
    ASSERT_TRUE(engine.load_scene_now("tray"));
    frames(30);
    // The floor, the wheel's plank and spoke, the grain, and the surviving trigger.
    EXPECT_EQ(world.shape_count(), 5);
    EXPECT_EQ(world.body_count(), 2);  // the shared static body and the grain's
    GameObject* wheel = engine.find("wheel");
    ASSERT_NE(wheel, nullptr);
    wheel->add_component<testing::Mover>().spin = 90;  // its pieces move onto a body of their own
    frames(5);
    EXPECT_GT(world.body_count(), 2);

    ASSERT_TRUE(engine.load_scene_now("empty"));
    EXPECT_EQ(world.shape_count(), 1);  // only the keeper, which survives scene loads
    EXPECT_EQ(world.body_count(), 1);
    EXPECT_NE(world.overlap_point({0, 15}), nullptr);
    frames(5);

    ASSERT_TRUE(engine.load_scene_now("tray"));
    EXPECT_EQ(world.shape_count(), 6);  // a new tray and the old keeper
}

}  // namespace
}  // namespace brimwell
