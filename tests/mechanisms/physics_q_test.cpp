// Line drawing: the solid pieces a finished line is built of, and the gesture that draws it.
#include <gtest/gtest.h>

#include <cmath>

#include "mechanisms/physics_q.h"
#include "pieces_test_support.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderers.h"

namespace brimwell {
namespace {

using testing::kFrame;

void expect_corners(const std::vector<Vec2>& got, const std::vector<Vec2>& want, const char* what) {
    ASSERT_EQ(got.size(), 4u) << what;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-6f) << what << " corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-6f) << what << " corner " << i;
    }
}

TEST(PieceCorners, ARectangleOfTheLineWidthAroundEachSegment) {
    const float h = 0.15f;  // half of the default width 0.3
    const float k = h / std::sqrt(2.0f);
    // Horizontal: the normal points straight up.
    expect_corners(PhysicsQ::piece_corners({0, 0}, {2, 0}, 0.3f),
                   {{0, h}, {2, h}, {2, -h}, {0, -h}}, "horizontal");
    // Vertical: d.x is 0, so 1/s is zero and the normal is (1, 0).
    expect_corners(PhysicsQ::piece_corners({0, 0}, {0, 2}, 0.3f),
                   {{h, 0}, {h, 2}, {-h, 2}, {-h, 0}}, "vertical up");
    expect_corners(PhysicsQ::piece_corners({0, 2}, {0, 0}, 0.3f),
                   {{h, 2}, {h, 0}, {-h, 0}, {-h, 2}}, "vertical down");
    // Rising at 45 degrees: the normal (1, -1) normalised.
    expect_corners(PhysicsQ::piece_corners({0, 0}, {1, 1}, 0.3f),
                   {{k, -k}, {1 + k, 1 - k}, {1 - k, 1 + k}, {-k, k}}, "diagonal");
    // A zero-length segment has no normal: all four corners on the one point.
    expect_corners(PhysicsQ::piece_corners({3, 4}, {3, 4}, 0.3f), {{3, 4}, {3, 4}, {3, 4}, {3, 4}},
                   "zero length");
}

class DrawingTest : public testing::PiecesTest {
  protected:
    DrawingTest() {
        camera = &main_camera();
        GameObject& surface = engine.create_object("draw_area");
        surface.transform().set_position({0, 0, 2});
        auto& box = surface.add_component<BoxCollider2D>();
        box.set_size({70, 39.375f});
        box.set_trigger(true);
        draw = &surface.add_component<PhysicsQ>();
        draw->m_line.name = "line";
        cup_manager::stop_line = true;
        frames(1);
    }
    Vec2 pixel(Vec2 at) const { return camera->world_to_screen({at.x, at.y, 0}); }
    void down(Vec2 at) {
        input.pointer_down(pixel(at));
        frames(1);
    }
    void drag(Vec2 to) {
        input.pointer_move(pixel(to));
        frames(1);
    }
    void up() {
        input.pointer_up(input.mouse_position());
        frames(1);
    }
    GameObject& line() { return *draw->m_curLine; }
    int pieces() const {
        int n = 0;
        for (const auto& child : draw->m_curLine->children()) {
            if (child->name().rfind("Col_", 0) == 0) ++n;
        }
        return n;
    }

    Camera* camera = nullptr;
    PhysicsQ* draw = nullptr;
};

TEST_F(DrawingTest, ALineGetsAPointEveryFrameAndItsPiecesOnRelease) {
    down({-10, 1});
    EXPECT_EQ(draw->m_vertCount, 1);
    ASSERT_TRUE(draw->m_curLine);
    EXPECT_NEAR(line().transform().position().z, 1, 1e-6f);  // one unit in front of the surface
    drag({-5, 1});
    drag({0, 1});
    drag({5, 1});
    EXPECT_EQ(draw->m_vertCount, 4);
    EXPECT_EQ(line().get_component<LineRenderer>()->vertex_count(), 4);
    EXPECT_EQ(pieces(), 0);  // not solid while drawing
    up();
    EXPECT_EQ(draw->m_joints.size(), 4u);
    EXPECT_FALSE(draw->m_joints[0]);
    for (int i = 1; i < 4; ++i) {
        GameObject* piece = draw->m_joints[static_cast<std::size_t>(i)].get();
        ASSERT_NE(piece, nullptr) << i;
        EXPECT_EQ(piece->name(), "Col_" + std::to_string(i));
        EXPECT_EQ(piece->parent(), &line());
        EXPECT_NE(piece->get_component<PolygonCollider2D>(), nullptr);
        EXPECT_EQ(piece->get_component<Rigidbody2D>(), nullptr);  // a fixed obstacle
    }
    // The pieces are solid: a grain dropped on the line comes to rest on it.
    GameObject& g = grain("dp", {0, 6});
    frames(120);
    EXPECT_NEAR(pos(g).y, 1 + 0.15f + 0.25f, 0.05f);
}

TEST_F(DrawingTest, APressReleasedAtOnceAndAPointerHeldStill) {
    down({0, 0});
    up();
    EXPECT_EQ(draw->m_vertCount, 1);
    EXPECT_EQ(pieces(), 0);
    // Held still for three frames: three zero-length pieces, numbered all the same.
    down({4, 4});
    frames(3);
    up();
    EXPECT_EQ(draw->m_vertCount, 4);
    EXPECT_EQ(pieces(), 3);
    ASSERT_TRUE(draw->m_joints[3]);
    EXPECT_EQ(draw->m_joints[3]->name(), "Col_3");
}

TEST_F(DrawingTest, NoPointsWhileDrawingIsOffAndNoPiecesIfStillOffAtRelease) {
    down({-10, 0});
    drag({-8, 0});
    cup_manager::stop_line = false;  // paused
    drag({-6, 0});
    drag({-4, 0});
    EXPECT_EQ(draw->m_vertCount, 2);
    up();
    EXPECT_EQ(pieces(), 0);
    EXPECT_EQ(line().get_component<LineRenderer>()->vertex_count(), 2);  // still drawn
    // A press while drawing is off starts no line; its drag and release touch no other line.
    GameObject* before = draw->m_curLine.get();
    down({10, 0});
    cup_manager::stop_line = true;
    drag({12, 0});
    up();
    EXPECT_EQ(draw->m_curLine.get(), before);
    EXPECT_EQ(line().get_component<LineRenderer>()->vertex_count(), 2);
    EXPECT_EQ(pieces(), 0);
}

}  // namespace
}  // namespace brimwell
