// The home menu's page graph as data: every object the menu's set-up finds, when it hides it,
// and for each page the step back from it, which the back key takes, together with the button
// operations that turn between the page and the one before it. The home controller derives its
// set-up, its back-key chain and its page-turning operations from this one table.
#pragma once

#include <span>
#include <string_view>

namespace brimwell::home_pages {

// When the set-up hides an object. Finds see shown objects only, so the set-up finds every
// object of a group before it hides any of the next group's.
enum class SetUp {
    Kept,          // found first and left as the scene has it
    HiddenAtEnd,   // found first, hidden at the end of the set-up
    HiddenAtOnce,  // found after the first group and hidden as soon as it is found
    HiddenLate,    // found after those, then hidden all together
};

struct Entry {
    std::string_view name;
    SetUp set_up;
    // The panel that one step back from this page shows ("": not a page with a step back).
    std::string_view back_to = {};
    // The operation that turns from `back_to` to this page, and the one that turns back
    // ("": none; the first pages are opened and left by the mode operations).
    std::string_view next_op = {};
    std::string_view back_op = {};
    // The back key's step from this page also shows the banner again.
    bool banner = false;
};

// In the set-up's order of finding within each group, which is also the order in which the
// back key looks for the shown page to step back from.
std::span<const Entry> entries();

}  // namespace brimwell::home_pages
