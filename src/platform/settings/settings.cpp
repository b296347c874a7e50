#include "platform/settings/settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <variant>

#include "platform/log/log.h"

namespace brimwell {
namespace {

namespace fs = std::filesystem;

using TextField = std::string& (*)(Settings&);
using IntField = int& (*)(Settings&);
using BoolField = bool& (*)(Settings&);

// The values an int key takes.
struct Range {
    int min = INT_MIN;
    int max = INT_MAX;
};

constexpr Range kPort{1, 65535};

enum class Privacy { shown, secret };

// One known key: where it sits in the file, the field it fills, and how it is checked and shown.
struct Key {
    std::string_view section;
    std::string_view name;
    std::variant<TextField, IntField, BoolField> field;
    Range range{};  // int keys only
    Privacy privacy = Privacy::shown;
};

// The section and key names, spelt once, and the field of that name.
// clang-format off
#define BRIMWELL_KEY(section, name) \
    #section, #name, +[](Settings& s) -> auto& { return s.section.name; }
// clang-format on

// Every setting the game knows, in the order of the settings file. Adding a key is one line
// here and its field in settings.h.
constexpr Key kKeys[] = {
    {BRIMWELL_KEY(ad_service, base_url)},
    {BRIMWELL_KEY(ad_service, app_number)},
    {BRIMWELL_KEY(ad_service, ca_file)},
    {BRIMWELL_KEY(network_a, app_id)},
    {BRIMWELL_KEY(network_a, interstitial_zone)},
    {BRIMWELL_KEY(network_a, banner_zone)},
    {BRIMWELL_KEY(network_a, rewarded_zone)},
    {BRIMWELL_KEY(network_f, banner_placement)},
    {BRIMWELL_KEY(network_f, interstitial_placement)},
    {BRIMWELL_KEY(network_f, rewarded_placement)},
    {BRIMWELL_KEY(network_u, game_id)},
    {BRIMWELL_KEY(network_u, banner_placement)},
    {BRIMWELL_KEY(network_u, interstitial_placement)},
    {BRIMWELL_KEY(network_u, rewarded_placement)},
    {BRIMWELL_KEY(store, base_url)},
    {BRIMWELL_KEY(smtp, host)},
    {BRIMWELL_KEY(smtp, port), kPort},
    {BRIMWELL_KEY(smtp, user)},
    {BRIMWELL_KEY(smtp, password), {}, Privacy::secret},
    {BRIMWELL_KEY(smtp, support_address)},
    {BRIMWELL_KEY(smtp, ca_file)},
    {BRIMWELL_KEY(smtp, allow_plain)},
    {BRIMWELL_KEY(host, player_name)},
    {BRIMWELL_KEY(host, fail)},
    {BRIMWELL_KEY(render, font)},
};

#undef BRIMWELL_KEY

std::string dotted_name(const Key& key) {
    return std::string(key.section) + "." + std::string(key.name);
}

const Key* find_key(std::string_view dotted) {
    for (const Key& key : kKeys) {
        const std::size_t n = key.section.size();
        if (dotted.size() == n + 1 + key.name.size() && dotted.substr(0, n) == key.section &&
            dotted[n] == '.' && dotted.substr(n + 1) == key.name) {
            return &key;
        }
    }
    return nullptr;
}

const Key* find_key(std::string_view section, std::string_view name) {
    for (const Key& key : kKeys) {
        if (key.section == section && key.name == name) return &key;
    }
    return nullptr;
}

bool is_section(std::string_view section) {
    for (const Key& key : kKeys) {
        if (key.section == section) return true;
    }
    return false;
}

// What a key takes, for the messages about values it does not take.
std::string expected(const Key& key) {
    if (std::holds_alternative<TextField>(key.field)) return "a string";
    if (std::holds_alternative<BoolField>(key.field)) return "true or false";
    return "a whole number from " + std::to_string(key.range.min) + " to " +
           std::to_string(key.range.max);
}

std::string text_of(const Key& key, const Settings& settings) {
    // The fields are only read here; the table's accessors take a mutable Settings so that one
    // accessor serves both reading and writing.
    Settings& s = const_cast<Settings&>(settings);
    if (auto* text = std::get_if<TextField>(&key.field)) return (*text)(s);
    if (auto* flag = std::get_if<BoolField>(&key.field)) return (*flag)(s) ? "true" : "false";
    return std::to_string(std::get<IntField>(key.field)(s));
}

bool store_int(const Key& key, Settings& s, long long value) {
    if (value < key.range.min || value > key.range.max) return false;
    std::get<IntField>(key.field)(s) = static_cast<int>(value);
    return true;
}

// Stores a value given as text (the environment, set()); false when the key does not take it.
bool store_text(const Key& key, Settings& s, std::string_view text) {
    if (auto* field = std::get_if<TextField>(&key.field)) {
        (*field)(s) = std::string(text);
        return true;
    }
    if (auto* flag = std::get_if<BoolField>(&key.field)) {
        if (text != "true" && text != "false") return false;
        (*flag)(s) = text == "true";
        return true;
    }
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) return false;
    return store_int(key, s, value);
}

// Stores a value read from the file; false when it is not of the key's type or range.
bool store_node(const Key& key, Settings& s, const toml::node& node) {
    if (auto* field = std::get_if<TextField>(&key.field)) {
        const auto* text = node.as_string();
        if (!text) return false;
        (*field)(s) = text->get();
        return true;
    }
    if (auto* flag = std::get_if<BoolField>(&key.field)) {
        const auto* value = node.as_boolean();
        if (!value) return false;
        (*flag)(s) = value->get();
        return true;
    }
    const auto* number = node.as_integer();
    return number && store_int(key, s, number->get());
}

// The parser's messages hold pieces of what it read, which may be part of the password: quoted
// ("'98765...' is not representable in 64 bits") or, for dates and times, a bare number at the
// end ("expected month between 1 and 12 (inclusive), saw 13"). Each quoted span becomes "'...'",
// an unclosed quote drops the rest, and a bare "saw N" becomes "saw ...", so that no source text
// reaches the log.
std::string without_source_text(std::string_view description) {
    if (const std::size_t saw = description.rfind(", saw ");
        saw != std::string_view::npos && description.substr(saw + 6, 1) != "'") {
        return without_source_text(description.substr(0, saw)) + ", saw ...";
    }
    std::string out;
    while (!description.empty()) {
        const std::size_t open = description.find('\'');
        out += description.substr(0, open);
        if (open == std::string_view::npos) break;
        const std::size_t close = description.find('\'', open + 1);
        if (close == std::string_view::npos) break;
        out += "'...'";
        description.remove_prefix(close + 1);
    }
    return out;
}

// The end of a message about a value the key did not take: the value it keeps, unless secret.
std::string keeping(const Key& key, const Settings& s) {
    if (key.privacy == Privacy::secret) return "; keeping the earlier value";
    if (std::holds_alternative<TextField>(key.field))
        return "; keeping \"" + text_of(key, s) + "\"";
    return "; keeping " + text_of(key, s);
}

void warn_if_open_to_others(const fs::path& file, fs::perms perms) {
    constexpr fs::perms others = fs::perms::group_all | fs::perms::others_all;
    if ((perms & others) == fs::perms::none) return;
    char mode[8];
    std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(perms & fs::perms::mask));
    log::write("settings: " + file.string() + " can be opened by other users (mode " + mode +
               ") and may hold the SMTP password; make it private with chmod 600");
}

// Reads the tables of a parsed file into the settings. Its problems are written to the log in
// the order of the file's lines (the parsed tables are sorted by name, not by line).
class FileReader {
  public:
    FileReader(Settings& s, const fs::path& file) : s_(s), file_(file.string()) {}

    void read(const toml::table& root) {
        for (const auto& [name, node] : root) {
            const std::string section(name.str());
            if (!is_section(section)) {
                report(name.source(), std::string("unknown ") +
                                          (node.is_table() ? "section " : "key ") + section +
                                          " in " + where(name.source()));
            } else if (const toml::table* table = node.as_table()) {
                read_section(section, *table);
            } else {
                report(name.source(), section + " in " + where(name.source()) +
                                          " must be a section ([" + section + "])");
            }
        }
        std::stable_sort(problems_.begin(), problems_.end(),
                         [](const Problem& a, const Problem& b) { return a.line < b.line; });
        for (const Problem& p : problems_)
            log::write("settings: " + p.text);
    }

  private:
    struct Problem {
        toml::source_index line;
        std::string text;
    };

    void read_section(const std::string& section, const toml::table& table) {
        for (const auto& [name, node] : table) {
            const Key* key = find_key(section, name.str());
            if (!key) {
                report(name.source(), "unknown key " + section + "." + std::string(name.str()) +
                                          " in " + where(name.source()));
            } else if (!store_node(*key, s_, node)) {
                std::string text = dotted_name(*key) + " in " + where(node.source()) + " must be " +
                                   expected(*key);
                if (key->privacy == Privacy::shown) {
                    std::ostringstream value;
                    node.visit([&value](const auto& n) { value << n; });
                    text += ", not " + value.str();
                }
                report(node.source(), text + keeping(*key, s_));
            }
        }
    }

    std::string where(const toml::source_region& source) const {
        return file_ + " (line " + std::to_string(source.begin.line) + ")";
    }

    void report(const toml::source_region& source, std::string text) {
        problems_.push_back({source.begin.line, std::move(text)});
    }

    Settings& s_;
    std::string file_;
    std::vector<Problem> problems_;
};

void read_file(Settings& s, const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (status.type() == fs::file_type::not_found) return;
    std::ifstream in(file, std::ios::binary);
    if (error || !fs::is_regular_file(status) || !in) {
        log::write("settings: cannot read " + file.string() + "; using the built-in settings");
        return;
    }
    warn_if_open_to_others(file, status.permissions());

    std::stringstream text;
    text << in.rdbuf();
    toml::table root;
    try {
        root = toml::parse(text.str(), file.string());
    } catch (const toml::parse_error& e) {
        log::write("settings: " + file.string() + " does not parse at line " +
                   std::to_string(e.source().begin.line) + ", column " +
                   std::to_string(e.source().begin.column) + ": " +
                   without_source_text(e.description()) + "; using the built-in settings");
        return;
    }
    FileReader(s, file).read(root);
}

// BRIMWELL_SMTP_PORT for smtp.port.
std::string environment_name(const Key& key) {
    std::string name = "BRIMWELL_" + dotted_name(key);
    for (char& c : name) {
        c = c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

void read_environment(Settings& s, const Settings::Environment& env) {
    for (const Key& key : kKeys) {
        const std::string name = environment_name(key);
        const char* value = env(name.c_str());
        if (!value || store_text(key, s, value)) continue;
        std::string line = "settings: " + name;
        if (key.privacy == Privacy::shown) line += "=\"" + std::string(value) + "\"";
        log::write(line + " is not " + expected(key) + keeping(key, s));
    }
}

}  // namespace

const char* Settings::process_environment(const char* name) {
    return std::getenv(name);
}

Settings Settings::load(const fs::path& file, const Environment& env) {
    Settings s;
    read_file(s, file);
    read_environment(s, env);
    return s;
}

std::vector<std::string> Settings::keys() {
    std::vector<std::string> out;
    for (const Key& key : kKeys)
        out.push_back(dotted_name(key));
    return out;
}

std::optional<std::string> Settings::get(std::string_view dotted) const {
    const Key* key = find_key(dotted);
    if (!key) return std::nullopt;
    return text_of(*key, *this);
}

std::string Settings::shown(std::string_view dotted) const {
    const Key* key = find_key(dotted);
    if (!key) return "";
    std::string value = text_of(*key, *this);
    if (key->privacy == Privacy::secret && !value.empty()) return "(hidden)";
    return value;
}

bool Settings::set(std::string_view dotted, std::string_view value) {
    const Key* key = find_key(dotted);
    return key && store_text(*key, *this, value);
}

fs::path default_settings_path(const Settings::Environment& env) {
    const auto usable = [](const char* dir) {
        // An empty or relative XDG folder is to be ignored, as the XDG base directory rules say.
        return dir && fs::path(dir).is_absolute();
    };
    const fs::path tail = fs::path("brimwell") / "settings.toml";
    if (const char* config = env("XDG_CONFIG_HOME"); usable(config)) return fs::path(config) / tail;
    if (const char* home = env("HOME"); usable(home)) return fs::path(home) / ".config" / tail;
    return "settings.toml";
}

}  // namespace brimwell

namespace brimwell::settings {
namespace {
Settings* installed = nullptr;
}

void install(Settings* s) {
    installed = s;
}

Settings& current() {
    static Settings built_in;
    return installed != nullptr ? *installed : built_in;
}

}  // namespace brimwell::settings
