// The address of this game's page in the app store, opened by the menu's share button: the
// store's base address (a setting) with the path "/store/apps/details" and the package id.
#pragma once

#include <string>
#include <string_view>

namespace brimwell {

// The game's package id in the app store.
inline constexpr std::string_view kPackageId = "games.puzzle.brw";

// base + "/store/apps/details?id=games.puzzle.brw", with slashes at the end of `base` dropped
// so that no address holds "//store". "" when `base` is empty (no store is set up).
std::string store_page_address(std::string_view base);

}  // namespace brimwell
