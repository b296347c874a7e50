/*
 * Picks a free name from the UTC second, renames the database to it, then renames each companion
 * with the same suffix. Keeping the suffixes matters because SQLite finds a journal by its
 * database's name.
 */
#include "platform/store/damaged_file.h"

#include <ctime>
#include <system_error>

namespace brimwell {
namespace {

namespace fs = std::filesystem;

// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string utc_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
    return buffer;
}

// A name counts as taken if any companion of it exists too, and symlink_status counts even a
// dangling link.
bool taken(const std::string& name) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(name, ec))) return true;
    for (const char* companion : kCompanions) {
        if (fs::exists(fs::symlink_status(name + companion, ec))) return true;
    }
    return false;
}

}  // namespace

std::optional<fs::path> move_damaged_aside(const fs::path& file, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + utc_stamp();
    std::string aside = base;
    // A taken STAMP becomes STAMP-1, then STAMP-2.
    for (int n = 1; taken(aside); ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // The database has already moved here, so a failure leaves it under the new name; absent
    // companions are skipped.
    for (const char* companion : kCompanions) {
        const fs::path from = file.string() + companion;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, aside + companion, ec);
        if (ec) {
            // A stale journal left beside the fresh file would be replayed into it.
            error = "cannot move " + from.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    return fs::path(aside);
}

}  // namespace brimwell
