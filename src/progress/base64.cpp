/*
 * Packs three bytes at a time into a 24-bit group and cuts it into four 6-bit digits, and does the
 * reverse when decoding. The decoder's lookup table is built at compile time from the encoder's
 * own alphabet, so the two cannot disagree. Decoding gives up at the first group that breaks a
 * rule and returns none of the bytes read so far.
 */
#include "progress/base64.h"

#include <array>

namespace brimwell {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

// The 6-bit value of each character, kInvalid for characters outside the alphabet ("=" too).
constexpr std::array<int8_t, 256> make_values() {
    std::array<int8_t, 256> values{};
    values.fill(kInvalid);
    for (int i = 0; i < 64; ++i)
        values[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return values;
}
constexpr std::array<int8_t, 256> kValues = make_values();

}  // namespace

std::string base64_encode(std::span<const uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group =
            uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += kAlphabet[group >> 6 & 63];
        text += kAlphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Absent bytes count as zero: a lone 0x01 gives the group 0x010000, digits 0 and 16, so
        // "AQ==".
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (rest == 2) group |= uint32_t(bytes[i + 1]) << 8;
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::vector<uint8_t>> base64_decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // A non-empty text has at least 4 characters here, so size() - 2 stays in range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Only the last group may be short; an "=" anywhere else is looked up as a digit and
        // fails.
        const std::size_t digits = last ? 4 - padding : 4;
        uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            int8_t value = 0;
            if (k < digits) {
                value = kValues[static_cast<uint8_t>(text[i + k])];
                if (value == kInvalid) return std::nullopt;
            }
            group = group << 6 | static_cast<uint32_t>(value);
        }
        bytes.push_back(static_cast<uint8_t>(group >> 16));
        if (digits >= 3) bytes.push_back(static_cast<uint8_t>(group >> 8));
        if (digits == 4) bytes.push_back(static_cast<uint8_t>(group));
        // The bits below the last whole byte must be zero, so that every byte string has one
        // text and one text one byte string.
        if (digits == 2 && (group & 0xffff) != 0) return std::nullopt;
        // "AAB=" leaves 0x40 in the low byte and is refused.
        if (digits == 3 && (group & 0xff) != 0) return std::nullopt;
    }
    return bytes;
}

}  // namespace brimwell
