// The array-preference decoder on any stored text: it never crashes, and whatever it accepts
// it writes back as exactly the same text (the stored form has one spelling per array).
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/log/log.h"
#include "platform/store/pref_store.h"
#include "progress/array_prefs.h"

using namespace brimwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (log::set_echo(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    prefs::set_text("key", text);
    const std::vector<std::int32_t> values = ArrayPrefs::get_int_array("key");
    if (!values.empty()) {
        fuzz::require(ArrayPrefs::set_int_array("key2", values), "an accepted array is stored");
        fuzz::require(prefs::get_text("key2") == text,
                      "an accepted text is written back as it was");
        fuzz::require(ArrayPrefs::get_int_array("key2") == values, "the array reads back the same");
    }
    return 0;
}
