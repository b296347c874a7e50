// The player's own choices from the settings panel: sound on or off, the effects' volume and
// the colour symbols. Kept in a small text file of their own beside the saves (the preference
// store keeps only the game's progress), one "key = value" a line:
//
//   sound = on
//   volume = 80
//   symbols = on
//
// A missing file gives the defaults; a bad line is named on the log and that choice keeps its
// default, so a damaged file never stops the game.
#pragma once

#include <filesystem>

namespace brimwell {

struct PlayerOptions {
    bool sound = true;
    int volume = 80;  // percent, 0..100
    bool symbols = true;

    // Reads the file; the defaults for what is missing or bad.
    static PlayerOptions load(const std::filesystem::path& file);
    // Writes the file whole (through a file beside it, renamed over it); false, with a log
    // line, when it cannot.
    bool save(const std::filesystem::path& file) const;

    bool operator==(const PlayerOptions&) const = default;
};

// The options file that belongs to a preference store: "<stem>.options" beside it.
std::filesystem::path options_file_beside(const std::filesystem::path& prefs_file);

namespace player_options {
// The choices in force and the file they are kept in, installed by the app at start-up.
void install(PlayerOptions options, std::filesystem::path file);
const PlayerOptions& current();
// Changes the choices in force and writes them to the installed file (when there is one).
void change(const PlayerOptions& options);
}  // namespace player_options

}  // namespace brimwell
