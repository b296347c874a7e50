#include "progress/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimwell {
namespace {

std::vector<uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

// The test vectors of RFC 4648, section 10, plus bytes that use the last two characters of the
// alphabet and the high bit.
TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
        {bytes_of(""), ""},
        {bytes_of("f"), "Zg=="},
        {bytes_of("fo"), "Zm8="},
        {bytes_of("foo"), "Zm9v"},
        {bytes_of("foob"), "Zm9vYg=="},
        {bytes_of("fooba"), "Zm9vYmE="},
        {bytes_of("foobar"), "Zm9vYmFy"},
        {{0xfb, 0xff, 0xbf}, "+/+/"},
        {{0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, "AQEAAAAAAAAA"},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(base64_encode(bytes), text);
        const auto decoded = base64_decode(text);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, bytes);
    }
}

// Texts that base64_encode never writes are refused rather than read as something close.
TEST(Base64, RejectsTextThatIsNotExactlyBase64) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"length not a multiple of 4", "Zm9vY"},
        {"padding missing", "Zg"},
        {"character outside the alphabet", "Zm9v!mFy"},
        {"URL-safe alphabet", "-_-_"},
        {"line break", "Zm9v\nYmFy"},
        {"padding in the middle", "Zg==Zm9v"},
        {"three padding characters", "Z==="},
        {"only padding", "===="},
        {"padding then a character", "Zg=v"},
        {"leftover bits not zero, one byte", "Zh=="},
        {"leftover bits not zero, two bytes", "Zm9="},
        {"NUL inside", std::string("Zm\0v", 4)},
    };
    for (const auto& [name, text] : cases) {
        EXPECT_FALSE(base64_decode(text)) << name;
    }
}

}  // namespace
}  // namespace brimwell
