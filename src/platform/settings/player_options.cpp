/*
 * Reads and writes the options text and holds the one copy in force for the process. load starts
 * from the defaults and overwrites a field only when its line parses, so the result is usable
 * whatever the file holds. install sets the copy and its path without touching the disk; change
 * replaces the copy and then saves it, so install must come first for changes to reach a file.
 */
#include "platform/settings/player_options.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/log/log.h"

namespace brimwell {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // getline leaves the \r of a Windows line ending; dropping it here lets "volume = 80\r" read
    // as 80.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

bool read_switch(std::string_view text, bool& out) {
    if (text == "on")
        out = true;
    else if (text == "off")
        out = false;
    else
        return false;
    return true;
}

PlayerOptions g_options;
std::filesystem::path g_file;

}  // namespace

PlayerOptions PlayerOptions::load(const std::filesystem::path& file) {
    PlayerOptions o;
    std::ifstream in(file);
    if (!in) return o;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string_view l = trim(line);
        if (l.empty() || l.front() == '#') continue;
        // Splits at the first '=', so a second one stays in the value.
        const auto eq = l.find('=');
        const std::string where = file.string() + " line " + std::to_string(number);
        if (eq == std::string_view::npos) {
            log::write("Options: " + where + " is not \"key = value\"; ignored");
            continue;
        }
        const std::string_view key = trim(l.substr(0, eq));
        const std::string_view value = trim(l.substr(eq + 1));
        bool ok = true;
        if (key == "sound") {
            ok = read_switch(value, o.sound);
        } else if (key == "symbols") {
            ok = read_switch(value, o.symbols);
        } else if (key == "volume") {
            int v = 0;
            // The whole value must be a number: "80%" stops at the percent sign and is refused, as
            // are an empty value, 101 and a number too large for int.
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            ok = ec == std::errc{} && end == value.data() + value.size() && v >= 0 && v <= 100;
            if (ok) o.volume = v;
        } else {
            log::write("Options: " + where + " names no option \"" + std::string(key) +
                       "\"; ignored");
            continue;
        }
        if (!ok) {
            log::write("Options: " + where + ": \"" + std::string(value) + "\" is no value for " +
                       std::string(key) + (key == "volume" ? " (0 to 100)" : " (on or off)") +
                       "; kept the default");
        }
    }
    return o;
}

bool PlayerOptions::save(const std::filesystem::path& file) const {
    std::ostringstream text;
    text << "sound = " << (sound ? "on" : "off") << "\n"
         << "volume = " << volume << "\n"
         << "symbols = " << (symbols ? "on" : "off") << "\n";
    std::filesystem::path temp = file;
    temp += ".new";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << text.str();
        // Flushing here makes a failed buffered write, such as on a full disk, show in the stream
        // state before the old file is replaced.
        out.flush();
        if (!out) {
            log::write("Options: cannot write " + temp.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        log::write("Options: cannot write " + file.string() + ": " + ec.message());
        return false;
    }
    return true;
}

std::filesystem::path options_file_beside(const std::filesystem::path& prefs_file) {
    // For example, saves/prefs.db gives saves/prefs.options.
    return prefs_file.parent_path() / (prefs_file.stem().string() + ".options");
}

namespace player_options {
void install(PlayerOptions options, std::filesystem::path file) {
    g_options = options;
    g_file = std::move(file);
}
const PlayerOptions& current() {
    return g_options;
}
void change(const PlayerOptions& options) {
    // The copy in memory changes first, so a failed save still leaves the new choice in force for
    // this run.
    g_options = options;
    if (!g_file.empty()) g_options.save(g_file);
}
}  // namespace player_options

}  // namespace brimwell
