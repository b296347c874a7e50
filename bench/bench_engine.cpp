// One engine frame with N scripted objects: each script does a little work in its update and
// keeps a timed sequence running that waits a frame at a time.
#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"

namespace brimwell {
namespace {

class Spinner : public Component {
  public:
    float angle = 0;
    int ticks = 0;

  protected:
    void start() override { start_routine("tick", tick()); }
    void update() override {
        angle += 90.0f * engine().clock().delta_time;
        if (angle > 360.0f) angle -= 360.0f;
    }

  private:
    Routine tick() {
        for (;;) {
            co_await next_frame();
            ++ticks;
        }
    }
};

const Registry& bench_registry() {
    static const Registry r = [] {
        Registry reg;
        reg.add<Spinner>("Spinner");
        return reg;
    }();
    return r;
}

void BM_EngineFrame(benchmark::State& state) {
    log::set_echo(false);
    EngineConfig config;
    config.registry = &bench_registry();
    Engine engine(config);
    const auto n = state.range(0);
    GameObject& parent = engine.create_object("grains");
    for (int64_t i = 0; i < n; ++i) {
        GameObject& o = engine.create_object("g", &parent);
        o.add_component<Spinner>();
    }
    engine.frame(1.0f / 60.0f);  // the starts
    for (auto _ : state)
        engine.frame(1.0f / 60.0f);
    // A frame that skipped the scripts would look fast; make sure they ran.
    const auto spinners = engine.all_components<Spinner>();
    if (spinners.empty() || spinners.front()->ticks < static_cast<int>(state.iterations())) {
        state.SkipWithError("the scripts' timed sequences did not run every frame");
    }
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brimwell
