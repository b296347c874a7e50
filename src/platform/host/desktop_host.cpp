/*
 * Answers host calls by method name on the local machine: call() checks the arguments, then works
 * on the sign-in and scores in records_ or on the views in overlay_. Wrong arguments and unknown
 * names end in HostError. Signing in has to come before submitting, since a score without a
 * signed-in player is dropped.
 */
#include "platform/host/desktop_host.h"

#include <chrono>
#include <ctime>
#include <utility>

#include "platform/log/log.h"

namespace brimwell {
namespace {

void expect_no_arguments(std::string_view method, const std::vector<HostValue>& args) {
    if (!args.empty()) throw HostError(std::string(method) + " takes no arguments");
}

}  // namespace

DesktopHost::DesktopHost(std::unique_ptr<HostRecords> records, DesktopHostConfig config)
    : records_(std::move(records)), config_(std::move(config)) {
    // Missing records or a missing clock are replaced here, so call() uses both without testing
    // them.
    if (!records_) records_ = HostRecords::open_in_memory();
    if (!config_.today) config_.today = utc_today;
}

void DesktopHost::app_started(bool at_startup_scene) {
    overlay_.close_leaderboards();
    if (at_startup_scene) {
        overlay_.show_splash();
    } else {
        overlay_.hide_splash();
    }
}

HostValue DesktopHost::call(std::string_view method, const std::vector<HostValue>& args) {
    // Asked anew on each call and before the name is looked at, so a failing host changes nothing
    // and even unknown methods report this error.
    if (config_.failing && config_.failing()) {
        throw HostError("host: " + std::string(method) + " failed (the host is set to fail)");
    }
    if (method == "isLogin") {
        expect_no_arguments(method, args);
        return records_->signed_in();
    }
    if (method == "onSignInButtonClicked") {
        expect_no_arguments(method, args);
        // The local player needs no service to sign in: signed in at once, and remembered.
        std::string name = config_.player_name ? config_.player_name() : "";
        // Covers both a missing name callback and one that returns an empty name.
        if (name.empty()) name = "Player";
        records_->sign_in(name);
        return {};
    }
    if (method == "onShowLeaderboardsRequested") {
        expect_no_arguments(method, args);
        overlay_.show_leaderboards(records_->player(), records_->scores());
        return {};
    }
    if (method == "submitScoreOnGBoard") {
        // The count is tested before indexing, and get_if gives null for another type, so one null
        // check below catches both mistakes. Numbers of another type are refused, not converted.
        const std::int32_t* score =
            args.size() == 2 ? std::get_if<std::int32_t>(&args[0]) : nullptr;
        const std::string* board = args.size() == 2 ? std::get_if<std::string>(&args[1]) : nullptr;
        if (score == nullptr || board == nullptr) {
            throw HostError("submitScoreOnGBoard takes a 32-bit score and a leaderboard name");
        }
        // As a leaderboard service does, a score counts only for a signed-in player.
        if (!records_->signed_in()) {
            log::write("host: score " + std::to_string(*score) + " for \"" + *board +
                       "\" not kept: no player is signed in");
            return {};
        }
        records_->submit(*board, *score, config_.today());
        return {};
    }
    if (method == "hideSplashView") {
        expect_no_arguments(method, args);
        overlay_.hide_splash();
        return {};
    }
    throw HostError("host: no method \"" + std::string(method) + "\"");
}

std::filesystem::path host_file_beside(const std::filesystem::path& prefs_file) {
    // Only the last extension is replaced: saves/prefs.json gives saves/prefs.host.db.
    return prefs_file.parent_path() / (prefs_file.stem().string() + ".host.db");
}

std::string utc_today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    // A four-digit year makes ten characters plus the terminator, which fits.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

}  // namespace brimwell
