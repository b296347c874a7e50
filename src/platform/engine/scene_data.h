// The game's data files: scenes (data/scenes/NAME.json) and templates (data/prefabs/NAME.json),
// read once and kept, and built into object trees. A file that does not parse, an unknown
// component or field, or a reference that does not resolve is a DataError naming the file,
// the object path and the field.
//
// An object is written as
//   { "name": "cup", "tag": "", "active": true, "position": [x, y, z], "rotation": [x, y, z],
//     "scale": [x, y, z] or s, "components": [ { "type": "Cup", "m_need": 20 } ],
//     "children": [ ... ] }
// and a scene as { "objects": [ ... ] }. An object may instead start from a template:
//   { "template": "cup", "name": "cup_red", "position": [...],
//     "components": [ { "type": "Cup", "m_color": "#d9534f" } ] }
// which takes the name given, else the name the template's root has, else the template's
// name; a listed component that the template already has gets the given fields changed, and
// any other is added. Object references in fields are paths of names: in a scene from its
// top level (the first name anywhere, as finds do), in a template from its root ("." is the
// root itself); inactive objects count.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brimwell {

class Engine;
class GameObject;
class Registry;

class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Deepest nesting of children (templates' objects included) a scene may have; a real level has
// fewer than ten. Deeper files are refused with the file and the object path.
inline constexpr std::size_t kMaxChildDepth = 256;

class SceneData {
  public:
    SceneData(std::filesystem::path dir, const Registry& registry);
    ~SceneData();

    const std::filesystem::path& dir() const { return dir_; }
    bool has_scene(std::string_view name) const;
    bool has_template(std::string_view name) const;
    std::vector<std::string> scene_names() const;
    std::vector<std::string> template_names() const;

    // Builds the scene's top-level objects; they are not yet part of the engine's scene and
    // not awake. Throws DataError.
    std::vector<std::shared_ptr<GameObject>> build_scene(Engine& engine, std::string_view name);
    // Builds one object from a template, its root named "NAME(Clone)". Throws DataError.
    std::shared_ptr<GameObject> build_template(Engine& engine, std::string_view name);

    // Builds every scene and template and returns every problem found, one text each.
    std::vector<std::string> check_all(Engine& engine);

  private:
    struct Impl;
    std::filesystem::path dir_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace brimwell
