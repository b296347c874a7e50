// Base64 as RFC 4648 defines it (standard alphabet, "=" padding, no line breaks): the text form
// in which int-array preferences are kept in the preference store.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brimwell {

// The Base64 text of `bytes`: 4 characters per 3 bytes, the last group padded with "=".
std::string base64_encode(std::span<const uint8_t> bytes);

// The bytes of a Base64 text, or nullopt when the text is not exactly what base64_encode writes:
// a length that is not a multiple of 4, a character outside the alphabet, "=" anywhere but at
// the end of the last group, or padding bits that are not zero. "" decodes to no bytes.
std::optional<std::vector<uint8_t>> base64_decode(std::string_view text);

}  // namespace brimwell
