// The platform log: one line per message, stamped with the UTC time, written to stderr and to
// a log file beside the saves. The file is kept to a bounded size by rolling it over to
// FILE.1 when it grows past its limit. Lines written during a frame go out together when a
// frame ends, at most four times a second (an error line at once, and everything at exit).
// Safe to call from any thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace brimwell::log {

// Longest message written, in bytes. A longer one (a damaged preference copied into it, say)
// keeps its beginning, cut at a character boundary, and says how much was left out.
inline constexpr std::size_t kMaxMessageBytes = 2000;

// Writes one message. Line breaks inside the message are written as spaces, so that one call
// is always one line; a message past kMaxMessageBytes is cut.
void write(std::string_view message);

// The message as write() puts it on its line: breaks made spaces, cut past kMaxMessageBytes.
std::string line_text(std::string_view message);

// Starts appending to the log file at `path` (its folder is created). When the file passes
// `max_bytes` it is renamed to `path` + ".1" (replacing the older one) and a new file begins.
// Returns false, with a line on stderr, when the file cannot be opened; logging then goes on
// to stderr only.
bool open_file(const std::filesystem::path& path, std::size_t max_bytes = 1 << 20);

// Stops writing to the log file.
void close_file();

// Turns the copy to stderr on or off (on by default).
void set_echo(bool on);

// The text of the last message written, without its time stamp ("" before the first).
std::string last_line();

// While one of these lives, lines are gathered and written when the last one ends: one write
// to stderr and one to the file for a whole frame's lines instead of one of each per line (a
// moving line logs every frame). last_line() still answers at once; a gathering past 64 KiB is
// written early. Nests; the engine holds one around each frame.
class Gathering {
  public:
    Gathering();
    ~Gathering();
    Gathering(const Gathering&) = delete;
    Gathering& operator=(const Gathering&) = delete;
};

}  // namespace brimwell::log
