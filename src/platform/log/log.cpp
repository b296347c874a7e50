#include "platform/log/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>

namespace brimwell::log {
namespace {

constexpr std::size_t kFileBuffer = 64 * 1024;

struct State {
    ~State();
    std::mutex mutex;
    // The file's buffer (a held quarter second of a moving line's lines goes out in one
    // write), made before the file and so outliving it.
    std::unique_ptr<char[]> file_buffer = std::make_unique<char[]>(kFileBuffer);
    std::ofstream file;
    std::filesystem::path path;
    std::size_t max_bytes = 1 << 20;
    std::size_t written = 0;
    bool echo = true;
    std::string last;
    // Gatherings alive, the lines they hold back from stderr (the file's own buffer holds
    // them back from the file), whether anything is held, and when held lines last went out.
    int gathering = 0;
    std::string held_echo;
    bool holding = false;
    std::chrono::steady_clock::time_point released{};
};

// Held lines go out when a gathering ends this long after they last did, at once for an error
// line, and early past kMostHeld bytes.
constexpr auto kReleaseEvery = std::chrono::milliseconds(250);
constexpr std::size_t kMostHeld = 64 * 1024;

State& state() {
    static State s;
    return s;
}

// Appends the time stamp of a line written now. The date and time to the second are formatted
// once a second; a moving line logs every frame.
void put_timestamp(std::string& out) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    thread_local std::time_t second = -1;
    thread_local char prefix[64];
    if (t != second) {
        std::tm tm{};
        gmtime_r(&t, &tm);
        std::snprintf(prefix, sizeof prefix, "%04d-%02d-%02dT%02d:%02d:%02d.", tm.tm_year + 1900,
                      tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
        second = t;
    }
    const int m = static_cast<int>(ms < 0 ? ms + 1000 : ms);
    const char rest[] = {static_cast<char>('0' + m / 100), static_cast<char>('0' + m / 10 % 10),
                         static_cast<char>('0' + m % 10), 'Z'};
    out += prefix;
    out.append(rest, sizeof rest);
}

// Writes out what gatherings held back. Called with the mutex held.
void release(State& s) {
    s.holding = false;
    s.released = std::chrono::steady_clock::now();
    if (!s.held_echo.empty()) {
        std::cerr.write(s.held_echo.data(), static_cast<std::streamsize>(s.held_echo.size()));
        std::cerr.flush();
        s.held_echo.clear();
    }
    if (s.file.is_open()) s.file.flush();
}

// Lines still held at exit go out with it.
State::~State() {
    release(*this);
}

// Opens the log file for appending, through the state's own buffer (set before opening, as a
// file stream takes it only then).
void open_for_append(State& s) {
    s.file.rdbuf()->pubsetbuf(s.file_buffer.get(), static_cast<std::streamsize>(kFileBuffer));
    s.file.open(s.path, std::ios::app);
}

void roll_over(State& s) {
    s.file.close();
    std::error_code ec;
    std::filesystem::rename(s.path, s.path.string() + ".1", ec);
    open_for_append(s);
    s.written = 0;
}

}  // namespace

std::string line_text(std::string_view message) {
    std::string text;
    if (message.size() <= kMaxMessageBytes) {
        text = message;
    } else {
        // Cut before the UTF-8 character that would be split, so that no half of one is left.
        std::size_t end = kMaxMessageBytes;
        while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80)
            --end;
        text = message.substr(0, end);
        text += "... (" + std::to_string(message.size() - end) + " more bytes not logged)";
    }
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

void write(std::string_view message) {
    const std::string text = line_text(message);
    std::string line;
    line.reserve(32 + text.size());
    put_timestamp(line);
    line += ' ';
    line += text;
    line += '\n';
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.last = text;
    // Held or not, a line goes after the ones still held, on stderr as in the file.
    if (s.echo) s.held_echo += line;
    if (s.file.is_open()) {
        if (s.written + line.size() > s.max_bytes) roll_over(s);
        s.file.write(line.data(), static_cast<std::streamsize>(line.size()));
        s.written += line.size();
    }
    if (s.gathering == 0 || s.held_echo.size() > kMostHeld || text.starts_with("Error"))
        release(s);
    else
        s.holding = true;
}

Gathering::Gathering() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    ++s.gathering;
}

Gathering::~Gathering() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (--s.gathering == 0 && s.holding &&
        std::chrono::steady_clock::now() - s.released >= kReleaseEvery)
        release(s);
}

bool open_file(const std::filesystem::path& path, std::size_t max_bytes) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.file.close();
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    s.path = path;
    s.max_bytes = max_bytes;
    open_for_append(s);
    if (!s.file.is_open()) {
        std::cerr << "log: cannot open " << path.string() << "; logging to stderr only\n";
        return false;
    }
    s.written = std::filesystem::exists(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    if (ec) s.written = 0;
    return true;
}

void close_file() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    release(s);
    s.file.close();
}

void set_echo(bool on) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

std::string last_line() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.last;
}

}  // namespace brimwell::log
