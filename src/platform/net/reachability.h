// Whether the internet can be reached, as the platform reports it: on the desktop, whether any
// network interface other than loopback is up with an address. The scenario runner and tests
// can pin the answer.
#pragma once

#include <optional>

namespace brimwell::net {

bool internet_reachable();

// Pins the answer (nullopt: ask the platform again).
void set_internet_override(std::optional<bool> reachable);

}  // namespace brimwell::net
