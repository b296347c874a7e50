// The scene and template loader on any file: JSON in, a built scene or a DataError out, never
// a crash, a hang or another exception. The game's own templates stand beside the fuzzed file,
// so that references to them build as in a level. The first byte chooses whether the rest is
// read as a scene or as a template.
#include <cstdint>
#include <string>

#include "app/game.h"
#include "fuzz_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_data.h"
#include "platform/log/log.h"

using namespace brimwell;
namespace fs = std::filesystem;

namespace {

const fs::path& data_dir() {
    static const fs::path dir = [] {
        const fs::path d = fuzz::work_dir() / "data";
        fs::create_directories(d / "scenes");
        fs::create_directories(d / "prefabs");
        for (const auto& e : fs::directory_iterator(BRIMWELL_SOURCE_DIR "/data/prefabs"))
            fs::create_symlink(e.path(), d / "prefabs" / e.path().filename());
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (log::set_echo(false), true);
    (void)quiet;
    if (size == 0) return 0;
    const bool as_template = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const fs::path& dir = data_dir();
    fuzz::write_file(dir / (as_template ? "prefabs" : "scenes") / "fuzzed.json", text);

    EngineConfig config;
    config.data_dir = dir;
    config.registry = &game_registry();
    Engine engine(config);
    try {
        if (as_template) {
            engine.data().build_template(engine, "fuzzed");
        } else {
            engine.data().build_scene(engine, "fuzzed");
        }
    } catch (const DataError&) {
        // Refused, as bad data must be.
    }
    fs::remove(dir / (as_template ? "prefabs" : "scenes") / "fuzzed.json");
    return 0;
}
