#include "ads/ad_service_reply.h"

#include <limits>
#include <optional>

namespace brimwell {
namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A signed 32-bit decimal integer with optional white space around it and an optional sign
// before its digits; nullopt for anything else (empty, a letter, a number out of range).
std::optional<std::int32_t> parse_int32(std::string_view text) {
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // The magnitude in 64 bits, so that -2147483648 parses and longer numbers are caught.
    std::int64_t magnitude = 0;
    for (const char c : text) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

void apply_ad_reply(AdKind kind, std::string_view body, std::vector<std::int32_t>& list,
                    std::int32_t& fulladType) {
    std::string_view ids = body;
    if (kind == AdKind::interstitial) {
        // The form follows the last "~" (it is the whole body when there is none); the list is
        // what comes before the first "~".
        const auto last = body.rfind('~');
        const auto form =
            parse_int32(last == std::string_view::npos ? body : body.substr(last + 1));
        if (!form) return;
        fulladType = *form;
        if (last == std::string_view::npos) return;
        ids = body.substr(0, body.find('~'));
    }
    // Splitting always gives at least one piece, so the list is replaced even when the first
    // piece does not parse; the parse ends at the first piece that is not a number.
    list.clear();
    while (true) {
        const auto hash = ids.find('#');
        const auto id = parse_int32(ids.substr(0, hash));
        if (!id) return;
        list.push_back(*id);
        if (hash == std::string_view::npos) return;
        ids.remove_prefix(hash + 1);
    }
}

}  // namespace brimwell
