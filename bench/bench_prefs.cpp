// The cost of the preference writes and reads the game makes: a set of an int on a store kept
// in a file (one synced commit, as at every coin change) and the read of a 100-level unlock list
// (as every level button of a timed-mode page does at its set-up).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/pref_store.h"
#include "progress/array_prefs.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one benchmark's store, removed afterwards.
struct ScratchFolder {
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "brimwell-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    fs::path path;
};

void BM_SetIntOnFileStore(benchmark::State& state) {
    ScratchFolder folder;
    auto store = brimwell::PrefStore::open(folder.path / "prefs.db");
    if (store->path().empty()) {
        state.SkipWithError("the store fell back to memory");
        return;
    }
    int32_t coins = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->set_int("starkey", ++coins));
    }
}
BENCHMARK(BM_SetIntOnFileStore);

void BM_GetIntArray100(benchmark::State& state) {
    ScratchFolder folder;
    auto store = brimwell::PrefStore::open(folder.path / "prefs.db");
    brimwell::prefs::install(store.get());
    std::vector<int32_t> levels(100, 0);
    for (std::size_t i = 0; i < 37; ++i)
        levels[i] = 1;
    brimwell::ArrayPrefs::set_int_array("key3", levels);
    for (auto _ : state) {
        auto read = brimwell::ArrayPrefs::get_int_array("key3");
        benchmark::DoNotOptimize(read.data());
    }
    brimwell::prefs::install(nullptr);
}
BENCHMARK(BM_GetIntArray100);

}  // namespace
