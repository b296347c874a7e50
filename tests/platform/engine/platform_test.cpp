// The platform calls scripts make: random numbers and opening addresses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_test_support.h"
#include "platform/engine/services.h"

namespace brimwell {
namespace {

// Builds engines from a chosen seed and optional services, and checks the platform calls on them
// without loading a scene. Engines with equal and different seeds are drawn from side by side to
// compare their random numbers. A headless services object records what the engine passes on, so
// that a refused address shows both in the log and by its absence from the record. The last test
// looks systems up by type, before and after they are added.
EngineConfig config(std::uint32_t seed, Services* services = nullptr) {
    return EngineConfig{testing::fixtures("engine"), &testing::registry(), seed, services};
}

TEST(Platform, RandomRangeStaysInTheClosedRangeAndRepeatsForASeed) {
    Engine a{config(7)}, b{config(7)}, c{config(8)};
    // Both start beyond the opposite end of the range, so the first draw replaces them.
    float lowest = 10, highest = -10;
    int differ = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = a.random_range(-2, 3);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        // Engines a and b must be drawn from equally often, once in each pass; an extra draw from
        // one would put the two sequences out of step.
        ASSERT_EQ(v, b.random_range(-2, 3)) << "draw " << i;
        if (v != c.random_range(-2, 3)) ++differ;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Leaves room for up to 999 chance matches among the 20000 draws.
    EXPECT_GT(differ, 19000);
    EXPECT_LT(lowest, -1.99f);  // the whole range is used
    EXPECT_GT(highest, 2.99f);
    EXPECT_EQ(a.random_range(5, 5), 5.0f);
    for (int i = 0; i < 1000; ++i) {
        // Bounds given the wrong way round still yield values between the smaller and the larger.
        const float v = a.random_range(3, -1);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 3.0f);
    }
}

TEST(Platform, OpenUrlOpensHttpAndHttpsAddressesOnly) {
    log::set_echo(false);
    HeadlessServices services;
    Engine engine{config(0, &services)};
    const std::vector<std::string> opened = {
        "http://example.com",
        "https://example.com/rate?id=1104&x=%20",
        "HTTPS://EXAMPLE.COM/",
    };
    for (const auto& url : opened)
        EXPECT_TRUE(engine.open_url(url)) << url;
    // The addresses arrive unchanged and in order: capitals stay capitals and the query is kept.
    EXPECT_EQ(services.opened, opened);

    const std::vector<std::string> refused = {
        "file:///etc/passwd",         "javascript:alert(1)",
        "ftp://example.com/file",     "https://example.com/a b",
        "https://example.com/\nrm",   " https://example.com",
        "mailto:support@example.com", "http://",
        "https:example.com",          "",
    };
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        // Puts a line without "Error" last, so that an error left by the previous address cannot
        // satisfy the check.
        log::write("before");
        EXPECT_FALSE(engine.open_url(url));
        EXPECT_EQ(log::last_line().rfind("Error", 0), 0u) << log::last_line();
    }
    EXPECT_EQ(services.opened, opened);

    engine.keep_screen_awake(true);
    EXPECT_TRUE(services.screen_awake);
    engine.keep_screen_awake(false);
    EXPECT_FALSE(services.screen_awake);
}

// A system with a second base ahead of EngineSystem, so that a pointer kept without its
// adjustment would not be the system.
struct Labelled {
    virtual ~Labelled() = default;
    int label = 7;
};
struct LateSystem : Labelled, EngineSystem {};

TEST(Platform, ASystemIsFoundByTypeAlsoWhenAddedAfterALookupFoundNone) {
    Engine e{config(1)};
    EXPECT_EQ(e.system<LateSystem>(), nullptr);
    EXPECT_EQ(e.system<testing::CountingSystem>(), nullptr);
    auto& counting = e.add_system(std::make_unique<testing::CountingSystem>());
    EXPECT_EQ(e.system<testing::CountingSystem>(), &counting);
    EXPECT_EQ(e.system<LateSystem>(), nullptr);
    LateSystem late;
    e.attach_system(late);
    ASSERT_EQ(e.system<LateSystem>(), &late);
    // Reads a member of the first base through the found pointer, which gives 7 only if the
    // pointer was adjusted back from EngineSystem to the whole object.
    EXPECT_EQ(e.system<LateSystem>()->label, 7);
    EXPECT_EQ(e.system<EngineSystem>(), &counting) << "the first system of the type";
    EXPECT_EQ(e.system<testing::CountingSystem>(), &counting);
}

}  // namespace
}  // namespace brimwell
