// One line of a scenario as the runner reads it: split into words, where a word in double
// quotes may hold spaces, with the raw text of the words from one on kept for the arguments
// that are the rest of the line; and the numbers a scenario writes. Pure text handling, so
// that it can be tested and fuzzed apart from the runner.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimwell::scenario {

class Line {
  public:
    explicit Line(std::string text);
    std::size_t size() const { return words_.size(); }
    // Word i; throws std::out_of_range past the last word.
    const std::string& operator[](std::size_t i) const { return words_.at(i); }
    // The raw text from word i to the end of the line, trailing spaces cut ("" past the end).
    std::string rest(std::size_t i) const;
    // The words from i to j (exclusive) as text: raw when unquoted.
    std::string span(std::size_t i, std::size_t j) const;

  private:
    std::string text_;
    std::vector<std::string> words_;
    std::vector<std::size_t> starts_;
};

// A number as a scenario writes it: decimal or with an exponent, an optional "+", "true" as 1
// and "false" as 0; nullopt for anything else. "inf" and "nan" read as such: the caller checks
// the range it needs.
std::optional<double> to_number(std::string_view s);

}  // namespace brimwell::scenario
