// The registry of every component type and class-wide value of the program, built once.
#pragma once

namespace brimwell {

class Registry;

// The game's registry. Built on first use, before any class-wide value changes, so that the
// values it records as first values are the program's starting ones.
const Registry& game_registry();

}  // namespace brimwell
