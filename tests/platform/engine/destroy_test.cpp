// Destruction at the end of the frame or later, and handles that read as empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_test_support.h"
#include "platform/log/log.h"

namespace brimwell {
namespace {

using testing::calls;
using testing::count_calls;
using testing::EngineTest;
using testing::Recorder;

class DestroyTest : public EngineTest {};

bool has_child(const GameObject& parent, const GameObject& child) {
    const auto& c = parent.children();
    return std::any_of(c.begin(), c.end(), [&](const auto& p) { return p.get() == &child; });
}

// What a handle's error says once it reads as empty: the object's path and scene as it was
// taken, or the path a lookup did not find and where it looked.
TEST_F(DestroyTest, AnEmptyHandleSaysWhichObjectIsMissingAndWhere) {
    GameObject& panel = engine.create_object("panel");
    Recorder& replay = with_recorder("replay", &panel);
    const Handle<GameObject> object = replay.game_object().handle();
    const Handle<Recorder> script = replay.game_object().get_handle<Recorder>();
    const Handle<GameObject> found = engine.find_handle("panel/replay");
    const Handle<GameObject> not_found = engine.find_handle("pause_panel/replay");
    ASSERT_TRUE(found == object);
    EXPECT_FALSE(not_found);

    Recorder& user = with_recorder("user");
    engine.destroy(panel);
    engine.frame(testing::kFrame);  // the panel is gone, and freed
    user.then["update"] = [&](Recorder&) { (void)object->name(); };
    engine.frame(testing::kFrame);
    const std::string in_scene = " in scene \"" + engine.scene_name() + "\"";
    EXPECT_EQ(log::last_line(), "Error the object \"panel/replay\"" + in_scene + " is destroyed");

    const auto error_of = [](const auto& handle) {
        try {
            (void)*handle;
        } catch (const MissingObject& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(error_of(object), "the object \"panel/replay\"" + in_scene + " is destroyed");
    EXPECT_EQ(error_of(found), error_of(object));
    EXPECT_EQ(error_of(script),
              "the object Recorder of \"panel/replay\"" + in_scene + " is destroyed");
    EXPECT_EQ(error_of(Handle<Component>(script)), error_of(script));
    EXPECT_EQ(error_of(not_found),
              "the object \"pause_panel/replay\" (looked for" + in_scene + ") is missing");
    EXPECT_EQ(error_of(Handle<GameObject>()), "the object is missing: the handle was never set");
}

TEST_F(DestroyTest, AnObjectGoesAtTheEndOfTheFrameAndReadsAsGoneAtOnce) {
    Recorder& killer = with_recorder("killer");
    GameObject& parent = engine.create_object("parent");
    Recorder& doomed = with_recorder("doomed", &parent);
    Recorder& kid = with_recorder("kid", &doomed.game_object());
    engine.frame(testing::kFrame);

    const Handle<GameObject> object = doomed.game_object().handle();
    const Handle<Recorder> script = doomed.game_object().get_handle<Recorder>();
    const Handle<Component> base = script;
    const Handle<GameObject> child = kid.game_object().handle();
    ASSERT_TRUE(object && script && base && child);
    EXPECT_EQ(script.get(), &doomed);

    bool gone_at_once = false, still_in_tree = false, hidden = false;
    killer.then["update"] = [&](Recorder& self) {
        self.then.erase("update");
        self.engine().destroy(doomed.game_object());
        gone_at_once = doomed.game_object().is_destroyed() && kid.game_object().is_destroyed() &&
                       !object && !script && !base && !child;
        still_in_tree = has_child(parent, doomed.game_object());
        hidden = self.engine().find("doomed") == nullptr &&
                 self.engine().find_any("parent/doomed/kid") == nullptr;
    };
    calls.clear();
    engine.frame(testing::kFrame);
    EXPECT_TRUE(gone_at_once);
    EXPECT_TRUE(still_in_tree);
    EXPECT_TRUE(hidden);
    // It took part in nothing after the call, and was finished at the end of the frame.
    EXPECT_EQ(count_calls("doomed:update") + count_calls("doomed:on_gui"), 0);
    EXPECT_EQ(count_calls("kid:update") + count_calls("kid:on_gui"), 0);
    for (const char* e :
         {"doomed:on_disable", "doomed:on_destroy", "kid:on_disable", "kid:on_destroy"}) {
        EXPECT_EQ(count_calls(e), 1) << e;
    }
    EXPECT_TRUE(parent.children().empty());
    EXPECT_EQ(engine.count_components("Recorder"), 1);

    EXPECT_FALSE(object);
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_THROW(object->name(), MissingObject);
    EXPECT_THROW(*script, MissingObject);
    EXPECT_THROW(child->transform(), MissingObject);
    EXPECT_TRUE(object == Handle<GameObject>());
    EXPECT_THROW(Handle<GameObject>()->name(), MissingObject);

    // A script that uses a handle to a destroyed object ends that call with an "Error" line.
    killer.then["update"] = [&](Recorder&) { calls.push_back(object->name()); };
    log::write("before");
    calls.clear();
    engine.frame(testing::kFrame);
    EXPECT_EQ(log::last_line().rfind("Error", 0), 0u) << log::last_line();
    EXPECT_EQ(count_calls("killer:on_gui"), 1);

    // Destroying twice, or an object already marked, is harmless.
    engine.destroy(parent);
    engine.destroy(parent);
    engine.frame(testing::kFrame);
    EXPECT_EQ(engine.find_any("parent"), nullptr);
}

TEST_F(DestroyTest, ADelayedDestructionWaitsInGameTime) {
    Recorder& later = with_recorder("later");
    engine.frame(testing::kFrame);
    const Handle<GameObject> h = later.game_object().handle();
    engine.destroy(later.game_object(), 0.5f);
    EXPECT_FALSE(later.game_object().is_destroyed());

    // It stands still while time does.
    engine.set_time_scale(0);
    frames(100);
    EXPECT_TRUE(h);
    engine.set_time_scale(1);
    frames(29);
    EXPECT_TRUE(h);
    EXPECT_EQ(count_calls("later:update"), 130);
    frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(count_calls("later:on_destroy"), 1);
    EXPECT_EQ(count_calls("later:update"), 131);  // its last frame ran in full

    // Destroyed at once meanwhile, it goes once.
    Recorder& both = with_recorder("both");
    engine.destroy(both.game_object(), 0.1f);
    engine.destroy(both.game_object());
    frames(10);
    EXPECT_EQ(count_calls("both:on_destroy"), 1);
}

// Many destructions leave gaps in the engine's list of scripts, which it closes now and then;
// the scripts left must go on running, and be taken out cleanly later.
TEST_F(DestroyTest, ScriptsLeftAfterManyDestructionsRunAndGoCleanly) {
    std::vector<Recorder*> all;
    for (int i = 0; i < 100; ++i)
        all.push_back(&with_recorder("r" + std::to_string(i)));
    engine.frame(testing::kFrame);
    for (int i = 0; i < 100; ++i) {
        if (i % 5 != 0) engine.destroy(all[i]->game_object());
    }
    engine.frame(testing::kFrame);
    EXPECT_EQ(engine.count_components("Recorder"), 20);

    engine.destroy(all[50]->game_object());
    engine.frame(testing::kFrame);
    calls.clear();
    engine.frame(testing::kFrame);
    for (int i = 0; i < 100; i += 5) {
        EXPECT_EQ(count_calls("r" + std::to_string(i) + ":update"), i == 50 ? 0 : 1) << i;
    }
    EXPECT_EQ(engine.find_component<Recorder>(), all[0]);
    EXPECT_EQ(engine.all_components<Recorder>().size(), 19u);
}

}  // namespace
}  // namespace brimwell
