// Moving a damaged SQLite database out of the way, so that a fresh one can start in its place
// and nothing the player had is deleted.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace brimwell {

// Renames `file` and its companions (-wal, -shm, -journal) to FILE.corrupt-STAMP (and
// FILE.corrupt-STAMP-wal, ...), STAMP the UTC time, so that the moved files still open together
// as one database. A name already taken (two damaged files within a second) gets a counter;
// nothing is overwritten. Returns the new name of the database file, or nullopt with `error`
// set.
std::optional<std::filesystem::path> move_damaged_aside(const std::filesystem::path& file,
                                                        std::string& error);

}  // namespace brimwell
