// The settings file parser on any file: it never throws and never fails, whatever the file
// holds, and every value it keeps is one the key takes.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/log/log.h"
#include "platform/settings/settings.h"

using namespace brimwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (log::set_echo(false), true);
    (void)quiet;
    const auto file = fuzz::work_dir() / "settings.toml";
    fuzz::write_file(file, std::string_view(reinterpret_cast<const char*>(data), size));
    const Settings s = Settings::load(file, [](const char*) -> const char* { return nullptr; });
    fuzz::require(s.smtp.port >= 1 && s.smtp.port <= 65535, "the SMTP port is a port");
    for (const std::string& key : Settings::keys())
        fuzz::require(s.get(key).has_value(), "every known key reads back");
    return 0;
}
