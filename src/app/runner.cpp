/*
 * Plays a scenario text against a live App, one command a line, and turns the outcome into an exit
 * code. run_scenario reads the lines and hands them to one Runner, which finds the command in
 * kCommands, checks its word count and calls the handler. Handlers run engine frames, feed the
 * pointer, change values, or read state as text through value_of and judge it with compare. They
 * report trouble by throwing: Failure for an expectation that did not hold, ScriptError for a line
 * that cannot be carried out. The first throw ends the run, and choices such as the ad network
 * last from line to line.
 */
#include "app/runner.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <vector>

#include "app/app.h"
#include "app/game.h"
#include "app/scenario_line.h"
#include "level/sugar_emitter.h"
#include "level/sugar_maker.h"
#include "platform/adsdk/house_ads.h"
#include "platform/adsdk/scripted_ads.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_data.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/net/reachability.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderers.h"
#include "platform/render/ui_root_name.h"
#include "platform/store/pref_store.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_box.h"
#include "progress/array_prefs.h"

namespace brimwell {
namespace {

// Every frame gets this fixed step, whatever the machine's speed, so a scenario's frame counts
// mean the same everywhere.
constexpr float kFrameTime = 1.0f / 60.0f;
// The wait of an `until` without max: 36000 frames of 1/60 second, or 600 seconds at normal speed.
constexpr int kDefaultUntilFrames = 36000;

// Bounds of the numbers a scenario gives, checked before they are used: far above what a test
// needs, low enough that no count overflows and no list takes the memory.
constexpr long kMaxFrames = 10'000'000;  // frames N, until ... max N: 46 hours of play
// About 166666.67; the message in seconds() cuts it to 166666.
constexpr double kMaxSeconds = kMaxFrames / 60.0;
constexpr long kMaxListLength = 1'000'000;  // pref-ints LENGTH
// The largest signed 32-bit number, so it fits a long even where long has only 32 bits.
constexpr long kMaxIndex = 2'147'483'647;   // pref-entry INDEX, pref-ints INDEX
constexpr double kMaxCoordinate = 1e6;      // press, move, stroke: world units

using scenario::Line;
using scenario::to_number;

// A scenario error: bad command, bad argument, missing object. Exit 2.
struct ScriptError {
    std::string message;
};
// An expectation that did not hold. Exit 1.
struct Failure {
    std::string message;
};

// The words of `s` (split at white space) as numbers; none when a word is not one or there are
// no words. An `until` checks its value this way every frame, so no stream is made for it.
std::optional<std::vector<double>> to_numbers(std::string_view s) {
    // isspace is undefined for a negative char, which bytes outside ASCII can be, hence the cast.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::vector<double> out;
    std::size_t at = 0;
    for (;;) {
        while (at < s.size() && space(s[at]))
            ++at;
        if (at == s.size()) break;
        std::size_t end = at;
        while (end < s.size() && !space(s[end]))
            ++end;
        const auto v = to_number(s.substr(at, end - at));
        // One word that is no number makes the whole a text: "1 2.5 3" gives three numbers, "3
        // cups" gives none.
        if (!v) return std::nullopt;
        out.push_back(*v);
        at = end;
    }
    // Without this, two blank texts would count as equal empty lists and never reach the text
    // comparison.
    if (out.empty()) return std::nullopt;
    return out;
}

bool is_op(const std::string& w) {
    return w == "==" || w == "!=" || w == "<" || w == "<=" || w == ">" || w == ">=";
}

// The tolerance is 1e-5 up to magnitude 1 and grows with the larger value above it: 1000 and
// 1000.009 match, as the limit there is about 0.01, while 0 and 0.00002 do not. A NaN on either
// side matches nothing.
bool close_enough(double a, double b) {
    return std::fabs(a - b) <= 1e-5 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// The VALUE of a line that compares, read as numbers once (an `until` compares every frame).
struct Wanted {
    // Reads the member text, as the parameter has been moved from by then. Members are initialised
    // in the order they are declared, so text must stay ahead of numbers.
    explicit Wanted(std::string value) : text(std::move(value)), numbers(to_numbers(text)) {}
    std::string text;
    std::optional<std::vector<double>> numbers;
};

// Compares `got` with `wanted` by OP: numerically when both are numbers (or lists of numbers
// of one length, for positions and colours), else as texts.
bool compare(const std::string& got, const std::string& op, const Wanted& wanted) {
    const std::string& want = wanted.text;
    const auto g = to_numbers(got);
    const auto& w = wanted.numbers;
    // Lists of different lengths go on to the text comparison: "1 2" == "1 2 3" is simply false,
    // and < on them throws.
    if (g && w && g->size() == w->size()) {
        if (g->size() == 1) {
            const double a = g->front(), b = w->front();
            if (op == "==") return close_enough(a, b);
            if (op == "!=") return !close_enough(a, b);
            if (op == "<") return a < b;
            // <= and >= take near equality as well, while < and > are exact: for 1.000001 against
            // 1, both <= and > hold.
            if (op == "<=") return a <= b || close_enough(a, b);
            if (op == ">") return a > b;
            if (op == ">=") return a >= b || close_enough(a, b);
        }
        // Elements are compared in pairs with the same tolerance, so "0 1.000001 0" equals "0 1
        // 0". One pair that differs is enough for !=.
        bool same = true;
        for (std::size_t i = 0; i < g->size(); ++i)
            same = same && close_enough((*g)[i], (*w)[i]);
        if (op == "==") return same;
        if (op == "!=") return !same;
        throw ScriptError{"only == and != compare lists of numbers"};
    }
    if (op == "==") return got == want;
    if (op == "!=") return got != want;
    throw ScriptError{"\"" + got + "\" is not a number; only == and != compare texts"};
}

// Declared ahead because Command holds pointers to its member functions; the table itself has to
// follow the class.
class Runner;

// One scenario command: its name, the arguments it takes as the usage list shows them, the
// fewest words its line may have (the command included; 1 when the handler checks its own
// arguments), and what it does.
struct Command {
    std::string_view name;
    std::string_view args;
    std::size_t words;
    void (Runner::*run)(const Line&);
};

// Holds what lasts from one line to the next. The app and the output are references and must
// outlive it. The handlers are public so that kCommands can name them, and they index the line
// freely up to the word count that run_line has checked; a handler that reads further tests the
// size itself.
class Runner {
  public:
    Runner(App& app, std::ostream& out) : app_(app), out_(out) {}

    void run_line(const std::string& raw);

    void start(const Line& line) {
        // SCENE may be left out, so the table asks for the command word alone. The reason for a
        // failure is the log's last line, so nothing may log between the call and the message.
        if (!app_.start(line.rest(1))) throw ScriptError{"cannot start: " + log::last_line()};
    }

    void load(const Line& line) {
        if (!engine().load_scene_now(line.rest(1))) {
            throw ScriptError{"cannot load scene \"" + line.rest(1) + "\": " + log::last_line()};
        }
    }

    // VALUE is the rest of the line, so it may be several words.
    void set(const Line& line) { set_value(line[1], line.rest(2)); }

    void pref_int(const Line& line) {
        const auto v = to_number(line[2]);
        // A double holds every 32-bit integer exactly, so these tests are exact. They must come
        // before the cast, which is undefined for a value out of range: 3.5 and 2147483648 are
        // refused, -2147483648 is taken.
        if (!v || *v != std::floor(*v) || *v < -2147483648.0 || *v > 2147483647.0) {
            throw ScriptError{"pref-int needs a 32-bit integer, got " + line[2]};
        }
        prefs::set_int(line[1], static_cast<std::int32_t>(*v));
    }

    // An int-array preference of LENGTH zeros with a 1 at each INDEX, as the unlock lists hold
    // them.
    void pref_ints(const Line& line) {
        // The length is checked before the list is made. For example, `pref-ints KEY 5 0 2` stores
        // 1 0 1 0 0.
        std::vector<std::int32_t> list(static_cast<std::size_t>(count(line[2], kMaxListLength)), 0);
        // No index leaves the list all zeros, and an index given twice changes nothing more.
        for (std::size_t i = 3; i < line.size(); ++i) {
            const long at = count(line[i], kMaxIndex);
            // With LENGTH 5 the last index is 4. A bad index leaves the stored preference as it
            // was, since the list is written only after the loop.
            if (at >= static_cast<long>(list.size()))
                throw ScriptError{"pref-ints: index " + line[i] + " is past the list's end"};
            list[static_cast<std::size_t>(at)] = 1;
        }
        ArrayPrefs::set_int_array(line[1], list);
    }

    void pref_text(const Line& line) { prefs::set_text(line[1], line.rest(2)); }

    void frames(const Line& line) {
        // The loop does not stop when the game asks to quit; a scenario can test that with the
        // WHAT `quit`.
        const long n = count(line[1], kMaxFrames);
        for (long i = 0; i < n; ++i)
            frame();
    }

    void seconds(const Line& line) {
        const auto s = to_number(line[1]);
        // The range is written as a negated test so that NaN, which fails both comparisons, is
        // refused too.
        if (!s || !(*s >= 0 && *s <= kMaxSeconds)) {
            throw ScriptError{"seconds needs a number of seconds from 0 to " +
                              std::to_string(static_cast<long>(kMaxSeconds)) + ", got " + line[1]};
        }
        // The goal is a point on the game's clock and not a number of frames, so the frames needed
        // depend on how fast that clock runs.
        const double until = engine().clock().time + *s;
        // Fails when game time has not moved for the default wait of `until`.
        long still = 0;
        // The slack forgives rounding in the summed frame times: with a goal of 1, a clock at
        // 0.9999999 would otherwise cost one more frame.
        while (engine().clock().time + 1e-6 < until) {
            const double before = engine().clock().time;
            frame();
            // Counts frames in a row without progress. Any movement of the clock sets it back to
            // 0, so a pause that ends soon enough is no failure.
            still = engine().clock().time > before ? 0 : still + 1;
            if (still > kDefaultUntilFrames) {
                throw Failure{"seconds " + line[1] + ": game time stood still (time scale " +
                              format_float(engine().clock().time_scale) + ")"};
            }
        }
    }

    void until(const Line& line) {
        // Where VALUE stops: the line's end, or the word max when the line closes with max N. In
        // `until grains > 50 max 600` the operator is word 2, VALUE is word 3 and end becomes 4.
        std::size_t end = line.size();
        long max_frames = kDefaultUntilFrames;
        if (end >= 2 && line[end - 2] == "max") {
            max_frames = count(line[end - 1], kMaxFrames);
            end -= 2;
        }
        const std::size_t op = find_op(line, 1);
        // Also catches a max that follows the operator at once: `until grains > max 5` has its
        // operator at 2 and end at 3.
        if (op + 1 >= end) throw ScriptError{"until needs a VALUE"};
        const Wanted want(line.span(op + 1, end));
        // The object a "field" WHAT names is looked for once and followed while it lives.
        const Watching watching(watched_);
        // The check comes before the frame, so a condition that already holds costs no frame. With
        // max N there are at most N frames and N + 1 checks; max 0 checks once and runs nothing.
        for (long i = 0;; ++i) {
            if (compare(value_of(line, 1, op), line[op], want)) return;
            if (i >= max_frames) {
                // The value is read again for the message, with no frame run since the check that
                // failed.
                throw Failure{"until " + line.span(1, end) + " did not hold within " +
                              std::to_string(max_frames) + " frames (got " + value_of(line, 1, op) +
                              ")"};
            }
            frame();
        }
    }

    void call(const Line& line) {
        const std::string& to = line[1];
        const auto dot = to.find('.');
        if (dot == std::string::npos) throw ScriptError{"call needs TYPE.OP, got " + to};
        const std::string type = to.substr(0, dot), op = to.substr(dot + 1);
        // The type and operation are looked up in the registry before the scene is asked, so that
        // a misspelt name gets a different message from a component the scene lacks.
        const TypeInfo* info = app_.registry().find(type);
        if (info == nullptr) throw ScriptError{"no component type " + type};
        const OperationInfo* opinfo = info->operation(op);
        if (opinfo == nullptr) throw ScriptError{type + " has no operation " + op};
        GameObject* arg = nullptr;
        // A PATH is resolved whenever one is given, so a wrong one is an error even for an
        // operation that takes no object.
        if (line.size() > 2) arg = &object_at(line.rest(2));
        if (opinfo->takes_object && arg == nullptr) throw ScriptError{to + " needs a PATH"};
        // Looked up only to give a clear error; call_operation is given the type's name, not this
        // component.
        if (engine().find_component(type) == nullptr) {
            throw ScriptError{"no active " + type + " in scene \"" + engine().scene_name() + "\""};
        }
        engine().call_operation(type, op, arg);
    }

    void key(const Line& line) {
        if (line[1] != "back") throw ScriptError{"unknown key " + line[1] + " (known: back)"};
        // No frame runs here, unlike in press and click; the scenario runs the next ones with its
        // own lines.
        pointer().press_back();
    }

    void print(const Line& line) {
        // Flushed at once, so that the line is out even if a later command hangs or crashes.
        out_ << line.rest(1) << " = " << value_of(line, 1, line.size()) << "\n" << std::flush;
    }

    void expect(const Line& line) {
        const std::size_t op = find_op(line, 1);
        // Read once and kept, so that the message shows the very value that was compared. No frame
        // runs.
        const std::string got = value_of(line, 1, op);
        if (!compare(got, line[op], Wanted(line.rest(op + 1)))) {
            throw Failure{"expect " + line.span(1, line.size()) + " (got " + got + ")"};
        }
    }

    void press(const Line& line) {
        // The pointer stays down after this line, so that move lines can drag it until a release.
        pointer().pointer_down(world_pixel(point(line, 1)));
        frame();
    }

    void move(const Line& line) {
        pointer().pointer_move(world_pixel(point(line, 1)));
        frame();
    }

    void release(const Line&) {
        // Lifts the pointer where it last was, which is why release takes no coordinates.
        pointer().pointer_up(pointer().mouse_position());
        frame();
    }

    void stroke(const Line& line) {
        // The command word and whole pairs make an odd count of at least 3: `stroke 0 0 5 5` has 5
        // words. A single pair presses and lifts at one point.
        if (line.size() < 3 || (line.size() - 1) % 2 != 0) {
            throw ScriptError{"stroke needs pairs of X Y"};
        }
        pointer().pointer_down(world_pixel(point(line, 1)));
        frame();
        // Each point gets a frame of its own, so the game meets every corner; N pairs take N + 1
        // frames with the lift. A point becomes a pixel just before its frame, so a camera that
        // moves during the stroke is taken into account.
        for (std::size_t i = 3; i + 1 < line.size(); i += 2) {
            pointer().pointer_move(world_pixel(point(line, i)));
            frame();
        }
        pointer().pointer_up(pointer().mouse_position());
        frame();
    }

    void click(const Line& line) {
        GameObject& o = object_at(line.rest(1));
        if (!o.active_in_hierarchy()) {
            throw ScriptError{"cannot click " + o.path() + ": it is not shown"};
        }
        // Taken once, before the press, so that both events hit the same spot. The frame after the
        // press may move or destroy the object, so o must not be used beyond this line.
        const Vec2 px = object_pixel(o);
        pointer().pointer_down(px);
        frame();
        pointer().pointer_up(px);
        frame();
    }

    void type(const Line& line) {
        // PATH is a single word of the line here, as the text takes all that follows it.
        GameObject& o = object_at(line[1]);
        auto* box = o.get_component<UiTextBox>();
        if (box == nullptr) throw ScriptError{o.path() + " is not a text box"};
        if (!o.active_in_hierarchy()) {
            throw ScriptError{"cannot type into " + o.path() + ": it is not shown"};
        }
        // As a player does: a tap on the box, the old text away, the new text typed.
        box->focus();
        // Clearing first makes the new text replace the old. TEXT may be left out, as the table
        // asks only for PATH.
        box->clear();
        box->insert(line.rest(2));
    }

    void shot(const Line& line) {
        RenderSystem* picture = app_.picture();
        if (picture == nullptr) throw ScriptError{"no picture: " + log::last_line()};
        if (!picture->save_png(line.rest(1))) {
            throw ScriptError{"cannot write " + line.rest(1) + ": " + log::last_line()};
        }
    }

  private:
    Engine& engine() { return app_.engine(); }
    void frame() { engine().frame(kFrameTime); }

    // A whole number from 0 to `max`; anything else (a fraction, 1e300, inf) is a script error.
    static long count(const std::string& w, long max) {
        const auto v = to_number(w);
        // Tested before the cast to long, which is undefined for a double out of range. NaN fails
        // the range test and is refused with the rest.
        if (!v || !(*v >= 0 && *v <= static_cast<double>(max)) || *v != std::floor(*v)) {
            throw ScriptError{"expected a whole number from 0 to " + std::to_string(max) +
                              ", got " + w};
        }
        return static_cast<long>(*v);
    }

    void set_value(const std::string& name, const std::string& value) {
        // Registered values are tried first, so one of them would win over a built-in name below.
        if (const ValueInfo* v = app_.registry().find_value(name)) {
            if (!v->set(value)) throw ScriptError{"\"" + value + "\" does not fit " + name};
            return;
        }
        if (name == "platform.internet") {
            // Pins what the platform reports as internet reachability, for the ad engine.
            if (value != "true" && value != "false") {
                throw ScriptError{"platform.internet takes true or false, got " + value};
            }
            // The override stays for the lines that follow, until another `set` changes it.
            net::set_internet_override(value == "true");
            return;
        }
        if (name == "ads.network") {
            // The ad networks: the desktop's house ads or scripted ones (set before `start`).
            if (value == "scripted") {
                // Not owned; a pointer that is not null also marks the scripted networks as
                // chosen.
                scripted_ = &app_.use_scripted_ads();
            } else if (value == "house") {
                adsdk::install(&app_.house_ads());
                // Forgotten, so that later ads.* lines are refused instead of changing answers for
                // networks no longer chosen.
                scripted_ = nullptr;
            } else {
                throw ScriptError{"ads.network takes scripted or house, got " + value};
            }
            return;
        }
        if (name == "ads.calls") {
            if (value != "clear") throw ScriptError{"ads.calls takes clear, got " + value};
            scripted().clear_calls();
            return;
        }
        // rfind from position 0 can match only at the start, so this is a prefix test. It must
        // follow ads.network and ads.calls, which have the same prefix and would be taken for
        // scripted answers.
        if (name.rfind("ads.", 0) == 0) {
            if (!scripted().set(name.substr(4), value)) {
                throw ScriptError{"no scripted ad answer " + name + " taking " + value};
            }
            return;
        }
        if (name.rfind("settings.", 0) == 0) {
            if (!app_.settings().set(name.substr(9), value)) {
                throw ScriptError{"unknown setting or bad value: " + name};
            }
            return;
        }
        throw ScriptError{"no class-wide value or setting named " + name};
    }

    adsdk::ScriptedAds& scripted() {
        // Every use of the scripted networks goes through here, so a line that comes before `set
        // ads.network scripted` gets this message and not a null pointer.
        if (scripted_ == nullptr) throw ScriptError{"set ads.network scripted first"};
        return *scripted_;
    }

    Input& pointer() {
        Input* input = engine().system<Input>();
        if (input == nullptr) throw ScriptError{"no input system"};
        return *input;
    }

    static Vec3 point(const Line& line, std::size_t i) {
        const auto coordinate = [&](std::size_t at, double& out) {
            // A missing word is treated like a bad one, so callers need not check the count for
            // the second coordinate.
            if (at >= line.size()) return false;
            const auto c = to_number(line[at]);
            // The negated test refuses NaN and infinity along with values that are too large,
            // before they are narrowed to float.
            if (!c || !(std::fabs(*c) <= kMaxCoordinate)) return false;
            out = *c;
            return true;
        };
        double x = 0, y = 0;
        if (!coordinate(i, x) || !coordinate(i + 1, y)) {
            throw ScriptError{"expected world coordinates X Y, each within +-1e6"};
        }
        return {static_cast<float>(x), static_cast<float>(y), 0};
    }

    // The screen pixel of a world point, through the main camera.
    Vec2 world_pixel(Vec3 p) {
        // Scenarios speak in world units while Input takes pixels; going through the camera keeps
        // a line independent of the picture's size.
        Camera* cam = Camera::main(engine());
        if (cam == nullptr) throw ScriptError{"the scene has no main camera"};
        return cam->world_to_screen(p);
    }

    // The screen pixel of an object: through a UI camera for objects under "UI Root", else
    // through the main camera.
    Vec2 object_pixel(GameObject& o) {
        if (under_ui_root(o)) {
            for (Camera* c : engine().all_components<Camera>()) {
                // The first UI camera that is switched on is used; later ones are not looked at.
                if (c->ui && c->is_active_and_enabled()) {
                    return c->world_to_screen(o.transform().position());
                }
            }
            throw ScriptError{"the scene has no active UI camera for " + o.path()};
        }
        return world_pixel(o.transform().position());
    }

    // An `until` line's object, found the first time and kept while it lives (its check runs
    // every frame); any other line looks it up afresh.
    GameObject& watched_object_at(const std::string& path) {
        if (!watched_.on) return object_at(path);
        if (watched_.path == path) {
            // While the handle gives an object, that one is used without asking whether the path
            // still leads to it. Once it is gone, the path is searched again, so a wait can go on
            // with a successor.
            if (GameObject* o = watched_.object.get()) return *o;
        }
        // Throws when nothing is at the path, so an `until` on a field needs its object present at
        // every check.
        GameObject& o = object_at(path);
        watched_.path = path;
        watched_.object = o.handle();
        return o;
    }

    GameObject& object_at(const std::string& path) {
        // Whether the object is shown is not tested here; click and type do that themselves.
        GameObject* o = engine().find_any(path);
        if (o == nullptr) throw ScriptError{"no object at \"" + path + "\""};
        return *o;
    }

    // The value of the WHAT made of words [from, to).
    std::string value_of(const Line& line, std::size_t from, std::size_t to) {
        if (from >= to) throw ScriptError{"missing WHAT"};
        const std::string& w = line[from];
        // All words after the first, so a PATH or KEY with spaces works for the kinds that use arg
        // whole.
        const std::string arg = line.span(from + 1, to);
        if (w == "scene") return engine().scene_name();
        // Narrowed to float for show, while seconds() compares the double. Beyond 8192 seconds
        // neighbouring floats are about 0.001 apart, so close times can read the same.
        if (w == "time") return format_float(static_cast<float>(engine().clock().time));
        if (w == "frame") return std::to_string(engine().clock().frame_count);
        if (w == "timescale") return format_float(engine().clock().time_scale);
        if (w == "log") return log::last_line();
        if (w == "quit") return engine().quit_requested() ? "true" : "false";
        if (w == "platform.internet") return net::internet_reachable() ? "true" : "false";
        if (w == "ads.calls") {
            // Every call the game made on the scripted networks, oldest first.
            std::string all;
            for (const std::string& c : scripted().calls())
                all += (all.empty() ? "" : "; ") + c;
            // An empty list reads as the word none, which gives a line something to compare with.
            return all.empty() ? "none" : all;
        }
        if (w == "ads.shown") {
            // What the house ads show now: none, banner, interstitial, video (banner last).
            const adsdk::HouseOverlay* o = app_.house_ads().overlay();
            std::string shown;
            if (o != nullptr && o->interstitial_shown()) shown += "interstitial ";
            if (o != nullptr && o->video_shown()) shown += "video ";
            if (o != nullptr && o->banner_shown()) shown += "banner ";
            // Each word was added with a space after it; the last space goes, so an interstitial
            // over a banner reads "interstitial banner".
            if (!shown.empty()) shown.pop_back();
            return shown.empty() ? "none" : shown;
        }
        if (w == "grains") return std::to_string(live_grains(engine()));
        if (w == "count") return std::to_string(engine().count_components(arg));
        if (w == "pref") {
            const std::string text = prefs::get_text(arg);
            // The integer is shown when there is no text, so an empty text and a missing key look
            // alike here; has-pref tells whether the key exists.
            return text.empty() ? std::to_string(prefs::get_int(arg)) : text;
        }
        if (w == "has-pref") return prefs::has_key(arg) ? "true" : "false";
        if (w == "pref-entry") {
            // pref-entry KEY INDEX: one entry of an int-array preference, "none" past its end.
            if (to - from != 3) throw ScriptError{"pref-entry needs KEY INDEX"};
            const auto list = ArrayPrefs::get_int_array(line[from + 1]);
            const long at = count(line[from + 2], kMaxIndex);
            return at < static_cast<long>(list.size())
                       ? std::to_string(list[static_cast<std::size_t>(at)])
                       : "none";
        }
        if (w == "active") {
            GameObject* o = engine().find_any(arg);
            // A missing object is false and no error, so an `until` can wait for it to appear.
            // This is the object's own switch: it can be true under a parent that is off, where
            // click would refuse.
            return o != nullptr && o->active_self() ? "true" : "false";
        }
        // Relative to the parent; world-position gives the place in the units that press, move and
        // stroke take.
        if (w == "position") return format_vec3(object_at(arg).transform().local_position());
        if (w == "world-position") return format_vec3(object_at(arg).transform().position());
        if (w == "field") {
            if (to - from < 3) throw ScriptError{"field needs PATH TYPE.FIELD"};
            // PATH is everything between `field` and the last word, so it may hold spaces: in
            // `field UI Root/Cup A.b` it is "UI Root/Cup".
            GameObject& o = watched_object_at(line.span(from + 1, to - 1));
            const std::string& tf = line[to - 1];
            const auto dot = tf.find('.');
            if (dot == std::string::npos) throw ScriptError{"field needs TYPE.FIELD, got " + tf};
            Component* c = o.get_component(std::string_view(tf).substr(0, dot));
            if (c == nullptr) throw ScriptError{o.path() + " has no " + tf.substr(0, dot)};
            // The field is looked up under the type name of the component found, not under the
            // word in the line.
            const FieldInfo* f =
                engine().registry().find(c->type_name())->field(tf.substr(dot + 1));
            if (f == nullptr)
                throw ScriptError{tf.substr(0, dot) + " has no field " + tf.substr(dot + 1)};
            return format_field_value(f->get(*c));
        }
        if (w == "text") {
            GameObject& o = object_at(arg);
            // With both components on one object the UI one wins, as it does for `sprite` below.
            if (auto* label = o.get_component<UiLabel>()) return label->text();
            if (auto* mesh = o.get_component<TextMesh>()) return mesh->text;
            throw ScriptError{o.path() + " shows no text (no UiLabel or TextMesh)"};
        }
        if (w == "sprite") {
            GameObject& o = object_at(arg);
            if (auto* sprite = o.get_component<UiSprite>()) return sprite->sprite_name;
            if (auto* r = o.get_component<SpriteRenderer>()) return r->sprite;
            throw ScriptError{o.path() + " shows no sprite (no UiSprite or SpriteRenderer)"};
        }
        if (w.rfind("settings.", 0) == 0) {
            // Asked only to learn whether the setting exists; the text returned comes from
            // shown().
            auto v = app_.settings().get(w.substr(9));
            if (!v) throw ScriptError{"unknown setting " + w};
            return app_.settings().shown(w.substr(9));
        }
        // Tried last, so the built-in words above win over a registered value of the same name,
        // the reverse of set_value.
        if (const ValueInfo* v = app_.registry().find_value(w)) return v->get();
        throw ScriptError{"unknown WHAT \"" + line.span(from, to) + "\""};
    }

    // Splits "WHAT OP VALUE" at the first operator word.
    std::size_t find_op(const Line& line, std::size_t from) {
        // Starting one word on leaves WHAT at least one word. The first operator ends it, so a
        // PATH cannot contain a lone < or ==, while VALUE can.
        for (std::size_t i = from + 1; i < line.size(); ++i) {
            if (is_op(line[i])) return i;
        }
        throw ScriptError{line[0] + " needs WHAT OP VALUE (OP one of == != < <= > >=)"};
    }

    // What an `until` line follows while it waits.
    struct Watched {
        bool on = false;
        std::string path;
        // A handle and not a pointer, since frames run between checks and the object may be
        // destroyed in one of them.
        Handle<GameObject> object;
    };
    // Follows objects for the life of one `until` line.
    struct Watching {
        explicit Watching(Watched& w) : watched(w) { watched.on = true; }
        // Runs when `until` leaves by a throw as well, so no later line meets an object kept from
        // an earlier wait.
        ~Watching() { watched = Watched{}; }
        Watched& watched;
    };

    App& app_;
    std::ostream& out_;
    adsdk::ScriptedAds* scripted_ = nullptr;
    Watched watched_;
};

// The commands in the order the usage list shows them.
constexpr Command kCommands[] = {
    {"start", "[SCENE]", 1, &Runner::start},
    {"load", "SCENE", 2, &Runner::load},
    {"set", "NAME VALUE", 3, &Runner::set},
    {"pref-int", "KEY V", 3, &Runner::pref_int},
    {"pref-text", "KEY V", 2, &Runner::pref_text},
    {"pref-ints", "KEY LENGTH [INDEX ...]", 3, &Runner::pref_ints},
    {"frames", "N", 2, &Runner::frames},
    {"seconds", "S", 2, &Runner::seconds},
    {"until", "WHAT OP VALUE [max N]", 1, &Runner::until},
    {"call", "TYPE.OP [PATH]", 2, &Runner::call},
    {"key", "back", 2, &Runner::key},
    {"print", "WHAT", 2, &Runner::print},
    {"expect", "WHAT OP VALUE", 1, &Runner::expect},
    {"click", "PATH", 2, &Runner::click},
    {"press", "X Y", 3, &Runner::press},
    {"move", "X Y", 3, &Runner::move},
    {"release", "", 1, &Runner::release},
    {"stroke", "X1 Y1 X2 Y2 ...", 1, &Runner::stroke},
    {"type", "PATH TEXT", 2, &Runner::type},
    {"shot", "FILE", 2, &Runner::shot},
};

// The usage list: every command with its arguments, one a line.
std::string usage() {
    std::string out;
    for (const Command& c : kCommands) {
        // The break comes before each command, so the list can follow directly on a message that
        // ends in a colon.
        out += "\n  ";
        out += c.name;
        if (!c.args.empty()) (out += ' ') += c.args;
    }
    return out;
}

void Runner::run_line(const std::string& raw) {
    Line line(raw);
    if (line.size() == 0) return;
    const std::string& name = line[0];
    for (const Command& c : kCommands) {
        if (c.name != name) continue;
        // The command counts as a word: `set NAME` has 2 of the 3 it needs. Commands listed with
        // 1, such as stroke and until, report missing arguments in their own words.
        if (line.size() < c.words) {
            throw ScriptError{name + ": missing argument (" + name + " " + std::string(c.args) +
                              ")"};
        }
        (this->*c.run)(line);
        return;
    }
    throw ScriptError{"unknown command \"" + name + "\"; the commands are:" + usage()};
}

}  // namespace

// Returns kScenarioPassed only when every line has run, which includes a script with no commands.
// One Runner serves the whole script, so what a line sets up is there for the next.
int run_scenario(App& app, std::istream& script, const std::string& name, std::ostream& out,
                 std::ostream& err) {
    Runner runner(app, out);
    std::string raw;
    int number = 0;
    while (std::getline(script, raw)) {
        // Counts blank and comment lines too, so that the number in a message matches the file.
        ++number;
        // getline leaves the carriage return of a Windows line end, which would otherwise cling to
        // the last word.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::size_t first = raw.find_first_not_of(" \t");
        // A # marks a comment only as the first character after the indent; further on it is part
        // of the command.
        if (first == std::string::npos || raw[first] == '#') continue;
        try {
            runner.run_line(raw.substr(first));
        } catch (const Failure& f) {
            // Failure and ScriptError have no base class, so the std::exception handler below
            // would miss them. Failure alone gives kScenarioFailed; every other exception gives
            // kScenarioError.
            err << name << ":" << number << ": failed: " << f.message << "\n";
            return kScenarioFailed;
        } catch (const ScriptError& e) {
            err << name << ":" << number << ": error: " << e.message << "\n";
            return kScenarioError;
        } catch (const DataError& e) {
            err << name << ":" << number << ": data error: " << e.what() << "\n";
            return kScenarioError;
        } catch (const std::exception& e) {
            // Whatever else a line brings about ends the scenario as an error of that line.
            err << name << ":" << number << ": error: " << e.what() << "\n";
            return kScenarioError;
        } catch (...) {
            err << name << ":" << number << ": error: an unknown failure\n";
            return kScenarioError;
        }
    }
    return kScenarioPassed;
}

}  // namespace brimwell
