// Teleports move whatever enters them to their exit, keeping its motion.
#include <gtest/gtest.h>

#include "mechanisms/teleport.h"
#include "pieces_test_support.h"
#include "platform/engine/scene_data.h"

namespace brimwell::testing {
namespace {

class TeleportTest : public PiecesTest {
  protected:
    // Gives back the component, from which the caller takes the handle that an entry needs.
    TeleportOuput& exit_at(Vec3 at) {
        GameObject& o = engine.create_object("exit");
        o.transform().set_position(at);
        return o.add_component<TeleportOuput>();
    }

    // Runs frames until the object stands at `at`; false when it never does.
    bool until_at(const GameObject& o, Vec3 at, int max_frames = 240) {
        for (int i = 0; i < max_frames; ++i) {
            frames(1);
            // The match is exact because arrival puts the object right on the exit; a frame later
            // it has moved on, so several frames at once could miss it.
            if (o.transform().position() == at) return true;
        }
        return false;
    }
};

TEST_F(TeleportTest, AnEnteringObjectOfEitherKindArrivesAtTheExitWithItsMotion) {
    for (const char* kind : {"dp", "sugar"}) {
        SCOPED_TRACE(kind);
        // The first kind's entry is still in the world during the second pass, so each kind gets a
        // place of its own, 30 apart.
        const float x = kind[0] == 'd' ? 0 : 30;
        const Vec3 exit{x + 12, 6, 0};
        piece<TeleportInput>({x, 0}, {2, 2}).m_output =
            exit_at(exit).game_object().get_handle<TeleportOuput>();
        GameObject& g = grain(kind, {x, 3});
        // A spin is given by hand because falling alone would not turn the grain, and a lost spin
        // would go unseen.
        body(g).set_angular_velocity(90);
        ASSERT_TRUE(until_at(g, exit));
        const Vec2 v = body(g).velocity();
        const float spin = body(g).angular_velocity();
        const float turn = g.transform().euler_angles().z;
        EXPECT_LT(v.y, -1);   // it was falling
        EXPECT_GT(spin, 80);  // and turning
        frames(1);
        // Gravity goes on acting on the same velocity and spin, from the exit.
        EXPECT_NEAR(body(g).velocity().x, v.x, 1e-4f);
        EXPECT_NEAR(body(g).velocity().y, v.y - 9.81f * kFrame, 1e-3f);
        EXPECT_NEAR(body(g).angular_velocity(), spin, 0.2f);
        EXPECT_NEAR(pos(g).x, exit.x, 0.01f);
        // The step changes the velocity first and then moves by the new one, so the velocity read
        // after the frame gives the distance covered in it.
        EXPECT_NEAR(pos(g).y, exit.y + body(g).velocity().y * kFrame, 0.01f);
        EXPECT_NEAR(g.transform().euler_angles().z, turn + spin * kFrame, 0.1f);
    }
}

TEST_F(TeleportTest, AnEntryWithoutAnExitLetsGrainsFallThrough) {
    // The exit handle is left unset, and entering must then change neither the path nor the
    // motion.
    piece<TeleportInput>({0, 0}, {2, 2});
    GameObject& g = grain("dp", {0, 3});
    frames(90);
    EXPECT_LT(pos(g).y, -5);
    EXPECT_NEAR(pos(g).x, 0, 1e-4f);
}

TEST_F(TeleportTest, TheExitIsReadFromTheLevelData) {
    ASSERT_TRUE(engine.load_scene_now("teleport"));
    auto* entry = engine.find("entry")->get_component<TeleportInput>();
    ASSERT_NE(entry->m_output.get(), nullptr);
    EXPECT_EQ(&entry->m_output->game_object(), engine.find("exit"));
}

TEST_F(TeleportTest, AnExitThatIsNoTeleportExitIsRefusedAtLoad) {
    try {
        // Built directly, so that the error itself reaches the test; its text must name both the
        // field and the type the field wants.
        engine.data().build_scene(engine, "teleport_bad_exit");
        FAIL() << "the scene loaded";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("m_output"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("TeleportOuput"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace brimwell::testing
