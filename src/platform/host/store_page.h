// This app's page in the app store, which the share button and a good rating open: the store's
// base address (the setting [store] base_url) with the path "/store/apps/details" and the
// app's package id.
#pragma once

#include <string>
#include <string_view>

namespace brimwell {

class Engine;

// The app's package id in the app store (the Android app's id too).
inline constexpr std::string_view kPackageId = "games.puzzle.brw";

// base + "/store/apps/details?id=games.puzzle.brw", with slashes at the end of `base` dropped
// so that no address holds "//store". "" when `base` is empty (no store is set up).
std::string store_page_address(std::string_view base);

// Opens the page under the store set in the settings. With no store set it opens nothing and
// says so in the log, naming the setting; false then, or when the address is refused.
bool open_store_page(Engine& engine);

}  // namespace brimwell
