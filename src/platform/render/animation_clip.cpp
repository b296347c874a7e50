/*
 * Reads animation clips from JSON, samples their tracks at a given time and caches the parsed
 * clips per data folder. A caller gets the library for its folder, which reads and checks a clip's
 * file on the first request and hands out the same shared, constant clip afterwards. Checking is
 * strict: an unknown key, a wrong shape or keys out of time order throw a ClipError that says
 * where. Sampling relies on that order for its search. One lock guards the table of libraries, and
 * each library has its own for its clips.
 */
#include "platform/render/animation_clip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace brimwell {

namespace {

using json = nlohmann::json;

// The order must match ClipProperty, because to_property casts the index found here straight to
// the enum.
constexpr std::string_view kPropertyNames[] = {"position", "rotation", "scale", "color"};

// Keeps error messages short: a dump of 41 characters or more becomes its first 37 and three dots.
std::string describe(const json& v) {
    std::string s = v.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Quoted numbers and booleans are refused, not converted. `what` is the place named in the error.
float to_number(const json& v, const std::string& what) {
    if (!v.is_number()) throw ClipError(what + ": expected a number, got " + describe(v));
    const double d = v.get<double>();
    if (!std::isfinite(d)) throw ClipError(what + ": expected a finite number");
    return static_cast<float>(d);
}

ClipProperty to_property(const json& v, const std::string& what) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        for (std::size_t i = 0; i < std::size(kPropertyNames); ++i) {
            if (s == kPropertyNames[i]) return static_cast<ClipProperty>(i);
        }
    }
    throw ClipError(what +
                    ": property: expected \"position\", \"rotation\", \"scale\" or "
                    "\"color\", got " +
                    describe(v));
}

ClipTrack to_track(const json& t, const std::string& what) {
    if (!t.is_object()) throw ClipError(what + ": expected an object, got " + describe(t));
    // A misspelt key is reported instead of being silently ignored.
    for (const auto& [key, value] : t.items()) {
        if (key != "path" && key != "property" && key != "keys") {
            throw ClipError(what + ": unknown key \"" + key + "\"");
        }
    }
    ClipTrack track;
    // Without a path the track keeps an empty one, which ClipPlayer takes as the player's own
    // object.
    if (t.contains("path")) {
        if (!t["path"].is_string()) throw ClipError(what + ": path: expected a text");
        track.path = t["path"].get<std::string>();
    }
    if (!t.contains("property")) throw ClipError(what + ": property is missing");
    track.property = to_property(t["property"], what);
    if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) {
        throw ClipError(what + ": keys: expected a list of at least one key");
    }
    const bool colour = track.property == ClipProperty::Color;
    // The time plus three or four values: [0.5, 1, 2, 3] is a position key at 0.5 s. Its fourth
    // value is not set here, and sample_vec3 leaves it out.
    const std::size_t want = colour ? 5 : 4;
    const char* shape = colour ? "[time, r, g, b, a]" : "[time, x, y, z]";
    for (std::size_t k = 0; k < t["keys"].size(); ++k) {
        const json& key = t["keys"][k];
        const std::string at = what + ", key " + std::to_string(k);
        if (!key.is_array() || key.size() != want) {
            throw ClipError(at + ": expected " + shape + ", got " + describe(key));
        }
        ClipKey ck;
        ck.time = to_number(key[0], at + ": time");
        if (ck.time < 0) throw ClipError(at + ": time " + format_float(ck.time) + " is below 0");
        // Equal times are allowed, as they make a jump: 0, 1, 1, 2 passes, while 0, 1, 0.5 is
        // refused. The binary search in sample needs this order.
        if (!track.keys.empty() && ck.time < track.keys.back().time) {
            throw ClipError(at + ": time " + format_float(ck.time) + " comes before the key " +
                            "before it (" + format_float(track.keys.back().time) + ")");
        }
        for (std::size_t i = 1; i < want; ++i) {
            ck.value[i - 1] = to_number(key[i], at + ": value " + std::to_string(i));
        }
        track.keys.push_back(ck);
    }
    return track;
}

// The name becomes part of a file path, so separators and ".." are refused to keep it inside the
// animations folder: "a.b" passes, "a/b" and "a..b" do not. The cast is needed because isalnum is
// undefined for negative char values.
bool plain_name(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' ||
               c == '.';
    });
}

}  // namespace

// Blends linearly between the two keys around `time` and holds the end values outside them. With
// keys 10 at 1 s and 20 at 3 s, time 1.5 gives f = 0.25 and a value of 12.5.
std::array<float, 4> ClipTrack::sample(double time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; keys at equal times make a jump, the later one wins.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](double t, const ClipKey& k) { return t < k.time; });
    // The early returns above put `time` strictly between the first and last key, so `next` is
    // neither the beginning nor the end and has a key before it.
    const auto prev = next - 1;
    const double span = static_cast<double>(next->time) - prev->time;
    const float f = span <= 0 ? 1.0f : static_cast<float>((time - prev->time) / span);
    std::array<float, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = prev->value[i] + (next->value[i] - prev->value[i]) * f;
    }
    return out;
}

Vec3 ClipTrack::sample_vec3(double time) const {
    const auto v = sample(time);
    return {v[0], v[1], v[2]};
}

Color ClipTrack::sample_color(double time) const {
    const auto v = sample(time);
    return {v[0], v[1], v[2], v[3]};
}

// `file` serves only for error messages; the text is already read. Comments in the JSON are
// accepted.
Clip parse_clip(std::string_view name, std::string_view text, const std::string& file) {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        throw ClipError(file + ": " + e.what());
    }
    if (!doc.is_object()) throw ClipError(file + ": a clip is a JSON object {\"tracks\": [...]}");
    for (const auto& [key, value] : doc.items()) {
        if (key != "length" && key != "loop" && key != "tracks") {
            throw ClipError(file + ": unknown key \"" + key + "\"");
        }
    }
    Clip clip;
    clip.name = name;
    if (doc.contains("loop")) {
        if (!doc["loop"].is_boolean()) {
            throw ClipError(file + ": loop: expected true or false, got " + describe(doc["loop"]));
        }
        clip.loop = doc["loop"].get<bool>();
    }
    if (!doc.contains("tracks") || !doc["tracks"].is_array()) {
        throw ClipError(file + ": tracks: expected a list");
    }
    float last_key = 0;
    for (std::size_t i = 0; i < doc["tracks"].size(); ++i) {
        const std::string what = file + ": track " + std::to_string(i);
        clip.tracks.push_back(to_track(doc["tracks"][i], what));
        // to_track refuses an empty key list, so back() exists, and being in time order it is the
        // track's latest key.
        last_key = std::max(last_key, clip.tracks.back().keys.back().time);
    }
    clip.length = last_key;
    // A given length may run past the last key, and the final pose then holds: with the last key
    // at 0.5 and length 2, for 1.5 s. It may not cut keys off.
    if (doc.contains("length")) {
        clip.length = to_number(doc["length"], file + ": length");
        if (clip.length < 0) throw ClipError(file + ": length is below 0");
        for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
            const auto& keys = clip.tracks[i].keys;
            for (std::size_t k = 0; k < keys.size(); ++k) {
                if (keys[k].time > clip.length) {
                    throw ClipError(file + ": track " + std::to_string(i) + ", key " +
                                    std::to_string(k) + ": time " + format_float(keys[k].time) +
                                    " is past the clip's length " + format_float(clip.length));
                }
            }
        }
    }
    // ClipPlayer divides by the length when it wraps a loop, so 0 must not get through.
    if (clip.loop && clip.length <= 0) {
        throw ClipError(file + ": a looping clip needs a length above 0");
    }
    return clip;
}

ClipLibrary::ClipLibrary(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

// The reference stays valid for later calls: each library sits behind its own pointer, and neither
// table drops entries.
ClipLibrary& ClipLibrary::of(const std::filesystem::path& data_dir) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::unique_ptr<ClipLibrary>> libraries;
    // Each spelling is resolved once: clips are looked up every frame by the scripts that
    // play them, and resolving a path asks the file system.
    static std::map<std::filesystem::path, ClipLibrary*> by_spelling;
    std::lock_guard lock(mutex);
    // A spelling keeps its first answer, so a relative path goes on meaning the folder it resolved
    // to then, even if the working directory changes.
    if (auto it = by_spelling.find(data_dir); it != by_spelling.end()) return *it->second;
    // One folder, however it is written: "data", "./data/" and a link to it share a cache.
    std::error_code error;
    std::filesystem::path key = std::filesystem::weakly_canonical(data_dir, error);
    if (error) key = data_dir.lexically_normal();
    // A trailing slash leaves an empty file name; taking the parent turns "data/" into "data", so
    // both give one key.
    if (!key.has_filename() && key.has_parent_path()) key = key.parent_path();
    auto& slot = libraries[key];
    if (!slot) slot = std::make_unique<ClipLibrary>(key);
    by_spelling[data_dir] = slot.get();
    return *slot;
}

// The lock is held while the file is read, so two threads asking for the same new clip read it
// once. A failure throws before anything is stored, and the next call tries the file again.
std::shared_ptr<const Clip> ClipLibrary::load(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (!plain_name(name)) throw ClipError("no clip named \"" + std::string(name) + "\"");
    const auto path = data_dir_ / "animations" / (std::string(name) + ".json");
    std::ifstream in(path);
    if (!in) throw ClipError(path.string() + ": no such file");
    std::stringstream text;
    text << in.rdbuf();
    auto clip = std::make_shared<const Clip>(parse_clip(name, text.str(), path.string()));
    clips_.emplace(std::string(name), clip);
    return clip;
}

// Clips already handed out live on with their holders. The next load reads the file again and
// returns a new object, so a player comparing it with its last clip builds its targets anew.
void ClipLibrary::clear() {
    std::lock_guard lock(mutex_);
    clips_.clear();
}

}  // namespace brimwell
