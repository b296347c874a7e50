// The scenario runner's line parser on any line: the words, the rest of the line and spans
// never reach outside the text, and numbers read without a crash.
#include <cstdint>
#include <string>

#include "app/scenario_line.h"
#include "fuzz_support.h"

using namespace brimwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const scenario::Line line(text);
    fuzz::require(line.size() <= text.size(), "no more words than characters");
    for (std::size_t i = 0; i <= line.size(); ++i) {
        const std::string rest = line.rest(i);
        fuzz::require(rest.size() <= text.size(), "the rest fits in the line");
        if (i < line.size()) {
            fuzz::require(text.find(line[i]) != std::string::npos, "a word is in the line");
            scenario::to_number(line[i]);
        }
        for (std::size_t j = 0; j <= line.size() + 1; ++j)
            fuzz::require(line.span(i, j).size() <= text.size(), "a span fits in the line");
    }
    return 0;
}
