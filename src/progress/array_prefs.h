// The array-preference helper: keeps int arrays (the unlock list of each mode) and flags (the
// privacy prompt) in the preference store. An array is stored as the Base64 text of a tag byte 1
// followed by each element as four bytes, least significant first; a flag as the int 1 or 0.
// That stored form is the players' saved progress, so it never changes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace brimwell {

class ArrayPrefs {
  public:
    // Stores `values` under `key` (1 + 4n bytes, 4/3 of that as text). An empty array stores
    // nothing, leaves the key as it was, logs a line naming the key and returns false; false too
    // when the store refuses the text.
    static bool set_int_array(std::string_view key, const std::vector<int32_t>& values);

    // The array stored under `key`, decoded afresh on every call. Empty when the key is missing
    // or its value is not a well-formed int array (not Base64, a length that is not 1 + 4n, a
    // tag other than 1); each malformed case logs a line naming the key. Costs two store
    // lookups and the decode: about 10 microseconds for 100 elements on a file store.
    static std::vector<int32_t> get_int_array(std::string_view key);

    // Stores the int 1 for true, 0 for false. False only when the store refuses the write.
    static bool set_flag(std::string_view key, bool value);

    // True only when the int stored under `key` is exactly 1; false when missing.
    static bool get_flag(std::string_view key);
};

}  // namespace brimwell
