#include "platform/host/device_details.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>

#include "platform/host/host_records.h"
#include "platform/log/log.h"

namespace brimwell::host {
namespace {

DeviceSources g_sources;

std::string trimmed(std::string text) {
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), space));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), space).base(), text.end());
    return text;
}

// The machine's product name from the firmware's tables, "" when it has none worth showing.
std::string product_name(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return "";
    line = trimmed(line);
    // What board makers leave in the field when they do not fill it.
    static const char* const kPlaceholders[] = {"To Be Filled By O.E.M.", "System Product Name",
                                                "Default string", "Not Applicable", "None"};
    for (const char* p : kPlaceholders) {
        if (line == p) return "";
    }
    return line;
}

}  // namespace

void set_device_sources(DeviceSources sources) {
    g_sources = std::move(sources);
}

DeviceDetails read_device_details() {
    return read_device_details(g_sources);
}

std::string language_of_locale(const std::string& locale) {
    // The language part: "pt_BR.UTF-8@euro" gives "pt".
    std::string code = locale.substr(0, locale.find_first_of("_.@-"));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // No locale, or the C library's own, names no language: the platform's "Unknown".
    if (code.empty() || code == "c" || code == "posix") return "Unknown";
    static const std::map<std::string, std::string> kNames = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
        {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
        {"zh", "Chinese"},       {"cs", "Czech"},         {"da", "Danish"},
        {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},
        {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},
        {"de", "German"},        {"el", "Greek"},         {"he", "Hebrew"},
        {"iw", "Hebrew"},        {"hi", "Hindi"},         {"hu", "Hungarian"},
        {"is", "Icelandic"},     {"id", "Indonesian"},    {"in", "Indonesian"},
        {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},
        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"},
        {"nn", "Norwegian"},     {"no", "Norwegian"},     {"pl", "Polish"},
        {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},
        {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
        {"bs", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
        {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},
        {"tr", "Turkish"},       {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
    };
    const auto it = kNames.find(code);
    return it != kNames.end() ? it->second : "Unknown";
}

DeviceDetails read_device_details(const DeviceSources& sources) {
    DeviceDetails d;
    // In the order the phone's reading goes: the version, the language, the system, the
    // model, the identifier, the product's name. A step that cannot read its detail returns:
    // the later ones stay empty.
    if (sources.version.empty()) return d;
    d.versionName = sources.version;

    // The locale of messages, as the C library chooses it: LC_ALL, then LC_MESSAGES, then LANG.
    const auto env = [&](const char* name) -> std::string {
        const char* v = sources.environment ? sources.environment(name) : std::getenv(name);
        return v != nullptr ? v : "";
    };
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = env(name);
        if (!locale.empty()) break;
    }
    d.language = language_of_locale(locale);

    utsname os{};
    if (uname(&os) != 0) return d;
    d.osVersion = std::string(os.sysname) + " " + os.release;

    d.model = product_name(sources.product_name);
    if (d.model.empty()) d.model = "Desktop";

    if (sources.records == nullptr) return d;
    try {
        d.deviceId = sources.records->device_id();
    } catch (const std::exception& e) {
        log::write(std::string("Error ") + e.what());
        return d;
    }

    d.appname = "Brimwell";
    return d;
}

}  // namespace brimwell::host
