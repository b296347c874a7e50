/*
 * Packs an int list into tagged bytes, turns them into Base64 text for the preference store, and
 * reverses this on reading; flags go to the store directly as ints. The writer and the reader
 * mirror each other byte for byte, so the layout of one cannot change without the other. A
 * malformed value comes back as an empty vector, just like a missing key, so only the log tells
 * the two apart.
 */
#include "progress/array_prefs.h"

#include <string>

#include "platform/log/log.h"
#include "platform/store/pref_store.h"
#include "progress/base64.h"

namespace brimwell {
namespace {

// The first stored byte says what the elements are; 1 is 32-bit signed ints, the only kind the
// game stores.
constexpr uint8_t kIntArrayTag = 1;

}  // namespace

bool ArrayPrefs::set_int_array(std::string_view key, const std::vector<int32_t>& values) {
    if (values.empty()) {
        log::write("Not storing an empty int array under " + std::string(key));
        return false;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(1 + 4 * values.size());
    bytes.push_back(kIntArrayTag);
    // Shifts, not a copy of memory: the stored order is least significant byte first on every
    // processor.
    for (const int32_t value : values) {
        // Unsigned bits keep the sign out of the shifts: -2 becomes 0xFFFFFFFE and is stored as FE
        // FF FF FF.
        const auto bits = static_cast<uint32_t>(value);
        bytes.push_back(static_cast<uint8_t>(bits));
        bytes.push_back(static_cast<uint8_t>(bits >> 8));
        bytes.push_back(static_cast<uint8_t>(bits >> 16));
        bytes.push_back(static_cast<uint8_t>(bits >> 24));
    }
    return prefs::set_text(key, base64_encode(bytes));
}

std::vector<int32_t> ArrayPrefs::get_int_array(std::string_view key) {
    if (!prefs::has_key(key)) return {};
    const auto bytes = base64_decode(prefs::get_text(key));
    if (!bytes) {
        log::write("Preference " + std::string(key) + " is not valid Base64; read as empty");
        return {};
    }
    // The empty test comes first because size() is unsigned and 0 - 1 would wrap. A lone tag byte
    // passes and reads as no elements.
    if (bytes->empty() || (bytes->size() - 1) % 4 != 0) {
        log::write("Corrupt preference file for " + std::string(key));
        return {};
    }
    if ((*bytes)[0] != kIntArrayTag) {
        log::write("Preference " + std::string(key) + " holds an array of type " +
                   std::to_string((*bytes)[0]) + ", not of 32-bit ints; read as empty");
        return {};
    }
    std::vector<int32_t> values((bytes->size() - 1) / 4);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Skips the tag: element 2 occupies bytes 9 to 12.
        const uint8_t* b = bytes->data() + 1 + 4 * i;
        const uint32_t bits =
            uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        values[i] = static_cast<int32_t>(bits);
    }
    return values;
}

bool ArrayPrefs::set_flag(std::string_view key, bool value) {
    return prefs::set_int(key, value ? 1 : 0);
}

bool ArrayPrefs::get_flag(std::string_view key) {
    return prefs::get_int(key) == 1;
}

}  // namespace brimwell
