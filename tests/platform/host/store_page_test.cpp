/*
 * Checks that a base address gives the game's store page, and that an empty one gives no address.
 */
#include "platform/host/store_page.h"

#include <gtest/gtest.h>

namespace brimwell {
namespace {

TEST(StorePage, AddressOfTheGamesPage) {
    EXPECT_EQ(store_page_address("https://store.example"),
              "https://store.example/store/apps/details?id=games.puzzle.brw");
    // Every trailing slash is dropped, so the path joins with exactly one.
    EXPECT_EQ(store_page_address("https://store.example//"),
              "https://store.example/store/apps/details?id=games.puzzle.brw");
    EXPECT_EQ(store_page_address(""), "");
    // A lone slash counts as empty, never yielding a host-less "/store/apps/..." address.
    EXPECT_EQ(store_page_address("/"), "");
}

}  // namespace
}  // namespace brimwell
