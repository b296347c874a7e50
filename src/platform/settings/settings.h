// The game's settings: the addresses, ids and SMTP login it needs but does not build in, read
// from a human-edited TOML file and then from BRIMWELL_<SECTION>_<KEY> environment variables.
// Every key is listed once, in one table in settings.cpp, that drives loading, the environment,
// get and set; a new key is one line there plus its field here. Problems with the file are
// reported on the platform log and never stop the game; the SMTP password never reaches the log.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimwell {

struct Settings {
    // Reads one environment variable by name; nullptr when it is not set. Tests pass their own
    // so that they never change the process environment.
    using Environment = std::function<const char*(const char*)>;

    // The ad service the ad engine asks for its network order.
    struct AdService {
        std::string base_url;
        std::string app_number = "1104";  // the app's number at the ad service
        std::string ca_file;  // a PEM file of a private CA to trust as well (tests, staging)
    } ad_service;

    // Network A's app id and its three ad zones.
    struct NetworkA {
        std::string app_id;
        std::string interstitial_zone;
        std::string banner_zone;
        std::string rewarded_zone;
    } network_a;

    // Network F's three placements.
    struct NetworkF {
        std::string banner_placement;
        std::string interstitial_placement;
        std::string rewarded_placement;
    } network_f;

    // Network U's game id and its three placements.
    struct NetworkU {
        std::string game_id;
        std::string banner_placement;
        std::string interstitial_placement;
        std::string rewarded_placement;
    } network_u;

    // The app store the rating prompt opens.
    struct Store {
        std::string base_url;
    } store;

    // The relay the feedback mail is sent through.
    struct Smtp {
        std::string host;
        int port = 3535;
        std::string user;
        std::string password;  // never logged; shown() hides it
        std::string support_address;
        std::string ca_file;       // a PEM file of certificates to trust for the relay ("" none)
        bool allow_plain = false;  // a relay that offers no TLS gets the login in clear
    } smtp;

    // The desktop host.
    struct Host {
        std::string player_name;  // the local player's name
        bool fail = false;        // every host call fails (to try the game's failure paths)
    } host;

    // How the game draws its picture.
    struct Render {
        std::string font;  // a TrueType file for all text; empty: DejaVu Sans, found as usual
    } render;

    // The process environment (std::getenv).
    static const char* process_environment(const char* name);

    // Reads `file` over the built-in values, then applies the environment overrides. Never fails:
    // a missing file is silent and gives the built-in values; a file that does not parse, an
    // unknown section or key, a value of the wrong type, a file other users may open and a bad
    // environment value each give one log line, and the key concerned keeps its earlier value.
    static Settings load(const std::filesystem::path& file,
                         const Environment& env = process_environment);

    // Every known key as "section.key", in the order of the settings file.
    static std::vector<std::string> keys();

    // The value of "section.key" as text (ints in decimal), or nullopt for an unknown key.
    // Returns the SMTP password itself, for the code that logs in; displays use shown().
    std::optional<std::string> get(std::string_view dotted) const;

    // The value of "section.key" for display: "(hidden)" for a non-empty secret, "" for an
    // unknown key, else what get() returns.
    std::string shown(std::string_view dotted) const;

    // Sets "section.key" from text, as the environment does. False, changing nothing, for an
    // unknown key or a value the key does not take (a port outside 1..65535, say).
    bool set(std::string_view dotted, std::string_view value);
};

// Where the settings file lives when no --settings is given:
// $XDG_CONFIG_HOME/brimwell/settings.toml, else ~/.config/brimwell/settings.toml, else
// settings.toml in the working folder when neither variable is usable.
std::filesystem::path default_settings_path(
    const Settings::Environment& env = Settings::process_environment);

}  // namespace brimwell

// The settings the running game reads (the relay login of the feedback mail, the app store's
// address). The program installs the settings it loaded; until then (and in tests that install
// nothing) a built-in set with only the built-in values answers. Main thread only.
namespace brimwell::settings {

// Makes `s` the current settings; the caller keeps it alive, and installs another (or nullptr,
// back to the built-in set) before destroying it.
void install(Settings* s);
Settings& current();

}  // namespace brimwell::settings
