/*
 * Splits a line once, in the constructor, into words and the offset where each begins. The two
 * vectors grow together, so one index serves both, and `rest` and `span` use the offsets to cut
 * raw text out of the stored line. Number parsing stands apart and keeps no state.
 */
#include "app/scenario_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace brimwell::scenario {

Line::Line(std::string text) : text_(std::move(text)) {
    std::size_t i = 0;
    while (i < text_.size()) {
        while (i < text_.size() && std::isspace(static_cast<unsigned char>(text_[i])))
            ++i;
        if (i >= text_.size()) break;
        starts_.push_back(i);
        // A quote counts only where a word begins; inside a bare word it is an ordinary character.
        // Left unclosed, the word runs to the line's end.
        if (text_[i] == '"') {
            const std::size_t close = text_.find('"', i + 1);
            const std::size_t end = close == std::string::npos ? text_.size() : close;
            words_.push_back(text_.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t j = i;
            while (j < text_.size() && !std::isspace(static_cast<unsigned char>(text_[j])))
                ++j;
            words_.push_back(text_.substr(i, j - i));
            i = j;
        }
    }
}

std::string Line::rest(std::size_t i) const {
    if (i >= words_.size()) return "";
    // A single word loses its quotes, several keep them: for `say "a b"`, rest(1) is `a b` but
    // rest(0) is the whole line.
    if (i + 1 == words_.size()) return words_[i];
    std::string r = text_.substr(starts_[i]);
    while (!r.empty() && std::isspace(static_cast<unsigned char>(r.back())))
        r.pop_back();
    return r;
}

std::string Line::span(std::size_t i, std::size_t j) const {
    j = std::min(j, words_.size());
    if (i >= j) return "";
    if (i + 1 == j) return words_[i];
    const std::size_t end = j < words_.size() ? starts_[j] : text_.size();
    std::string r = text_.substr(starts_[i], end - starts_[i]);
    while (!r.empty() && std::isspace(static_cast<unsigned char>(r.back())))
        r.pop_back();
    return r;
}

std::optional<double> to_number(std::string_view s) {
    if (s.empty()) return std::nullopt;
    if (s == "true") return 1.0;
    if (s == "false") return 0.0;
    double v = 0;
    // std::from_chars accepts no leading plus.
    if (s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Leftover characters reject the whole text, so "12x" is no number.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace brimwell::scenario
