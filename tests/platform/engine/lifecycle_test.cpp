// The order of a script's calls, counted on real trees, and what a throwing hook may end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine_test_support.h"

namespace brimwell {
namespace {

using testing::calls;
using testing::count_calls;
using testing::EngineTest;
using testing::Recorder;
using Calls = std::vector<std::string>;

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, ASceneTreeGetsItsCallsInTheDocumentedOrder) {
    // a { b, c (inactive) }, d
    ASSERT_TRUE(engine.load_scene_now("tree"));
    EXPECT_EQ(calls, (Calls{"a:awake", "a:on_enable", "b:awake", "b:on_enable", "d:awake",
                            "d:on_enable"}));

    // Every start of the frame comes before any update, then the GUI pass.
    calls.clear();
    engine.frame(testing::kFrame);
    EXPECT_EQ(calls, (Calls{"a:start", "b:start", "d:start", "a:update", "b:update", "d:update",
                            "a:on_gui", "b:on_gui", "d:on_gui"}));

    calls.clear();
    engine.frame(testing::kFrame);
    EXPECT_EQ(calls,
              (Calls{"a:update", "b:update", "d:update", "a:on_gui", "b:on_gui", "d:on_gui"}));

    // An object that becomes active wakes at once and starts before the next updates.
    calls.clear();
    engine.find_any("c")->set_active(true);
    EXPECT_EQ(calls, (Calls{"c:awake", "c:on_enable"}));
    calls.clear();
    engine.frame(testing::kFrame);
    EXPECT_EQ(calls, (Calls{"c:start", "a:update", "b:update", "c:update", "d:update", "a:on_gui",
                            "b:on_gui", "c:on_gui", "d:on_gui"}));

    // Deactivating a parent disables its children; reactivating enables them, without a
    // second awake or start.
    calls.clear();
    engine.find("a")->set_active(false);
    EXPECT_EQ(calls, (Calls{"a:on_disable", "b:on_disable", "c:on_disable"}));
    calls.clear();
    engine.frame(testing::kFrame);
    EXPECT_EQ(calls, (Calls{"d:update", "d:on_gui"}));
    calls.clear();
    engine.find_any("a")->set_active(true);
    EXPECT_EQ(calls, (Calls{"a:on_enable", "b:on_enable", "c:on_enable"}));
    calls.clear();
    engine.frame(testing::kFrame);
    EXPECT_EQ(calls, (Calls{"a:update", "b:update", "c:update", "d:update", "a:on_gui", "b:on_gui",
                            "c:on_gui", "d:on_gui"}));

    // The scene ends: each script is disabled, then destroyed, once.
    calls.clear();
    ASSERT_TRUE(engine.load_scene_now("empty"));
    for (const std::string label : {"a", "b", "c", "d"}) {
        SCOPED_TRACE(label);
        EXPECT_EQ(count_calls(label + ":on_disable"), 1);
        EXPECT_EQ(count_calls(label + ":on_destroy"), 1);
        const auto disable = std::find(calls.begin(), calls.end(), label + ":on_disable");
        const auto destroy = std::find(calls.begin(), calls.end(), label + ":on_destroy");
        EXPECT_LT(disable, destroy);
    }
    EXPECT_EQ(calls.size(), 8u);
    EXPECT_TRUE(engine.roots().empty());
}

TEST_F(LifecycleTest, ScriptsAddedInCodeStartBeforeTheirFirstUpdate) {
    Recorder& a = with_recorder("a");
    GameObject& other = engine.create_object("other");
    EXPECT_EQ(calls, (Calls{"a:awake", "a:on_enable"}));

    calls.clear();
    engine.frame(testing::kFrame);
    EXPECT_EQ(calls, (Calls{"a:start", "a:update", "a:on_gui"}));

    // Added during an update: awake and enabled at once, started in the next frame before
    // its first update.
    a.then["update"] = [&](Recorder& self) {
        other.add_component<Recorder>("late");
        self.then.erase("update");
    };
    calls.clear();
    engine.frame(testing::kFrame);
    EXPECT_EQ(calls, (Calls{"a:update", "late:awake", "late:on_enable", "a:on_gui"}));
    calls.clear();
    engine.frame(testing::kFrame);
    EXPECT_EQ(calls, (Calls{"late:start", "a:update", "late:update", "a:on_gui", "late:on_gui"}));

    // Added during a start: starts in the same frame, still before the updates.
    calls.clear();
    Recorder& b = with_recorder("b");
    b.then["start"] = [&](Recorder&) { other.add_component<Recorder>("early"); };
    engine.frame(testing::kFrame);
    EXPECT_EQ(calls, (Calls{"b:awake", "b:on_enable", "b:start", "early:awake", "early:on_enable",
                            "early:start", "a:update", "late:update", "b:update", "early:update",
                            "a:on_gui", "late:on_gui", "b:on_gui", "early:on_gui"}));
}

TEST_F(LifecycleTest, ADisabledScriptStartsOnlyOnceEnabledAndAnInactiveOneWakesLater) {
    Recorder& off = with_recorder("off");
    off.set_enabled(false);
    GameObject& hidden = engine.create_object("hidden");
    hidden.set_active(false);
    hidden.add_component<Recorder>("hidden");
    EXPECT_EQ(calls, (Calls{"off:awake", "off:on_enable", "off:on_disable"}));

    calls.clear();
    frames(2);
    EXPECT_TRUE(calls.empty());

    off.set_enabled(true);
    hidden.set_active(true);
    EXPECT_EQ(calls, (Calls{"off:on_enable", "hidden:awake", "hidden:on_enable"}));
    calls.clear();
    engine.frame(testing::kFrame);
    EXPECT_EQ(calls, (Calls{"off:start", "hidden:start", "off:update", "hidden:update",
                            "off:on_gui", "hidden:on_gui"}));

    // Moving under an inactive parent disables; moving out enables.
    calls.clear();
    GameObject& shelf = engine.create_object("shelf");
    shelf.set_active(false);
    hidden.set_parent(&shelf);
    EXPECT_EQ(calls, (Calls{"hidden:on_disable"}));
    hidden.set_parent(nullptr);
    EXPECT_EQ(calls, (Calls{"hidden:on_disable", "hidden:on_enable"}));

    // Woken, then put away with its parent before its start: it waits while frames go by with
    // nothing else changing, and starts in the frame after the parent comes back.
    GameObject& box = engine.create_object("box");
    GameObject& inner = engine.create_object("inner");
    inner.set_parent(&box);
    inner.add_component<Recorder>("inner");
    box.set_active(false);
    frames(3);
    auto starts = [&] { return std::count(calls.begin(), calls.end(), "inner:start"); };
    EXPECT_EQ(starts(), 0);
    box.set_active(true);
    engine.frame(testing::kFrame);
    EXPECT_EQ(starts(), 1);
    // And one disabled in its own awake starts in the frame after it is enabled.
    Recorder& late = engine.create_object("late").add_component<Recorder>("late");
    late.set_enabled(false);
    frames(2);
    calls.clear();
    late.set_enabled(true);
    engine.frame(testing::kFrame);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "late:start"), 1);
}

// For each hook, one script throws from it while a second script beside it goes on: the
// throw ends that call only, the frame goes on, and the log says "Error".
TEST_F(LifecycleTest, AThrowingHookEndsThatCallOnly) {
    const std::vector<std::string> hooks = {"awake",  "on_enable",  "start",     "update",
                                            "on_gui", "on_disable", "on_destroy"};
    for (const std::string& hook : hooks) {
        SCOPED_TRACE(hook);
        calls.clear();
        Engine e{EngineConfig{testing::fixtures("engine"), &testing::registry()}};
        GameObject& parent = e.create_object("parent");
        parent.set_active(false);
        auto& x = e.create_object("x", &parent).add_component<Recorder>("x");
        auto& y = e.create_object("y", &parent).add_component<Recorder>("y");
        x.throw_in = hook;
        std::string seen;  // the last log line when y makes the same call, just after x
        y.then[hook] = [&](Recorder&) { seen = log::last_line(); };
        log::write("before");

        parent.set_active(true);   // awake, on_enable
        e.frame(testing::kFrame);  // start, update, on_gui
        e.frame(testing::kFrame);
        parent.set_active(false);  // on_disable
        parent.set_active(true);   // on_enable
        e.destroy(parent);         // on_disable, on_destroy
        e.frame(testing::kFrame);

        EXPECT_EQ(seen.rfind("Error", 0), 0u) << seen;
        EXPECT_NE(seen.find("boom in x:" + hook), std::string::npos) << seen;
        for (const char* label : {"x", "y"}) {
            for (const std::string& h : hooks) {
                EXPECT_GE(count_calls(std::string(label) + ":" + h), 1) << label << ":" << h;
            }
            EXPECT_EQ(count_calls(std::string(label) + ":update"), 2) << label;
            EXPECT_EQ(count_calls(std::string(label) + ":awake"), 1) << label;
            EXPECT_EQ(count_calls(std::string(label) + ":start"), 1) << label;
        }
    }
}

// Hooks that add to the tree while the engine walks it: what they add is looked after, and
// nothing the walk holds moves under it.
TEST_F(LifecycleTest, HooksMayAddObjectsAndScriptsWhileTheTreeIsWalked) {
    Recorder& grower = with_recorder("grower");
    grower.then["on_disable"] = [](Recorder& self) {
        self.then.erase("on_disable");
        self.game_object().add_component<Recorder>("grown");
    };
    grower.game_object().add_component<Recorder>("second");
    grower.game_object().set_active(false);
    EXPECT_EQ(count_calls("second:on_disable"), 1);
    EXPECT_EQ(count_calls("grown:awake"), 0);  // its object is inactive
    grower.game_object().set_active(true);
    EXPECT_EQ(count_calls("grown:awake"), 1);
    EXPECT_EQ(count_calls("grown:on_enable"), 1);

    // A script that adds to its own object while it is destroyed adds nothing that runs.
    Recorder& shedding = with_recorder("shedding");
    shedding.then["on_destroy"] = [](Recorder& self) {
        self.game_object().add_component<Recorder>("shed");
    };
    engine.destroy(shedding.game_object());
    frames(3);
    EXPECT_EQ(count_calls("shedding:on_destroy"), 1);
    EXPECT_EQ(count_calls("shed:awake") + count_calls("shed:update"), 0);
    EXPECT_EQ(engine.count_components("Recorder"), 3);  // grower, second and grown

    {
        Engine e{EngineConfig{testing::fixtures("engine"), &testing::registry()}};
        auto& last = e.create_object("last").add_component<Recorder>("last");
        last.then["on_destroy"] = [&e](Recorder&) {
            e.create_object("spawned").add_component<Recorder>("spawned");
        };
        e.frame(testing::kFrame);
    }
    // The engine closing finishes what its scripts made on the way out.
    EXPECT_EQ(count_calls("last:on_destroy"), 1);
    EXPECT_EQ(count_calls("spawned:awake"), 1);
    EXPECT_EQ(count_calls("spawned:on_destroy"), 1);
}

}  // namespace
}  // namespace brimwell
