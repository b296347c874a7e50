/*
 * Checks the game data by building every template and scene with a real engine and collecting what
 * goes wrong as text. The sprite catalogue is loaded first; each built object tree is then walked,
 * and the sprite names its components hold are looked up in it. Problems from all files gather in
 * one result, so a single run reports them together.
 */
#include "app/data_check.h"

#include <functional>
#include <optional>
#include <string_view>
#include <variant>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_data.h"
#include "platform/render/sprite_catalogue.h"

namespace brimwell {
namespace {

// The fields that name a sprite of the catalogue, by component type.
struct SpriteField {
    std::string_view type, field;
};
// The names must match the registered type and field names exactly: a row that matches nothing is
// passed over without a message. A component that gains a sprite field needs a row here to be
// checked.
constexpr SpriteField kSpriteFields[] = {
    {"UiSprite", "sprite_name"},
    {"UiButton", "normal_sprite"},
    {"SpriteRenderer", "sprite"},
    {"move_line", "sprite2"},
};

// Reports every sprite name given under `root` that the catalogue lacks.
void check_sprites(const GameObject& root, const std::string& parent_path, const std::string& file,
                   const Registry& registry, const SpriteCatalogue& catalogue,
                   std::vector<std::string>& problems) {
    // A child "Icon" under a root "Panel" is reported as "Panel/Icon".
    const std::string path = parent_path.empty() ? root.name() : parent_path + "/" + root.name();
    for (const auto& component : root.components()) {
        const TypeInfo* type = registry.find(component->type_name());
        if (type == nullptr) continue;
        for (const SpriteField& sf : kSpriteFields) {
            if (type->name != sf.type) continue;
            const FieldInfo* field = type->field(sf.field);
            if (field == nullptr || !field->get) continue;
            // The value is read from the built component, so the check sees what it holds after
            // loading and not the text of the file.
            const FieldValue value = field->get(*component);
            const auto* name = std::get_if<std::string>(&value);
            // An empty name, or a field that does not hold a string, is not a problem.
            if (name == nullptr || name->empty() || catalogue.find(*name) != nullptr) continue;
            problems.push_back(file + ": object \"" + path + "\": " + std::string(sf.type) + "." +
                               std::string(sf.field) + ": no sprite \"" + *name +
                               "\" in the sprite catalogue");
        }
    }
    for (const auto& child : root.children())
        check_sprites(*child, path, file, registry, catalogue, problems);
}

}  // namespace

DataCheckResult check_data(const std::filesystem::path& data_dir, const Registry& registry) {
    DataCheckResult result;
    std::optional<SpriteCatalogue> catalogue;
    try {
        catalogue = SpriteCatalogue::load(data_dir / "sprites.json");
        result.sprites = catalogue->size();
        // Set only after a successful load. Without a catalogue the templates and scenes are still
        // built, but no sprite names are compared.
        result.sprite_names_checked = true;
    } catch (const CatalogueError& e) {
        result.problems.push_back(e.what());
    }

    EngineConfig config;
    config.data_dir = data_dir;
    config.registry = &registry;
    Engine engine(config);
    SceneData& data = engine.data();
    const auto check = [&](const std::string& kind, const std::string& name, const auto& build) {
        const std::string file = (data_dir / kind / (name + ".json")).string();
        try {
            // The returned vector lives until the loop ends and so keeps the built roots alive
            // while they are walked.
            for (const auto& root : build(name)) {
                if (catalogue)
                    check_sprites(*root, "", file, registry, *catalogue, result.problems);
            }
        } catch (const std::exception& e) {
            // A file that fails to build adds its message, and the check goes on with the next
            // one.
            result.problems.push_back(e.what());
        }
    };
    const auto templates = data.template_names();
    const auto scenes = data.scene_names();
    result.templates = templates.size();
    result.scenes = scenes.size();
    for (const auto& name : templates) {
        check("prefabs", name, [&](const std::string& n) {
            // A template has one root; putting it in a vector lets it share the loop that walks a
            // scene's roots.
            return std::vector<std::shared_ptr<GameObject>>{data.build_template(engine, n)};
        });
    }
    for (const auto& name : scenes) {
        check("scenes", name, [&](const std::string& n) { return data.build_scene(engine, n); });
    }
    return result;
}

}  // namespace brimwell
