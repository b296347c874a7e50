// Clips played on real engine frames: play and stop, running on, once and looping clips,
// pausing, colours, root motion, and the faults a clip file can have.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"
#include "platform/render/animation.h"
#include "platform/render/animation_clip.h"
#include "platform/render/animation_register.h"
#include "platform/render/animation_system.h"
#include "platform/render/animator.h"
#include "platform/render/tinted.h"
#include "support/temp_folder.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;
// The step that frames() feeds to each engine frame. A clip's first frame shows time 0 and each
// later one adds a step, so n frames after play() leave the clip at (n - 1) / 60 s: 31 frames give
// 0.5 s. That is why many tests write frames(1 + n).
constexpr float kFrame = 1.0f / 60.0f;

// A coloured component, as sprite renderers and widgets are.
class Glow : public Component, public Tinted {
  public:
    Color color() const override { return color_; }
    void set_color(Color c) override { color_ = c; }

  private:
    // Starts as Color{}, which lets a test tell that a colour track has written to it by comparing
    // against that default.
    Color color_;
};

// Engines are handed this registry's address, so it is a function-local static: built on the first
// call, then shared by the tests and alive longer than any engine in them.
const Registry& registry() {
    static const Registry r = [] {
        Registry reg;
        register_animation_components(reg);
        reg.add<Glow>("Glow");
        return reg;
    }();
    return r;
}

// Opening the stream truncates, so a second write to the same path replaces the old text. The
// stream is a temporary that closes at the end of the statement, so the file is complete before
// the caller's next line reads it.
void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The data folder `dir` with the tests' clips; a folder of its own per test, so that each
// test's clips are read afresh.
fs::path with_clips(const fs::path& dir) {
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    write(dir / "animations" / "drop.json",  // y from 5 down to 0 over one second, once
          R"({"length": 1, "tracks": [{"path": "", "property": "position",
              "keys": [[0, 0, 5, 0], [1, 0, 0, 0]]}]})");
    write(dir / "animations" / "slide.json",  // x from 0 to 4 over one second, looping
          R"({"length": 1, "loop": true, "tracks": [{"path": "", "property": "position",
              "keys": [[0, 0, 0, 0], [1, 4, 0, 0]]}]})");
    write(dir / "animations" / "pop.json",  // a star: scale up, turn, and its glow fades in
          R"({"length": 0.5, "tracks": [
              {"path": "", "property": "scale", "keys": [[0, 0, 0, 1], [0.5, 1, 1, 1]]},
              {"path": "", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, 0, 0, 90]]},
              {"path": "shine/glow", "property": "color",
               "keys": [[0, 1, 1, 1, 0], [0.5, 1, 0.5, 0, 1]]}]})");
    return dir;
}

class AnimationTest : public ::testing::Test {
  protected:
    // Silences the echo only; the tests still read what was logged through log::last_line().
    void SetUp() override { log::set_echo(false); }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(kFrame);
    }
    // Makes a new root object carrying a player of type P and returns that player. The clip names
    // are stored as given, with no check here that their files exist; a bad name shows itself when
    // play() is called.
    template <class P = Animation>
    P& player_on(const std::string& name, std::vector<std::string> clips, bool autoplay = false) {
        GameObject& o = engine.create_object(name);
        auto& p = o.add_component<P>();
        p.clips = std::move(clips);
        // The branch is compiled only for Animation, so for an Animator the autoplay argument has
        // no effect. The flag is set after the component has joined an active object, so a test of
        // automatic play has to hide and show the object again.
        if constexpr (std::is_same_v<P, Animation>) p.play_automatically = autoplay;
        return p;
    }

    // Declaration order matters here: the path comes from the folder, and the engine is built on
    // the path after with_clips() has written the files. Destruction runs in reverse, so the
    // engine is gone before the folder object is.
    testing::TempFolder folder{"anim"};
    fs::path dir = with_clips(folder.path());
    Engine engine{EngineConfig{dir, &registry()}};
    // The engine takes ownership of the system; the reference stays usable because the engine
    // outlives it within the fixture.
    AnimationSystem& system = engine.add_system(std::make_unique<AnimationSystem>());
};

// The tolerance absorbs the rounding that builds up from summing steps of 1/60 s. Where a pose
// should be a key's own values, the tests compare with EXPECT_EQ instead.
void expect_near(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST_F(AnimationTest, PlayShowsTheFirstPoseThenMovesOnAndStopHoldsWhereItIs) {
    Animation& a = player_on("pipe", {"drop"});
    ASSERT_TRUE(a.play("drop"));
    EXPECT_TRUE(a.is_playing("drop"));
    EXPECT_FALSE(a.is_playing("slide"));
    frames(1);  // the first pose, in the frame the clip began
    expect_near(a.transform().local_position(), {0, 5, 0});
    // Thirty steps reach 0.5 s, halfway between the keys at y 5 and y 0, hence 2.5.
    frames(30);
    EXPECT_NEAR(a.time(), 0.5, 1e-5);
    expect_near(a.transform().local_position(), {0, 2.5f, 0});

    a.stop("slide");  // another clip's name stops nothing
    EXPECT_TRUE(a.is_playing("drop"));
    a.stop("drop");
    EXPECT_FALSE(a.is_playing());
    // Had the clip run on, these ten frames would have brought y down to about 1.67.
    frames(10);
    expect_near(a.transform().local_position(), {0, 2.5f, 0});
}

TEST_F(AnimationTest, PlayingAClipThatPlaysLetsItRunOnAndAnotherClipReplacesIt) {
    Animation& a = player_on("line", {"drop", "slide"});
    a.play("drop");
    frames(31);
    ASSERT_NEAR(a.time(), 0.5, 1e-5);
    // The moving line asks for its clip every frame; it must not start over.
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(a.play("drop"));
        frames(1);
    }
    // 0.5 s plus 12 steps of 1/60 s is 0.7 s. If play() restarted a clip that is already playing,
    // the time would still be at its beginning.
    EXPECT_NEAR(a.time(), 0.7, 1e-5);

    EXPECT_TRUE(a.play("slide"));
    EXPECT_FALSE(a.is_playing("drop"));
    EXPECT_TRUE(a.is_playing("slide"));
    // Read before any frame has run: the switch itself resets the time, and the 0.7 s of the
    // replaced clip is not carried over.
    EXPECT_EQ(a.time(), 0);
}

TEST_F(AnimationTest, AOnceClipEndsOnItsLastKeyAndStops) {
    Animation& a = player_on("pipe", {"drop"});
    a.play("drop");
    frames(60);  // the first pose, then 59 steps of 1/60 s
    EXPECT_TRUE(a.is_playing("drop"));
    // At 59/60 s, y is 5/60, about 0.08: close to the end but not there yet.
    EXPECT_GT(a.transform().local_position().y, 0);
    frames(1);
    EXPECT_FALSE(a.is_playing("drop"));
    // Compared exactly, because the ended clip must leave the last key's own values and not a
    // point interpolated just short of them.
    EXPECT_EQ(a.transform().local_position(), (Vec3{0, 0, 0}));
    // It holds there; a script may move it and the ended clip does not fight back.
    a.transform().set_local_position({3, 3, 0});
    frames(5);
    EXPECT_EQ(a.transform().local_position(), (Vec3{3, 3, 0}));
    // Playing it again after it ended starts it over.
    a.play("drop");
    frames(1);
    expect_near(a.transform().local_position(), {0, 5, 0});
}

TEST_F(AnimationTest, ALoopingClipWrapsAroundAndKeepsPlaying) {
    Animation& a = player_on("wheel", {"slide"});
    a.play("slide");
    frames(1 + 90);  // 1.5 s
    EXPECT_TRUE(a.is_playing("slide"));
    EXPECT_NEAR(a.time(), 0.5, 1e-4);
    // 1.5 s into a clip of 1 s wraps to 0.5 s, halfway from x 0 to x 4.
    expect_near(a.transform().local_position(), {2, 0, 0});
}

TEST_F(AnimationTest, TimeScaleZeroFreezesEveryClip) {
    Animation& a = player_on("pipe", {"drop"});
    a.play("drop");
    frames(31);
    const Vec3 before = a.transform().local_position();
    // The position alone could not show that the same pose had been written again; an unchanged
    // version shows that the transform was not written at all.
    const unsigned version = a.transform().version();
    engine.set_time_scale(0);
    frames(120);
    EXPECT_NEAR(a.time(), 0.5, 1e-5);
    EXPECT_EQ(a.transform().local_position(), before);
    EXPECT_EQ(a.transform().version(), version);  // nothing touched while paused
    engine.set_time_scale(1);
    // The remaining 0.5 s, counted from where the pause began, brings the clip to its end.
    frames(30);
    EXPECT_FALSE(a.is_playing());
}

TEST_F(AnimationTest, KeysReachScaleRotationAndTheColourOfADescendant) {
    Animation& a = player_on("1_anim", {"pop"});
    GameObject& shine = engine.create_object("shine", &a.game_object());
    GameObject& glow_object = engine.create_object("glow", &shine);
    Glow& glow = glow_object.add_component<Glow>();
    a.play("pop");
    frames(1 + 15);  // 0.25 s of 0.5
    // Halfway through, x and y have grown from 0 to 0.5, while z is 1 in both keys and so stays 1.
    expect_near(a.transform().local_scale(), {0.5f, 0.5f, 1});
    expect_near(a.transform().local_euler_angles(), {0, 0, 45});
    // Green runs from 1 to 0.5, so halfway it is 0.75; blue falls from 1 to 0 and alpha rises from
    // 0 to 1, so both stand at 0.5.
    EXPECT_NEAR(glow.color().g, 0.75f, 1e-4f);
    EXPECT_NEAR(glow.color().b, 0.5f, 1e-4f);
    EXPECT_NEAR(glow.color().a, 0.5f, 1e-4f);
    frames(15);
    EXPECT_EQ(glow.color(), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(a.transform().local_scale(), (Vec3{1, 1, 1}));
}

// The coloured component is found when the clip begins; one the object gains later is coloured
// from then on, and an object that goes away mid-clip is passed over.
TEST_F(AnimationTest, AColourTrackFindsAComponentAddedLaterAndSkipsAnObjectGone) {
    Animation& a = player_on("1_anim", {"pop"});
    GameObject& shine = engine.create_object("shine", &a.game_object());
    GameObject& glow_object = engine.create_object("glow", &shine);
    ASSERT_TRUE(a.play("pop"));
    // The object at the path exists but has no Tinted component yet. That is worth a log line, yet
    // play() still succeeds.
    EXPECT_NE(log::last_line().find("has nothing coloured"), std::string::npos);
    frames(1 + 15);
    Glow& glow = glow_object.add_component<Glow>();
    frames(1);
    EXPECT_NE(glow.color(), Color{});
    // The 17th frame is at 16/60 s of a 0.5 s fade, which makes alpha about 0.53. The late
    // component takes the clip's current colour and does not begin the fade anew.
    EXPECT_GT(glow.color().a, 0.5f);  // past the middle of the fade

    Animation& b = player_on("2_anim", {"pop"});
    // A second "shine" in the scene: the track's path is followed from the player's own object, so
    // b reaches its own descendants.
    GameObject& shine2 = engine.create_object("shine", &b.game_object());
    GameObject& glow2 = engine.create_object("glow", &shine2);
    glow2.add_component<Glow>();
    ASSERT_TRUE(b.play("pop"));
    frames(5);
    engine.destroy(glow2);
    // With the five frames before, this is 35/60 s, past the clip's 0.5 s, so the scale must have
    // reached its last key although the coloured object has gone.
    frames(1 + 30);  // the sweep frees it; the clip plays on to its end
    EXPECT_EQ(b.transform().local_scale(), (Vec3{1, 1, 1}));
}

TEST_F(AnimationTest, RootMotionMovesFromWhereTheObjectStandsAndOffSetsTheKeyedPosition) {
    Animator& on = player_on<Animator>("on", {"slide"});
    Animator& off = player_on<Animator>("off", {"slide"});
    off.apply_root_motion = false;
    for (Animator* p : {&on, &off}) {
        // Set before play(), so that root motion has a starting point away from the clip's own
        // first key.
        p->transform().set_local_position({10, 1, 0});
        p->play("slide");
    }
    frames(1);
    // At time 0 root motion has added nothing yet, so this player stays put, while the other jumps
    // to the keyed origin.
    expect_near(on.transform().local_position(), {10, 1, 0});
    expect_near(off.transform().local_position(), {0, 0, 0});
    frames(30);
    expect_near(on.transform().local_position(), {12, 1, 0});
    expect_near(off.transform().local_position(), {2, 0, 0});
    // Each loop of a root-motion clip carries on from where the last one ended.
    frames(120);
    // Two more seconds are two loops of 4 units each, taking x from 12 to 20. The player without
    // root motion is back at the clip's 0.5 s point, x 2.
    expect_near(on.transform().local_position(), {20, 1, 0});
    expect_near(off.transform().local_position(), {2, 0, 0});

    // Switched off while playing (as level set-up does), the clip's positions apply as keyed.
    on.apply_root_motion = false;
    frames(15);
    // The clip is now at 0.75 s, where the keyed x is 3. The distance gathered over the loops and
    // the starting y of 1 are both dropped.
    expect_near(on.transform().local_position(), {3, 0, 0});
}

TEST_F(AnimationTest, EnabledPlayersPlayTheirDefaultClipAndHidingStopsIt) {
    // A star hidden at set-up and shown by the won level pops in each time it is shown.
    Animation& star = player_on("2_anim", {}, /*autoplay=*/true);
    // The clips list is empty, so this also shows that the default clip need not be listed there
    // to play.
    star.clip = "pop";
    star.game_object().set_active(false);
    star.game_object().set_active(true);
    // No frame has run since the object was shown: enabling starts the clip at once.
    EXPECT_TRUE(star.is_playing("pop"));
    frames(1 + 15);
    star.game_object().set_active(false);
    EXPECT_FALSE(star.is_playing());
    star.game_object().set_active(true);
    // The 0.25 s played before hiding is not resumed.
    EXPECT_EQ(star.time(), 0);

    Animation& still = player_on("still", {"pop"}, /*autoplay=*/false);
    still.clip = "pop";
    still.game_object().set_active(false);
    still.game_object().set_active(true);
    EXPECT_FALSE(still.is_playing());

    // An Animator always plays its default clip when enabled.
    GameObject& pipe = engine.create_object("pipe");
    // Hidden before the component is added, so the default clip can be named before the Animator
    // is first enabled.
    pipe.set_active(false);
    auto& animator = pipe.add_component<Animator>();
    animator.clip = "drop";
    pipe.set_active(true);
    EXPECT_TRUE(animator.is_playing("drop"));
}

TEST_F(AnimationTest, APlayThatCannotHappenIsRefusedWithALogLine) {
    // "size" is not a property a track can have, so the file exists and is valid JSON but fails as
    // a clip.
    write(dir / "animations" / "broken.json",
          R"({"tracks": [{"property": "size", "keys": [[0, 1, 1, 1]]}]})");
    Animation& a = player_on("pipe", {"drop", "broken", "missing"});

    EXPECT_FALSE(a.play("slide"));  // exists, but is not one of this player's clips
    EXPECT_NE(log::last_line().find("\"slide\": not one of its clips"), std::string::npos);
    EXPECT_FALSE(a.play("broken"));
    EXPECT_NE(log::last_line().find("broken.json: track 0: property"), std::string::npos);
    EXPECT_FALSE(a.play("missing"));
    EXPECT_NE(log::last_line().find("missing.json: no such file"), std::string::npos);
    EXPECT_FALSE(a.is_playing());

    a.game_object().set_active(false);
    // "drop" is listed and its file is good, which leaves the inactive object as the only ground
    // for refusal.
    EXPECT_FALSE(a.play("drop"));
    EXPECT_NE(log::last_line().find("inactive"), std::string::npos);
}

TEST_F(AnimationTest, ATrackWhoseObjectIsMissingIsSkippedAndTheRestPlays) {
    Animation& a = player_on("1_anim", {"pop"});  // no "shine/glow" beneath it
    // Unlike a broken file, a missing target does not refuse the clip; only that track is dropped.
    ASSERT_TRUE(a.play("pop"));
    EXPECT_NE(log::last_line().find("no object at \"shine/glow\""), std::string::npos);
    frames(1 + 30);
    EXPECT_EQ(a.transform().local_scale(), (Vec3{1, 1, 1}));
}

TEST_F(AnimationTest, PlayersEnabledBeforeTheSystemWasAddedStillMove) {
    Engine late{EngineConfig{dir, &registry()}};
    GameObject& o = late.create_object("pipe");
    auto& a = o.add_component<Animation>();
    a.clips = {"drop"};
    // Played while this engine has no animation system, so the system must pick the player up when
    // it is added.
    a.play("drop");
    auto& sys = late.add_system(std::make_unique<AnimationSystem>());
    late.frame(kFrame);
    // The second frame is needed because the first shows time 0 without moving on.
    late.frame(kFrame);
    EXPECT_EQ(sys.enrolled(), 1u);
    EXPECT_GT(a.time(), 0);
    o.set_active(false);
    // Hiding the object takes its player off the system's list straight away, with no frame in
    // between.
    EXPECT_EQ(sys.enrolled(), 0u);
}

TEST_F(AnimationTest, DataNamingABrokenClipFailsTheScene) {
    write(dir / "scenes" / "good.json", R"({"objects": [{"name": "green_control",
        "components": [{"type": "Animation", "clips": ["slide"], "clip": "slide",
                        "play_automatically": false}]}]})");
    // "slide" has a file and "curve_9" has none, so one bad name in the list is enough to fail the
    // load.
    write(dir / "scenes" / "bad.json", R"({"objects": [{"name": "green_control",
        "components": [{"type": "Animation", "clips": ["slide", "curve_9"]}]}]})");
    ASSERT_TRUE(engine.load_scene_now("good"));
    auto* a = engine.find("green_control")->get_component<Animation>();
    ASSERT_NE(a, nullptr);
    // The default clip is set, but the flag read from the data keeps it from starting.
    EXPECT_FALSE(a->is_playing());
    EXPECT_FALSE(engine.load_scene_now("bad"));
    const std::string line = log::last_line();
    // The line must lead a reader from the object to the field and on to the file at fault.
    EXPECT_NE(line.find("green_control"), std::string::npos) << line;
    EXPECT_NE(line.find("Animation.clips: clip \"curve_9\""), std::string::npos) << line;
    EXPECT_NE(line.find("curve_9.json: no such file"), std::string::npos) << line;
}

// ---- Clip files ---------------------------------------------------------------------------

TEST(ClipFile, ReadsLengthLoopAndTracksWithTheirDefaults) {
    const Clip c = parse_clip("curve_1", R"({"tracks": [
        {"property": "rotation", "keys": [[0, 0, 0, 0], [0.25, 0, 0, 30], [0.75, 0, 0, 30]]},
        {"path": "a/b", "property": "color", "keys": [[0.5, 1, 0, 0, 1]]}]})",
                              "curve_1.json");
    EXPECT_EQ(c.name, "curve_1");
    EXPECT_FALSE(c.loop);
    // With no length given, it is the latest key of all the tracks: 0.75 from the first, not 0.5
    // from the second.
    EXPECT_EQ(c.length, 0.75f);  // the last key's time
    ASSERT_EQ(c.tracks.size(), 2u);
    EXPECT_EQ(c.tracks[0].path, "");
    EXPECT_EQ(c.tracks[1].property, ClipProperty::Color);
    // Held before the first key and after the last; linear in between.
    EXPECT_EQ(c.tracks[0].sample_vec3(-1).z, 0);
    // Halfway from the key at 0 to the one at 0.25, so half of 30 degrees.
    EXPECT_EQ(c.tracks[0].sample_vec3(0.125).z, 15);
    EXPECT_EQ(c.tracks[0].sample_vec3(0.5).z, 30);
    // Time 0 lies before this track's only key at 0.5, whose colour holds at any time.
    EXPECT_EQ(c.tracks[1].sample_color(0).r, 1);
}

TEST(ClipFile, TwoKeysAtOneTimeMakeAJump) {
    const Clip c = parse_clip("blink", R"({"tracks": [{"property": "scale",
        "keys": [[0, 1, 1, 1], [0.5, 1, 1, 1], [0.5, 2, 2, 2], [1, 2, 2, 2]]}]})",
                              "blink.json");
    EXPECT_EQ(c.tracks[0].sample_vec3(0.4999).x, 1);
    // Exactly at the shared time the later of the two keys counts; just before it the earlier one
    // still holds.
    EXPECT_EQ(c.tracks[0].sample_vec3(0.5).x, 2);
}

TEST(ClipFile, FaultsNameTheFileTheTrackAndTheKey) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Tracks, keys and values are counted from 0, and a key's time is its value 0: in [0, 1,
    // "big", 1] the faulty entry is value 2. The looping case gives no length and has its only key
    // at time 0, so its length comes out as 0 and there is nothing to wrap around.
    const Case cases[] = {
        {R"({"tracks": [)", "f.json: [json.exception.parse_error"},
        {R"([1, 2])", "f.json: a clip is a JSON object"},
        {R"({"tracks": [], "speed": 2})", "f.json: unknown key \"speed\""},
        {R"({"length": 1})", "f.json: tracks: expected a list"},
        {R"({"tracks": [{"property": "position", "keys": [[0, 1, 2, 3], [1, 1, 2]]}]})",
         "f.json: track 0, key 1: expected [time, x, y, z], got [1,1,2]"},
        {R"({"tracks": [{"property": "color", "keys": [[0, 1, 1, 1]]}]})",
         "f.json: track 0, key 0: expected [time, r, g, b, a]"},
        {R"({"tracks": [{"property": "scale", "keys": [[0, 1, 1, 1]]},
                        {"property": "scale", "keys": [[0.5, 1, 1, 1], [0.2, 1, 1, 1]]}]})",
         "f.json: track 1, key 1: time 0.2 comes before the key before it (0.5)"},
        {R"({"tracks": [{"property": "scale", "keys": [[-1, 1, 1, 1]]}]})",
         "f.json: track 0, key 0: time -1 is below 0"},
        {R"({"tracks": [{"property": "scale", "keys": [[0, 1, "big", 1]]}]})",
         "f.json: track 0, key 0: value 2: expected a number, got \"big\""},
        {R"({"tracks": [{"property": "size", "keys": [[0, 1, 1, 1]]}]})",
         "f.json: track 0: property: expected \"position\""},
        {R"({"tracks": [{"keys": [[0, 1, 1, 1]]}]})", "f.json: track 0: property is missing"},
        {R"({"tracks": [{"property": "scale", "keys": []}]})",
         "f.json: track 0: keys: expected a list of at least one key"},
        {R"({"tracks": [{"property": "scale", "target": "x", "keys": [[0, 1, 1, 1]]}]})",
         "f.json: track 0: unknown key \"target\""},
        {R"({"length": 0.5, "tracks": [{"property": "scale", "keys": [[0, 1, 1, 1], [1, 1, 1, 1]]}]})",
         "f.json: track 0, key 1: time 1 is past the clip's length 0.5"},
        {R"({"loop": true, "tracks": [{"property": "scale", "keys": [[0, 1, 1, 1]]}]})",
         "f.json: a looping clip needs a length above 0"},
        {R"({"loop": "yes", "tracks": []})", "f.json: loop: expected true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parse_clip("f", c.text, "f.json");
            // Reached only if parse_clip() accepted the text; without it, a fault that went
            // unnoticed would pass the test.
            ADD_FAILURE() << "no error";
        } catch (const ClipError& e) {
            // rfind() with position 0 can match only at the very start, so each expected text is a
            // prefix and the rest of the message is free to vary.
            EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
        }
    }
}

TEST(ClipLibrary, ReadsEachClipOnceAndRefusesNamesOutsideItsFolder) {
    const testing::TempFolder folder("cliplib");
    const fs::path& dir = folder.path();
    write(dir / "animations" / "a.json", R"({"tracks": []})");
    ClipLibrary& lib = ClipLibrary::of(dir);
    // Two spellings of one folder must give the same library, or a clip could be read once for
    // each spelling.
    EXPECT_EQ(&lib, &ClipLibrary::of(dir / "." / ""));  // one cache per folder
    const auto first = lib.load("a");
    // The file is spoiled on purpose: the next load() can succeed only if it does not read the
    // file again, and the one after clear() must fail because it does.
    write(dir / "animations" / "a.json", "not json");
    EXPECT_EQ(lib.load("a"), first);  // from the cache
    lib.clear();
    EXPECT_THROW(lib.load("a"), ClipError);
    EXPECT_THROW(lib.load("../animations/a"), ClipError);
    EXPECT_THROW(lib.load(""), ClipError);
}

}  // namespace
}  // namespace brimwell
