// The data check behind --check-data: every scene and template built, the sprite catalogue
// (sprites.json and sprites/*.json) read, and every sprite name a scene or template gives
// resolved in it. Nothing runs: no script starts, no window opens.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace brimwell {

class Registry;

struct DataCheckResult {
    // One text per problem, naming its file and, where there is one, the object and field.
    std::vector<std::string> problems;
    std::size_t scenes = 0, templates = 0, sprites = 0;
    // False when the catalogue did not load, so that no sprite name could be looked up.
    bool sprite_names_checked = false;
};

DataCheckResult check_data(const std::filesystem::path& data_dir, const Registry& registry);

}  // namespace brimwell
