// Class-wide values and operations by name.
#include "platform/engine/registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeindex>

#include "engine_test_support.h"

namespace brimwell {
namespace {

using testing::EngineTest;
using testing::Ops;

// Process-wide storage, so what one test writes here outlives that test's registry. The initial
// values are what the tests expect to read first and to get back after a reset.
struct Statics {
    static inline std::int32_t count = 3;
    static inline float speed = 1.5f;
    static inline bool on = true;
    static inline std::string title = "start";
};

// Each test gets its own Registry but shares Statics with the others. SetUp therefore counts on
// Statics holding its initial values when the four names are registered, and TearDown keeps that
// true for the next test.
class RegistryValues : public ::testing::Test {
  protected:
    void SetUp() override {
        registry.value("t.count", &Statics::count);
        registry.value("t.speed", &Statics::speed);
        registry.value("t.on", &Statics::on);
        registry.value("t.title", &Statics::title);
    }
    // Without this, a count left at 5 by one test would be the value the next test's registry
    // starts from, and the checks for 3 would depend on the order the tests run in.
    void TearDown() override { registry.reset_values(); }

    // Throws on an unknown name because ASSERT macros need a function returning void. GoogleTest
    // reports the exception as a failure of that test alone, where a null dereference could end
    // the whole run.
    const ValueInfo& value(const char* name) {
        const ValueInfo* v = registry.find_value(name);
        if (v == nullptr) throw std::logic_error(std::string("no value ") + name);
        return *v;
    }
    Registry registry;
};

TEST_F(RegistryValues, ValuesSetFromTextReadBackAndResetToTheirFirstValues) {
    EXPECT_EQ(registry.find_value("t.nothing"), nullptr);
    EXPECT_EQ(value("t.count").get(), "3");
    EXPECT_EQ(value("t.speed").get(), "1.5");
    EXPECT_EQ(value("t.on").get(), "true");
    EXPECT_EQ(value("t.title").get(), "start");

    EXPECT_TRUE(value("t.count").set("-42"));
    EXPECT_EQ(Statics::count, -42);
    // A leading plus is accepted but not kept: the text read back is made from the stored number,
    // so "+7" comes back as "7".
    EXPECT_TRUE(value("t.count").set("+7"));
    EXPECT_EQ(value("t.count").get(), "7");
    EXPECT_TRUE(value("t.speed").set("0.1"));
    EXPECT_EQ(Statics::speed, 0.1f);
    // The text is the short form that names the float, not its longer exact decimal expansion.
    // Exponents go in but small values come out plain: "-2e-3" reads back as "-0.002".
    EXPECT_EQ(value("t.speed").get(), "0.1");
    EXPECT_TRUE(value("t.speed").set("-2e-3"));
    EXPECT_EQ(value("t.speed").get(), "-0.002");
    EXPECT_TRUE(value("t.on").set("false"));
    EXPECT_FALSE(Statics::on);
    // A boolean also takes "1" and "0", yet reads back as a word.
    EXPECT_TRUE(value("t.on").set("1"));
    EXPECT_TRUE(Statics::on);
    EXPECT_TRUE(value("t.on").set("0"));
    EXPECT_EQ(value("t.on").get(), "false");
    EXPECT_TRUE(value("t.title").set("two words"));
    EXPECT_EQ(Statics::title, "two words");
    // Empty text is a valid string, though the same text is refused for a number in the next test.
    EXPECT_TRUE(value("t.title").set(""));
    EXPECT_EQ(Statics::title, "");

    Statics::count = 99;  // the game changes them directly too
    registry.reset_values();
    EXPECT_EQ(Statics::count, 3);
    EXPECT_EQ(Statics::speed, 1.5f);
    EXPECT_TRUE(Statics::on);
    EXPECT_EQ(Statics::title, "start");
}

TEST_F(RegistryValues, TextThatDoesNotFitIsRefusedAndTheValueStaysAsItWas) {
    // Each value is moved off its first one (5 rather than 3, 0.5 rather than 1.5, false rather
    // than true), so a refusal that reset the value instead of leaving it alone would show.
    ASSERT_TRUE(value("t.count").set("5"));
    ASSERT_TRUE(value("t.speed").set("0.5"));
    ASSERT_TRUE(value("t.on").set("false"));
    // The whole text must form the value: no spaces around it, no trailing letters, no hex prefix,
    // no double sign. Range counts too: 99999999999 is above the int32 limit of 2147483647, and
    // 1e99 is above the float limit of about 3.4e38.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"t.count", "12abc"},       {"t.count", "abc"},  {"t.count", ""},
        {"t.count", "1.5"},         {"t.count", " 4"},   {"t.count", "4 "},
        {"t.count", "99999999999"}, {"t.count", "0x10"}, {"t.count", "+-5"},
        {"t.speed", "fast"},        {"t.speed", "2.5x"}, {"t.speed", ""},
        {"t.speed", "1e99"},        {"t.on", "yes"},     {"t.on", "2"},
        {"t.on", "truex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = \"" + c.text + "\"");
        const std::string before = value(c.name).get();
        EXPECT_FALSE(value(c.name).set(c.text));
        EXPECT_EQ(value(c.name).get(), before);
    }
    EXPECT_EQ(Statics::count, 5);
    EXPECT_EQ(Statics::speed, 0.5f);
}

TEST(Registry, TypesAreFoundByNameAndByClass) {
    const Registry& r = testing::registry();
    ASSERT_NE(r.find("Ops"), nullptr);
    EXPECT_EQ(r.find(std::type_index(typeid(Ops))), r.find("Ops"));
    EXPECT_EQ(r.find("ops"), nullptr);
    // The list is exact and sorted, so a type added to the shared test registry has to be added
    // here as well.
    EXPECT_EQ(r.type_names(), (std::vector<std::string>{"Fields", "Ops", "Recorder"}));
    EXPECT_TRUE(r.find("Ops")->operation("press")->takes_object);
    EXPECT_FALSE(r.find("Ops")->operation("reset")->takes_object);
    EXPECT_EQ(r.find("Ops")->operation("nothing"), nullptr);
    EXPECT_THROW(testing::make_registry().add<Ops>("Ops"), std::logic_error);
}

struct NoHooks : Component {};
struct OwnUpdate : Component {
  protected:
    void update() override {}
};
// Declares no hook itself, so looking only at a type's own members would miss the update it gets
// from OwnUpdate.
struct InheritsUpdate : OwnUpdate {};
struct OwnGui : Component {
  public:
    void on_gui() override {}
};
struct OwnTrigger : Component {
  protected:
    void on_trigger_enter(GameObject&) override {}
};
struct OwnCollision : Component {
  protected:
    void on_collision_enter(const Collision&) override {}
};
struct InheritsCollision : OwnCollision {};

// The frame's passes and the contact calls leave out a type's components from the start when
// the type keeps the base's hook; a hook of its own, or one it inherits, keeps them in.
TEST(Registry, KnowsWhichTypesHaveAnUpdateAGuiPassOrContactCallsOfTheirOwn) {
    // A registry of its own keeps these types out of the shared one, whose names are checked
    // exactly above.
    Registry r;
    r.add<NoHooks>("NoHooks");
    r.add<OwnUpdate>("OwnUpdate");
    r.add<InheritsUpdate>("InheritsUpdate");
    r.add<OwnGui>("OwnGui");
    r.add<OwnTrigger>("OwnTrigger");
    r.add<OwnCollision>("OwnCollision");
    r.add<InheritsCollision>("InheritsCollision");
    const struct {
        const char* type;
        bool update, gui, trigger, collision;
    } cases[] = {{"NoHooks", false, false, false, false},
                 {"OwnUpdate", true, false, false, false},
                 {"InheritsUpdate", true, false, false, false},
                 {"OwnGui", false, true, false, false},
                 {"OwnTrigger", false, false, true, false},
                 {"OwnCollision", false, false, false, true},
                 {"InheritsCollision", false, false, false, true}};
    // All four flags are compared in each row, so a hook that switched on a neighbouring flag
    // would fail too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_NE(r.find(c.type), nullptr);
        EXPECT_EQ(r.find(c.type)->has_update, c.update);
        EXPECT_EQ(r.find(c.type)->has_gui, c.gui);
        EXPECT_EQ(r.find(c.type)->has_trigger_enter, c.trigger);
        EXPECT_EQ(r.find(c.type)->has_collision_enter, c.collision);
    }
}

class OperationsTest : public EngineTest {
  protected:
    // Searching backwards from position 0 can match only at the start of the line.
    static bool is_error(const std::string& line) { return line.rfind("Error", 0) == 0; }
};

TEST_F(OperationsTest, OperationsAreCalledByNameWithAndWithoutTheObject) {
    // Created first and left inactive, so a lookup that ignored activity would pick this script
    // and the counts below would show it.
    GameObject& hidden = engine.create_object("hidden");
    hidden.set_active(false);
    Ops& hidden_ops = hidden.add_component<Ops>();
    Ops& ops = engine.create_object("panel").add_component<Ops>();
    Ops& second = engine.create_object("other").add_component<Ops>();
    GameObject& button = engine.create_object("replay");
    EXPECT_EQ(ops.type_name(), "Ops");

    // The first active script of the type.
    EXPECT_TRUE(engine.call_operation("Ops", "reset", nullptr));
    EXPECT_EQ(ops.resets, 1);
    EXPECT_EQ(hidden_ops.resets + second.resets, 0);
    EXPECT_TRUE(engine.call_operation("Ops", "press", &button));
    EXPECT_EQ(ops.pressed, std::vector<std::string>{"replay"});
    // Or the one given.
    EXPECT_TRUE(engine.call_operation("Ops", "press", &button, &second));
    EXPECT_EQ(second.pressed, std::vector<std::string>{"replay"});

    // What the operation throws is logged, not thrown.
    log::write("before");
    // The operation gets no object here. The "before" line just written proves that the error
    // comes from this call and not from an earlier one.
    engine.call_operation("Ops", "press", nullptr);
    EXPECT_TRUE(is_error(log::last_line())) << log::last_line();
    EXPECT_EQ(ops.pressed.size(), 1u);
    log::write("before");
    EXPECT_NO_THROW(engine.call_operation("Ops", "fail", nullptr));
    EXPECT_TRUE(is_error(log::last_line())) << log::last_line();
    EXPECT_NE(log::last_line().find("ops failed"), std::string::npos);

    // An unknown type, an unknown operation on a known type, and an operation name from Ops tried
    // on another type: each returns false and logs an error.
    const struct {
        const char* type;
        const char* op;
    } missing[] = {{"Nope", "reset"}, {"Ops", "nope"}, {"Recorder", "reset"}};
    for (const auto& m : missing) {
        SCOPED_TRACE(std::string(m.type) + "." + m.op);
        log::write("before");
        EXPECT_FALSE(engine.call_operation(m.type, m.op, &button));
        EXPECT_TRUE(is_error(log::last_line())) << log::last_line();
    }

    // No active script of the type.
    ops.game_object().set_active(false);
    // The scripts are out in different ways: two sit on inactive objects, and this one is disabled
    // on an object still active. Either is enough to be passed over.
    second.set_enabled(false);
    log::write("before");
    EXPECT_FALSE(engine.call_operation("Ops", "reset", nullptr));
    EXPECT_TRUE(is_error(log::last_line())) << log::last_line();
    // The single reset is the one from the first call of this test.
    EXPECT_EQ(ops.resets + second.resets + hidden_ops.resets, 1);
}

}  // namespace
}  // namespace brimwell
