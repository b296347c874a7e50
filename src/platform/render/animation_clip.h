// Animation clips: keyframed changes of an object's local position, Euler angles, scale and
// colour over time, kept as data in data/animations/NAME.json and loaded by name.
//
// A clip file reads
//   { "length": 1.0, "loop": false,
//     "tracks": [ { "path": "", "property": "position", "keys": [[0, 0, 5, 0], [1, 0, 0, 0]] },
//                 { "path": "glow", "property": "color", "keys": [[0, 1, 1, 1, 0], [0.5, 1, 1, 1,
//                 1]] } ] }
// "path" names the animated object itself ("") or a descendant by a path of names; "property"
// is one of "position", "rotation" (local Euler angles in degrees), "scale" (local) and
// "color" (given to the first component of the target that implements Tinted). A key is
// [time, x, y, z], or [time, r, g, b, a] for colours; times do not go down and lie within
// 0..length. "length" defaults to the time of the last key; "loop" defaults to false.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace brimwell {

// A clip file that is missing or broken; the text names the file, and the track and key
// where the fault lies.
class ClipError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class ClipProperty { Position, Rotation, Scale, Color };

struct ClipKey {
    float time = 0;
    std::array<float, 4> value{};  // x, y, z (unused 4th) or r, g, b, a
};

struct ClipTrack {
    std::string path;  // "" for the animated object itself
    ClipProperty property = ClipProperty::Position;
    std::vector<ClipKey> keys;  // at least one, in time order

    // The value at `time`, interpolated linearly between the keys either side; before the
    // first key the first, after the last key the last. Cost: a binary search of the keys.
    std::array<float, 4> sample(double time) const;
    Vec3 sample_vec3(double time) const;
    Color sample_color(double time) const;
};

struct Clip {
    std::string name;
    float length = 0;   // seconds; a looping clip's is above 0
    bool loop = false;  // false: plays once and holds its last key
    std::vector<ClipTrack> tracks;
};

// Reads a clip from the text of its file. `file` names the file in error messages. Throws
// ClipError.
Clip parse_clip(std::string_view name, std::string_view text, const std::string& file);

// The clips of one data folder, each read once from DATA/animations/NAME.json and shared
// afterwards. Safe to use from any thread.
class ClipLibrary {
  public:
    explicit ClipLibrary(std::filesystem::path data_dir);

    // The library of a data folder, made on first use and kept for the life of the program,
    // so that every engine over the same folder shares one cache.
    static ClipLibrary& of(const std::filesystem::path& data_dir);

    // The clip of that name; the first call reads its file. Throws ClipError for a missing
    // or broken file or a name that is not a plain file name.
    std::shared_ptr<const Clip> load(std::string_view name);
    // Forgets every clip read so far, so that the next load reads the files again (tests and
    // data tools that change clip files).
    void clear();

    const std::filesystem::path& data_dir() const { return data_dir_; }

  private:
    std::filesystem::path data_dir_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
};

}  // namespace brimwell
