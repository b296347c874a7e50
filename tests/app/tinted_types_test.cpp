// Every component type of the game that is drawn in a colour says so through tinted(), which
// colour clips ask instead of casting: a type that implements the colour but not the answer
// would never be tinted by a clip.
#include <gtest/gtest.h>

#include "app/game.h"
#include "platform/engine/registry.h"
#include "platform/render/tinted.h"

namespace brimwell {
namespace {

TEST(TintedTypes, EveryRegisteredTypeAnswersAsItsClassIs) {
    const Registry& registry = game_registry();
    int coloured = 0;
    for (const std::string& name : registry.type_names()) {
        const TypeInfo* type = registry.find(name);
        ASSERT_NE(type, nullptr) << name;
        const std::shared_ptr<Component> c = type->create();
        Tinted* by_cast = dynamic_cast<Tinted*>(c.get());
        EXPECT_EQ(c->tinted(), by_cast) << name;
        if (by_cast != nullptr) ++coloured;
    }
    EXPECT_GE(coloured, 2) << "the sprite renderer and the UI's widgets at least";
}

}  // namespace
}  // namespace brimwell
