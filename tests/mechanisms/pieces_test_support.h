// A level-sized world for the pieces' tests: the level's test world with the pieces'
// components registered as well.
#pragma once

#include "level/level_test_support.h"
#include "mechanisms/register.h"

namespace brimwell::testing {

inline const Registry& pieces_registry() {
    static const Registry r = [] {
        Registry reg;
        register_level_world(reg);
        register_mechanisms_components(reg);
        return reg;
    }();
    return r;
}

class PiecesTest : public LevelTest {
  protected:
    PiecesTest() : LevelTest(pieces_registry()) {}
};

}  // namespace brimwell::testing
