// The sugar emitter's grains and the cups that count them: a grain's start and life, and a
// cup's count, colour test and counting out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/cup.h"
#include "level/sugar_emitter.h"
#include "level_test_support.h"
#include "platform/audio/audio.h"
#include "platform/render/renderers.h"

namespace brimwell::testing {
namespace {

constexpr Color kRed{0.9f, 0.34f, 0.31f, 1};

class GrainTest : public LevelTest {
  protected:
    GrainTest() { world.set_gravity({0, 0}); }
};

TEST_F(GrainTest, AGrainStartsWhiteUnderFullGravity) {
    // The template's body has no gravity; a grain made from it has all of it.
    GameObject& g = grain("dp_weightless", {0, 0});
    EXPECT_EQ(body(g).gravity_scale(), 1);
    const Color c = g.get_component<edit_dynamic_particle>()->getColor();
    EXPECT_EQ(c.r, 1);
    EXPECT_EQ(c.g, 1);
    EXPECT_EQ(c.b, 1);
    EXPECT_EQ(c.a, 1);
}

TEST_F(GrainTest, AGrainThatLiesStillVanishesTwentySecondsAfterItStarts) {
    GameObject& g = grain("dp", {0, 0});
    EXPECT_EQ(g.get_component<edit_dynamic_particle>()->m_dead, 20);
    Handle<GameObject> h = g.handle();
    frames(1);  // its start
    const double started = engine.clock().time;
    while (engine.clock().time < started + 19.95)
        frames(1);
    EXPECT_TRUE(h);
    frames(4);
    EXPECT_FALSE(h);
}

TEST_F(GrainTest, AGrainTouchingABoundaryVanishesAtOnce) {
    GameObject& floor = engine.create_object("floor");
    floor.set_tag("boundry");
    floor.transform().set_position({0, -2, 0});
    floor.add_component<BoxCollider2D>().set_size({10, 1});
    GameObject& wall = engine.create_object("wall");
    wall.transform().set_position({20, -2, 0});
    wall.add_component<BoxCollider2D>().set_size({10, 1});
    GameObject& lost = grain("dp", {0, 0});
    GameObject& kept = grain("dp", {20, 0});
    Handle<GameObject> l = lost.handle(), k = kept.handle();
    body(lost).set_velocity({0, -20});
    body(kept).set_velocity({0, -20});
    for (int i = 0; i < 30 && l; ++i)
        frames(1);
    EXPECT_FALSE(l);
    // An untagged solid only stops a grain.
    frames(30);
    EXPECT_TRUE(k);
}

TEST_F(GrainTest, ScaleDownShrinksAGrainOverItsLifeTimeAndEndsIt) {
    GameObject& g = grain("dp", {0, 0});
    auto& p = *g.get_component<edit_dynamic_particle>();
    EXPECT_EQ(p.particleLifeTime, 3);
    EXPECT_EQ(p.startTime, 0);
    frames(60);
    p.SetLifeTime(4);
    EXPECT_EQ(p.particleLifeTime, 4);
    p.ScaleDown();
    const float t = 1 - static_cast<float>(engine.clock().time) / 4;
    EXPECT_FLOAT_EQ(t, 0.75f);
    EXPECT_EQ(g.transform().local_scale(), (Vec3{t, t, 0}));
    // At the end of its span the grain goes.
    Handle<GameObject> h = g.handle();
    p.SetLifeTime(1);
    p.ScaleDown();
    frames(1);
    EXPECT_FALSE(h);
}

TEST_F(GrainTest, MovementAnimationStretchesThePictureAlongTheSpeed) {
    GameObject& g = grain("dp", {0, 0});
    GameObject& picture = engine.create_object("picture", &g);
    auto& p = *g.get_component<edit_dynamic_particle>();
    p.current_image = picture.handle();
    body(g).set_velocity({-15, 6});
    p.MovementAnimation();
    const Vec3 s = picture.transform().local_scale();
    EXPECT_FLOAT_EQ(s.x, 1.5f);
    EXPECT_FLOAT_EQ(s.y, 1);
    EXPECT_FLOAT_EQ(s.z, 1.2f);
}

class CupTest : public LevelTest {
  protected:
    CupTest() { world.set_gravity({0, 0}); }

    // A cup in its holder, which the cup places itself at (-0.5, 2) within; its trigger area
    // is centred at (-0.5, -6).
    Cup& cup(std::int32_t need, Color color = {1, 1, 1, 1}) {
        GameObject& holder = engine.create_object("cup_holder");
        holder.transform().set_position({0, -8, 0});
        GameObject& o = engine.create_object("cup", &holder);
        auto& area = o.add_component<BoxCollider2D>();
        area.set_size({6, 2});
        area.set_trigger(true);
        GameObject& label = engine.create_object("count", &o);
        text = &label.add_component<TextMesh>();
        Cup& c = o.add_component<Cup>();
        c.m_text = label.get_handle<TextMesh>();
        c.m_need = need;
        c.m_color = color;
        return c;
    }
    // Drops a grain of `color` straight into the cup's area; the frames after it have seen
    // its entry.
    Handle<GameObject> drop(Color color = {1, 1, 1, 1}) {
        // The handle is taken before the frames run: the cup may destroy the grain in them,
        // and the object itself must not be touched after that.
        GameObject& g = grain("dp", {-0.5f, -6});
        g.get_component<edit_dynamic_particle>()->m_color = color;
        Handle<GameObject> h = g.handle();
        frames(2);
        return h;
    }

    TextMesh* text = nullptr;
};

TEST_F(CupTest, ACupOfThreeCountsDownAndCountsItselfOutAtTheThird) {
    Cup& c = cup(3);
    frames(1);
    EXPECT_EQ(c.transform().local_position().x, -0.5f);
    EXPECT_EQ(c.transform().local_position().y, 2);
    EXPECT_EQ(cup_manager::cupCount, 1);
    std::vector<std::string> shown{text->text};
    for (int i = 0; i < 3; ++i) {
        Handle<GameObject> g = drop();
        EXPECT_FALSE(g) << "grain " << i + 1 << " was not swallowed";
        shown.push_back(text->text);
        EXPECT_EQ(cup_manager::cupCount, i < 2 ? 1 : 0) << "after grain " << i + 1;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_TRUE(c.m_complete);
    // A full cup ignores what falls in: the grain stays, nothing counts again.
    Handle<GameObject> extra = drop();
    EXPECT_TRUE(extra);
    EXPECT_EQ(c.m_need, 0);
    EXPECT_EQ(text->text, "0");
    EXPECT_EQ(cup_manager::cupCount, 0);
}

TEST_F(CupTest, ACupTicksForEachGrainItSwallowsAndChimesOnceWhenFull) {
    SoundLog sounds;
    audio::install(&sounds);
    Cup& c = cup(3);
    frames(1);
    for (int i = 0; i < 3; ++i)
        drop();
    EXPECT_EQ(sounds.played, (std::vector<Sound>{Sound::Tick, Sound::Tick, Sound::Chime}));
    drop();  // a full cup takes nothing, and says nothing
    drop({1, 0, 0, 1});
    EXPECT_EQ(sounds.played.size(), 3u);
    EXPECT_TRUE(c.m_complete);
    audio::install(nullptr);
}

TEST_F(CupTest, OnlyGrainsOfTheCupsColourCount) {
    struct Case {
        const char* name;
        Color cup, grain;
        bool counted;
    };
    const Case cases[] = {
        {"white grain, red cup", kRed, {1, 1, 1, 1}, false},
        {"red grain, white cup", {1, 1, 1, 1}, kRed, false},
        {"red grain, red cup", kRed, kRed, true},
        {"a shade off", kRed, {kRed.r + 1e-4f, kRed.g, kRed.b, 1}, false},
        {"within the tolerance", kRed, {kRed.r + 1e-6f, kRed.g, kRed.b, 1}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cup_manager::cupCount = 0;
        Cup& c = cup(2, k.cup);
        frames(1);
        Handle<GameObject> g = drop(k.grain);
        EXPECT_EQ(!g, k.counted);
        EXPECT_EQ(c.m_need, k.counted ? 1 : 2);
        EXPECT_EQ(text->text, k.counted ? "1" : "2");
        EXPECT_EQ(cup_manager::cupCount, 1);
        c.game_object().parent()->set_active(false);
        if (g) engine.destroy(*g.get());
        frames(1);
    }
}

TEST_F(CupTest, ACupPlacedWithNoNeedIsCountedOutByTheFirstMatchingGrain) {
    for (std::int32_t need : {0, -2}) {
        SCOPED_TRACE(need);
        cup_manager::cupCount = 0;
        Cup& c = cup(need);
        frames(1);
        EXPECT_EQ(cup_manager::cupCount, 1);
        EXPECT_EQ(text->text, std::to_string(need));
        Handle<GameObject> g = drop();
        EXPECT_FALSE(g);
        EXPECT_EQ(c.m_need, 0);
        EXPECT_EQ(text->text, "0");
        EXPECT_EQ(cup_manager::cupCount, 0);
        c.game_object().parent()->set_active(false);
    }
}

}  // namespace
}  // namespace brimwell::testing
