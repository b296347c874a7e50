// Scenes and templates built from data files, scene loads, and the data check.
#include "platform/engine/scene_data.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine_test_support.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

using testing::calls;
using testing::count_calls;
using testing::EngineTest;
using testing::Fields;
using testing::kFrame;
using testing::Mode;
using testing::Recorder;

// Tests for a prefix: the backward search from position 0 can match only at the start of the line.
bool is_error(const std::string& line) {
    return line.rfind("Error", 0) == 0;
}

// The name is a copy, since the run is resumed long after the caller's string is gone.
Routine note_after(std::string name, float wait) {
    co_await seconds(wait);
    calls.push_back(name + ":after");
}

// Adds nothing to the engine fixture but gives these tests a suite name of their own.
class SceneDataTest : public EngineTest {};

TEST_F(SceneDataTest, FieldsOfEveryKindLoadFromAScene) {
    // The immediate form of loading: the scene is in place when the call returns, with no frame
    // needed.
    ASSERT_TRUE(engine.load_scene_now("fields"));
    EXPECT_EQ(engine.scene_name(), "fields");
    GameObject* holder = engine.find("holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->transform().local_position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(holder->transform().local_euler_angles(), (Vec3{0, 0, 45}));
    EXPECT_EQ(holder->transform().local_scale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(engine.find("replay")->tag(), "button");
    // The object is inactive, and find_any reaches such objects too.
    EXPECT_FALSE(engine.find_any("shelf")->active_self());

    const auto* f = holder->get_component<Fields>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type_name(), "Fields");
    EXPECT_EQ(f->count, -7);
    EXPECT_EQ(f->speed, 2.5f);
    EXPECT_TRUE(f->on);
    EXPECT_EQ(f->title, "Level 1");
    // The expected channel uses the same division by 255 in float, so that exact comparison holds.
    EXPECT_EQ(f->tint, (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(f->tint_list, (Color{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(f->offset, (Vec2{3, -4}));
    EXPECT_EQ(f->point, (Vec3{1.5f, 2.5f, -3}));
    EXPECT_EQ(f->target.get(), engine.find("UI Root/pause_panel/replay"));
    // Checked before use, because the label is read through this reference in the next step.
    ASSERT_TRUE(f->recorder);
    EXPECT_EQ(f->recorder->label, "replay");
    // A template field holds the template's name, not an object built from it.
    EXPECT_EQ(f->spawn.name, "dp");
    EXPECT_EQ(f->mode, Mode::Fast);
    EXPECT_EQ(f->ints, (std::vector<std::int32_t>{1, -2, 3}));
    EXPECT_EQ(f->floats, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(f->names, (std::vector<std::string>{"a", "b c"}));
    // The list keeps its order and its duplicates: the last two entries name the same object.
    ASSERT_EQ(f->targets.size(), 3u);
    EXPECT_EQ(f->targets[0].get(), holder);
    EXPECT_EQ(f->targets[1].get(), engine.find_any("stored"));  // inactive objects count
    EXPECT_EQ(f->targets[2].get(), engine.find_any("stored"));

    // The registry reads the fields back as the scenario runner prints them.
    const FieldInfo* tint = engine.registry().find("Fields")->field("tint");
    // A colour is printed as its four channels separated by spaces, with 1 and 0 written without
    // decimals.
    EXPECT_EQ(format_field_value(tint->get(*f)), "1 " + format_float(128 / 255.0f) + " 0 1");
    const FieldInfo* target = engine.registry().find("Fields")->field("target");
    // An object reference is printed as its path from the top-level object down.
    EXPECT_EQ(format_field_value(target->get(*f)), "UI Root/pause_panel/replay");
}

// Two instances of one template stand side by side, one with overrides and one without, so that an
// override leaking into the template or into the other instance would show.
TEST_F(SceneDataTest, ATemplateInstanceInASceneTakesTheSceneOverrides) {
    ASSERT_TRUE(engine.load_scene_now("fields"));
    GameObject* red = engine.find("cup_red");
    GameObject* plain = engine.find("cup");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(plain, nullptr);

    EXPECT_EQ(red->tag(), "cup");
    // Overrides work per axis: the scene gives x and y, and z keeps the template's 4, as in the
    // plain instance below.
    EXPECT_EQ(red->transform().local_position(), (Vec3{5, 6, 4}));  // z from the template
    const auto* f = red->get_component<Fields>();
    EXPECT_EQ(red->components().size(), 2u);  // Fields changed, Recorder added
    // The scene's 30 replaces the template's 20, while the title, which the plain fields do not
    // override, comes through as cup.
    EXPECT_EQ(f->count, 30);
    EXPECT_EQ(f->title, "cup");
    EXPECT_EQ(f->tint, (Color{217 / 255.0f, 83 / 255.0f, 79 / 255.0f, 204 / 255.0f}));
    // References inside the template stay inside its own instance.
    EXPECT_EQ(f->target.get(), red);
    ASSERT_EQ(f->targets.size(), 1u);
    // Must be this instance's own rim. The other cup has a child of the same name, so a lookup
    // across the whole scene could bind the wrong one.
    EXPECT_EQ(f->targets[0].get(), red->child("rim"));
    ASSERT_NE(red->get_component<Recorder>(), nullptr);
    // One awake call even though the component was added by the scene and not by the template.
    EXPECT_EQ(count_calls("cup_red:awake"), 1);

    const auto* g = plain->get_component<Fields>();
    // The overrides on cup_red left the template's own values alone.
    EXPECT_EQ(g->count, 20);
    EXPECT_EQ(g->tint, Color{});
    EXPECT_EQ(g->target.get(), plain);
    EXPECT_EQ(g->targets[0].get(), plain->child("rim"));
    EXPECT_EQ(plain->transform().local_position(), (Vec3{0, 0, 4}));
}

TEST_F(SceneDataTest, InstantiateBuildsACloneAwakeAtOnceWithReferencesFromItsRoot) {
    GameObject* a = engine.instantiate("dp");
    GameObject* b = engine.instantiate("dp");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name(), "dp(Clone)");
    EXPECT_EQ(a->parent(), nullptr);
    // Both clones carry this name, and the search gives the one built first.
    EXPECT_EQ(engine.find("dp(Clone)"), a);
    // Awake and on_enable have run by the time instantiate returns; start is held back until the
    // next frame, as the counts before and after that frame show.
    EXPECT_EQ(count_calls("dp:awake"), 2);
    EXPECT_EQ(count_calls("dp_button:on_enable"), 2);
    EXPECT_EQ(count_calls("dp:start"), 0);

    // Checks each clone against its own children, so a reference that reached into the other clone
    // would fail.
    for (GameObject* clone : {a, b}) {
        const auto* f = clone->get_component<Fields>();
        GameObject* button = clone->find_path("panel/button");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(f->target.get(), button);
        EXPECT_EQ(f->recorder.get(), button->get_component<Recorder>());
        ASSERT_EQ(f->targets.size(), 3u);
        EXPECT_EQ(f->targets[0].get(), clone);
        EXPECT_EQ(f->targets[1].get(), clone->child("panel"));
        EXPECT_EQ(f->targets[2].get(), button);
    }

    engine.frame(kFrame);
    EXPECT_EQ(count_calls("dp:start"), 2);

    // Marks the log, so that an error in the last line must come from the call that follows.
    log::write("before");
    EXPECT_EQ(engine.instantiate("no_such_template"), nullptr);
    EXPECT_TRUE(is_error(log::last_line())) << log::last_line();
    EXPECT_EQ(engine.instantiate("../scenes/fields"), nullptr);  // names stay in their folder
    // Only the two clones are there; the refused calls left no half-built object behind.
    EXPECT_EQ(engine.roots().size(), 2u);
}

TEST_F(SceneDataTest, ASceneLoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    // Added before the first load so that its counter sees both loads of this test.
    auto& system = engine.add_system(std::make_unique<testing::CountingSystem>());
    ASSERT_TRUE(engine.load_scene_now("keep"));
    EXPECT_EQ(system.scene_loads, 1);
    GameObject& holder = engine.create_object("holder");
    GameObject& kid = engine.create_object("kid", &holder);
    kid.add_component<Recorder>("kid");
    engine.dont_destroy_on_load(kid);  // keeps its top-level ancestor, and so itself
    // Lets the objects get through their start, so that the counts taken after the load can be
    // zero.
    engine.frame(kFrame);

    auto* keeper = engine.find("keeper")->get_component<Recorder>();
    // Started before the scene change and due after it: the wait of 0.1 s is 6 frames, one up to
    // the load and five beyond.
    keeper->start_routine("later", note_after("keeper", 0.1f));
    auto* temp = engine.find("temp")->get_component<Recorder>();
    // The pointer to temp is dead once the scene is replaced; the handle can still be asked
    // whether its object exists.
    const Handle<GameObject> temp_handle = temp->game_object().handle();
    bool accepted = false;
    bool temp_seen_after_request = false;
    // The request is made in the middle of a frame, from a script of the very scene that is to go.
    // Destroying that scene at once would pull the object out from under its running method.
    temp->then["update"] = [&](Recorder& self) {
        self.then.erase("update");
        accepted = self.engine().load_scene("next");
    };
    // This hook runs later in the same frame than update, and so sees whether the old scene is
    // still whole after the request.
    temp->then["on_gui"] = [&](Recorder& self) {
        self.then.erase("on_gui");
        temp_seen_after_request =
            self.engine().find("temp") != nullptr && self.engine().scene_name() == "keep";
    };
    calls.clear();
    engine.frame(kFrame);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(temp_seen_after_request);

    // The swap has happened before frame returns.
    EXPECT_EQ(engine.scene_name(), "next");
    EXPECT_EQ(system.scene_loads, 2);
    EXPECT_FALSE(temp_handle);
    EXPECT_EQ(engine.find_any("temp"), nullptr);
    EXPECT_EQ(count_calls("temp:on_destroy"), 1);
    EXPECT_EQ(count_calls("next:awake"), 1);
    // The new objects are awake, but their start belongs to the next frame.
    EXPECT_EQ(count_calls("next:start"), 0);
    // The same component at the same address: survivors are kept, not built anew from data.
    EXPECT_EQ(engine.find("keeper")->get_component<Recorder>(), keeper);
    EXPECT_EQ(engine.find("holder/kid"), &kid);
    EXPECT_EQ(count_calls("keeper:on_destroy") + count_calls("kid:on_destroy"), 0);

    // Survivors keep running, timed sequences too.
    calls.clear();
    frames(5);
    // The start missing after the load happens in the first of these frames.
    EXPECT_EQ(count_calls("next:start"), 1);
    EXPECT_EQ(count_calls("keeper:update"), 5);
    EXPECT_EQ(count_calls("kid:update"), 5);
    // The sixth frame since its start ends the 0.1 s wait, so the scene change neither ended nor
    // delayed the run.
    EXPECT_EQ(count_calls("keeper:after"), 1);
    // Surviving a load does not count as a new life, so neither method runs a second time.
    EXPECT_EQ(count_calls("keeper:start") + count_calls("keeper:awake"), 0);
}

TEST_F(SceneDataTest, AnUnknownSceneIsALogLineAndTheSceneStays) {
    ASSERT_TRUE(engine.load_scene_now("keep"));
    log::write("before");
    // A missing scene is refused at the request and not at the end of the frame, so the caller
    // learns of it from the return value.
    EXPECT_FALSE(engine.load_scene("no_such_scene"));
    EXPECT_TRUE(is_error(log::last_line())) << log::last_line();
    EXPECT_NE(log::last_line().find("no_such_scene"), std::string::npos);
    // A path that leads out of the scenes folder is refused even though the file exists there as a
    // template.
    EXPECT_FALSE(engine.load_scene("../prefabs/dp"));
    EXPECT_FALSE(engine.load_scene_now("no_such_scene"));
    // A refused request must leave nothing pending that this frame would carry out.
    engine.frame(kFrame);
    EXPECT_EQ(engine.scene_name(), "keep");
    EXPECT_NE(engine.find("temp"), nullptr);
    EXPECT_EQ(count_calls("temp:on_destroy"), 0);
}

TEST_F(SceneDataTest, TheGoodFixturesCheckCleanAndTheCheckRunsNoScript) {
    // Names come sorted and without their extension. A scene fixture added to the folder has to be
    // added to this list.
    EXPECT_EQ(engine.data().scene_names(),
              (std::vector<std::string>{"empty", "fields", "keep", "next", "tree"}));
    EXPECT_EQ(engine.data().template_names(), (std::vector<std::string>{"cup", "dp"}));
    EXPECT_TRUE(engine.data().has_template("dp"));
    // The name exists, but as a scene; the two kinds are kept apart.
    EXPECT_FALSE(engine.data().has_template("fields"));
    EXPECT_EQ(engine.data().check_all(engine), std::vector<std::string>{});
    // The check is given the engine, yet leaves no object in it.
    EXPECT_TRUE(engine.roots().empty());
    EXPECT_TRUE(calls.empty());
}

class BrokenDataTest : public ::testing::Test {
  protected:
    // This fixture does not derive from EngineTest, so it clears the shared notes itself.
    void SetUp() override {
        calls.clear();
        log::set_echo(false);
    }
    // Builds the path in the form in which the messages begin with it.
    std::string file(const char* kind, const char* name) const {
        return (testing::fixtures("engine-broken") / kind / name).string();
    }
    Engine engine{EngineConfig{testing::fixtures("engine-broken"), &testing::registry()}};
};

TEST_F(BrokenDataTest, TheCheckReportsEveryProblemWithFileObjectAndField) {
    struct Case {
        const char* kind;
        const char* file;
        std::vector<std::string> mentions;
    };
    // One row for each problem, each in a file of its own. Quoted entries are full object paths,
    // so a message naming only the last part would not match. A template cycle is reported in each
    // file on it: ping and pong each get a line.
    const std::vector<Case> cases = {
        {"scenes", "unknown_type.json", {"\"holder/inner\"", "unknown component type", "Nope"}},
        {"scenes", "unknown_field.json", {"\"holder\"", "Fields.m_nope", "unknown field"}},
        {"scenes", "wrong_type.json", {"\"holder\"", "Fields.count", "\"three\""}},
        {"scenes", "bad_path.json", {"\"holder\"", "Fields.target", "nowhere/here"}},
        {"scenes", "missing_component.json", {"\"holder\"", "Fields.recorder", "Recorder"}},
        {"scenes", "missing_template.json", {"\"holder/ghost\"", "template", "absent"}},
        {"scenes", "bad_json.json", {"parse"}},
        {"prefabs", "loop.json", {"\"loop/loop\"", "template", "contains itself"}},
        {"prefabs", "ping.json", {"\"ping/to_pong\"", "pong", "contains itself"}},
        {"prefabs", "pong.json", {"\"pong/ping\"", "ping", "contains itself"}},
        {"prefabs", "bad_template_ref.json", {"Fields.spawn", "absent"}},
        {"prefabs", "template_bad_path.json", {"Fields.target", "missing_child"}},
    };
    const std::vector<std::string> problems = engine.data().check_all(engine);
    // Together with the single match asked for per file, this leaves no room for a problem that is
    // not listed.
    EXPECT_EQ(problems.size(), cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each problem begins with the file it is in.
        const std::string path = file(c.kind, c.file);
        std::vector<std::string> found;
        for (const auto& p : problems) {
            // The colon and space belong to the prefix, so that one file's path cannot match
            // another that merely begins with it.
            if (p.rfind(path + ": ", 0) == 0) found.push_back(p);
        }
        // Has to stop the test here, since found[0] is read next.
        ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(problems);
        for (const auto& m : c.mentions) {
            EXPECT_NE(found[0].find(m), std::string::npos) << "no " << m << " in: " << found[0];
        }
    }
    EXPECT_TRUE(engine.roots().empty());
}

// Scenes written into a folder of their own for each test, one file per case.
class WrittenDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_echo(false);
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "prefabs");
    }
    std::string write_scene(const std::string& name, const std::string& text) {
        const auto path = dir_ / "scenes" / (name + ".json");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before anything reads it.
        std::ofstream(path) << text;
        return path.string();
    }
    // The DataError the scene gives, or "" when it builds.
    std::string build_error(const std::string& name) {
        // A new engine for each build, so no object or cached data carries over from an earlier
        // case.
        Engine engine{EngineConfig{dir_, &testing::registry()}};
        try {
            engine.data().build_scene(engine, name);
        } catch (const DataError& e) {
            // The text is copied into the returned string while the exception still exists. Any
            // other exception type is not caught and fails the test.
            return e.what();
        }
        return "";
    }
    testing::TempFolder folder_{"data"};
    // Refers into folder_, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    const std::filesystem::path& dir_ = folder_.path();
};

// A number outside what its field holds is refused with the file, the object and the field,
// never wrapped, never turned into infinity.
TEST_F(WrittenDataTest, NumbersOutOfTheirFieldsRangeAreRefusedNamingTheField) {
    // The values sit just past each limit or far beyond it. 4294967297 is 2^32 + 1 and would wrap
    // to 1; 1e39 fits a double but not a float, and 1e400 fits neither, so the check has to work
    // at both steps of the conversion.
    const struct {
        const char* field;  // the component's fields, or the object's own key
        const char* value;
        const char* names;  // what the message names besides the file and the object
    } cases[] = {
        {"\"count\"", "18446744073709551615", "Fields.count"},  // 2^64 - 1, not -1
        {"\"count\"", "9223372036854775808", "Fields.count"},
        {"\"count\"", "2147483648", "Fields.count"},
        {"\"count\"", "-2147483649", "Fields.count"},
        {"\"ints\"", "[1, 4294967297]", "Fields.ints"},
        {"\"speed\"", "1e39", "Fields.speed"},
        {"\"speed\"", "-1e39", "Fields.speed"},
        {"\"speed\"", "1e400", "Fields.speed"},
        {"\"speed\"", "-1e400", "Fields.speed"},
        {"\"floats\"", "[0.5, 1e400]", "Fields.floats"},
        {"\"offset\"", "[1e39, 0, 0]", "Fields.offset"},
        {"position", "[0, 1e400, 0]", "position"},
        {"scale", "1e39", "scale"},
    };
    // Numbers the files, so each case is built from a scene of its own.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        const std::string name = "case" + std::to_string(n++);
        // The leading quote in the table tells a component's field from a key of the object
        // itself.
        const bool own_key = c.field[0] != '"';
        // For count this gives a components list with one Fields entry holding "count":
        // 2147483648; for scale it gives just "scale": 1e39.
        const std::string object = own_key
                                       ? std::string("\"") + c.field + "\": " + c.value
                                       : std::string("\"components\": [{\"type\": \"Fields\", ") +
                                             c.field + ": " + c.value + "}]";
        // The object lies one level down, so the message has to give the whole path holder/inner
        // and not only inner.
        const std::string file = write_scene(
            name, "{\"objects\": [{\"name\": \"holder\", \"children\": [{\"name\": \"inner\", " +
                      object + "}]}]}");
        const std::string error = build_error(name);
        EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
        EXPECT_NE(error.find("\"holder/inner\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.names), std::string::npos) << error;
        EXPECT_NE(error.find("32-bit"), std::string::npos) << error;
    }
    // The largest values that fit still load.
    write_scene("fits", R"({"objects": [{"name": "holder", "components": [{"type": "Fields",
        "count": 2147483647, "speed": 3.4e38, "ints": [-2147483648]}]}]})");
    // 2147483647 and -2147483648 are the exact ends of a 32-bit integer, and 3.4e38 lies just
    // below the largest float.
    EXPECT_EQ(build_error("fits"), "");
}

// Children nested past the bound are refused with the file and the object path; far deeper
// files (which once ran the loader's stack out) are refused the same way.
TEST_F(WrittenDataTest, ChildrenNestedPastTheBoundAreRefused) {
    // Puts one leaf inside the given number of nested objects. Both loops must run equally often,
    // or the brackets would not balance and the file would fail to parse instead.
    auto nested = [](std::size_t levels) {
        std::string text = "{\"objects\": [";
        for (std::size_t i = 0; i < levels; ++i)
            text += "{\"name\": \"n\", \"children\": [";
        text += "{\"name\": \"leaf\"}";
        for (std::size_t i = 0; i < levels; ++i)
            text += "]}";
        return text + "]}";
    };
    // The leaf is one level below the nested objects.
    EXPECT_EQ(build_error((write_scene("at_bound", nested(kMaxChildDepth - 1)), "at_bound")), "");
    // The first row is one level too deep and is named by its object path; the far deeper ones are
    // stopped earlier and named by their place in the JSON.
    const struct {
        std::size_t levels;
        const char* path;  // the object path, or where in the file past the file's own bound
    } cases[] = {
        {kMaxChildDepth, "\"n/n/n/n"},
        {10'000, "/objects/0/children/0/children/0"},
        {20'000, "/objects/0/children/0/children/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        // Each case overwrites the same file, since opening it for output empties it.
        const std::string file = write_scene("deep", nested(c.levels));
        const std::string error = build_error("deep");
        EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error.substr(0, 300);
        EXPECT_NE(error.find("deeper than"), std::string::npos) << error.substr(0, 300);
        EXPECT_NE(error.find(c.path), std::string::npos) << error.substr(0, 300);
        // Spelling out the whole path of 10,000 nested objects would take about 20,000 characters,
        // so the message has to cut it short.
        EXPECT_LT(error.size(), 1000u);
    }
}

TEST_F(BrokenDataTest, ABrokenSceneIsRefusedAndTheCurrentSceneStays) {
    // Made by hand and not from a scene, so it would be lost if a refused load cleared the engine
    // first.
    engine.create_object("stay").add_component<Recorder>("stay");
    log::write("before");
    EXPECT_FALSE(engine.load_scene("unknown_type"));
    EXPECT_TRUE(is_error(log::last_line())) << log::last_line();
    EXPECT_NE(log::last_line().find(file("scenes", "unknown_type.json")), std::string::npos)
        << log::last_line();
    EXPECT_FALSE(engine.load_scene("bad_json"));
    EXPECT_FALSE(engine.load_scene_now("missing_template"));
    // Gives a load wrongly left pending its chance to happen before the checks.
    engine.frame(kFrame);
    EXPECT_EQ(engine.scene_name(), "");
    EXPECT_NE(engine.find("stay"), nullptr);
    EXPECT_EQ(count_calls("stay:on_destroy"), 0);
    // This template contains itself; building it has to end in a refusal and not in endless
    // recursion.
    EXPECT_EQ(engine.instantiate("loop"), nullptr);
    EXPECT_TRUE(is_error(log::last_line())) << log::last_line();
}

}  // namespace
}  // namespace brimwell
