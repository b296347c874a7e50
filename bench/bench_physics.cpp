// Sugar pouring into a bowl of drawn line pieces and settling in a heap, stepped two ways: with
// bare Box2D, and through the engine with every grain an object of its own with a script. Both
// build the same world (500 thin line pieces as shapes of one static body, grains of radius
// 0.25 and mass 1, the same solver iterations) and run the same episode: the grains pour in
// rows from above the bowl, then the heap comes to rest. The time reported is per physics step;
// the difference between the two is what the engine adds (placements written back to the
// objects, contact calls, the scripts' frame).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"

namespace brimwell {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kEpisodeSteps = 600;  // ten seconds of game time
constexpr int kPieces = 500;
constexpr float kGrainRadius = 0.25f;
constexpr float kLineWidth = 0.3f;
constexpr int kPerRow = 72;          // grains released side by side
constexpr int kStepsPerRow = 4;      // one row every four steps
constexpr float kPourSpeed = 10.0f;  // downwards, so the rows do not overlap

// The bowl: a parabola from (-32, 12) down to (0, -18) and up to (32, 12), cut into pieces.
Vec2 bowl_point(int i) {
    const float x = -32.0f + 64.0f * static_cast<float>(i) / kPieces;
    return {x, -18.0f + 30.0f * x * x / (32.0f * 32.0f)};
}

// The four corners of the piece between two points, as the drawn lines make them.
std::vector<Vec2> piece_corners(Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float len = d.length();
    const Vec2 n = Vec2{-d.y / len, d.x / len} * (kLineWidth * 0.5f);
    return {a + n, b + n, b - n, a - n};
}

Vec2 grain_start(int index) {
    const int column = index % kPerRow;
    return {-20.0f + 40.0f * (static_cast<float>(column) + 0.5f) / kPerRow, 16.0f};
}

// Grains released before step `step` (rows of kPerRow, one every kStepsPerRow steps).
int released_by(int step, int n) {
    return std::min(n, (step / kStepsPerRow + 1) * kPerRow);
}

// ---- Bare Box2D -------------------------------------------------------------------------------

// The bowl and the pour in a bare Box2D world.
class BarePour {
  public:
    explicit BarePour(int n) : n_(n), world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
        b2BodyDef ground_def;
        b2Body* ground = world_->CreateBody(&ground_def);
        for (int i = 0; i < kPieces; ++i) {
            const auto c = piece_corners(bowl_point(i), bowl_point(i + 1));
            b2Vec2 v[4];
            for (int k = 0; k < 4; ++k)
                v[k] = {c[k].x, c[k].y};
            b2PolygonShape shape;
            shape.Set(v, 4);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.friction = 0.4f;
            ground->CreateFixture(&fd);
        }
        circle_.m_radius = kGrainRadius;
        grain_fixture_.shape = &circle_;
        grain_fixture_.density = 1;
        grain_fixture_.friction = 0.4f;
        grains_.reserve(static_cast<std::size_t>(n));
    }

    // Releases the grains due before step `s`, then steps.
    void step(int s) {
        const int due = released_by(s, n_);
        while (static_cast<int>(grains_.size()) < due) {
            const Vec2 p = grain_start(static_cast<int>(grains_.size()));
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position = {p.x, p.y};
            bd.linearVelocity = {0, -kPourSpeed};
            bd.angularDamping = 0.05f;
            b2Body* b = world_->CreateBody(&bd);
            b->CreateFixture(&grain_fixture_);
            b2MassData md;
            b->GetMassData(&md);
            md.I *= 1.0f / md.mass;
            md.mass = 1;
            b->SetMassData(&md);
            grains_.push_back(b);
        }
        world_->Step(kStep, 8, 3);
    }

    int awake() const {
        int n = 0;
        for (const b2Body* b : grains_)
            n += b->IsAwake() ? 1 : 0;
        return n;
    }
    double mean_y() const {
        double h = 0;
        for (const b2Body* b : grains_)
            h += b->GetPosition().y;
        return h / n_;
    }

  private:
    int n_;
    std::unique_ptr<b2World> world_;
    b2CircleShape circle_;
    b2FixtureDef grain_fixture_;
    std::vector<b2Body*> grains_;
};

void BM_PourBareBox2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::int64_t steps = 0;
    int awake_at_end = 0;
    double height = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pour = std::make_unique<BarePour>(n);
        state.ResumeTiming();
        for (int s = 0; s < kEpisodeSteps; ++s) {
            pour->step(s);
            ++steps;
        }
        state.PauseTiming();
        awake_at_end = pour->awake();
        height = pour->mean_y();
        pour.reset();
        state.ResumeTiming();
    }
    state.counters["per_step"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["awake_at_end"] = awake_at_end;
    state.counters["mean_y"] = height;
}
BENCHMARK(BM_PourBareBox2D)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// ---- Through the engine -----------------------------------------------------------------------

// A grain's script as the game's grains have one: it ages every frame and leaves when it falls
// out of the level, and it hears its collisions.
class PouredGrain : public Component {
  public:
    float age = 0;
    int collisions = 0;

  protected:
    void update() override {
        age += engine().clock().delta_time;
        if (transform().position().y < -40.0f) engine().destroy(game_object());
    }
    void on_collision_enter(const Collision&) override { ++collisions; }
};

const Registry& bench_registry() {
    static const Registry r = [] {
        Registry reg;
        register_physics_components(reg);
        reg.add<PouredGrain>("PouredGrain");
        return reg;
    }();
    return r;
}

// The same bowl and pour through the engine: the bowl one object of 500 piece colliders,
// each grain an object with a body, a circle and a script.
class EnginePour {
  public:
    explicit EnginePour(int n) : n_(n) {
        EngineConfig config;
        config.registry = &bench_registry();
        engine_ = std::make_unique<Engine>(config);
        physics_ = &engine_->add_system(std::make_unique<PhysicsWorld>());
        GameObject& line = engine_->create_object("line");
        for (int i = 0; i < kPieces; ++i) {
            GameObject& piece = engine_->create_object("piece", &line);
            piece.add_component<PolygonCollider2D>().set_path(
                piece_corners(bowl_point(i), bowl_point(i + 1)));
        }
        engine_->frame(kStep);
        first_step_ = physics_->step_count();
        grains_.reserve(static_cast<std::size_t>(n));
    }

    void step(int s) {
        const int due = released_by(s, n_);
        while (static_cast<int>(grains_.size()) < due) {
            const Vec2 p = grain_start(static_cast<int>(grains_.size()));
            // Built switched off and then shown, as a loaded template is: the body and
            // its circle are made once, in place, as the bare world makes them.
            GameObject& g = engine_->create_object("dp(Clone)");
            g.set_active(false);
            g.transform().set_local_position({p.x, p.y, 0});
            auto& rb = g.add_component<Rigidbody2D>();
            rb.set_mass(1);
            rb.set_velocity({0, -kPourSpeed});
            g.add_component<CircleCollider2D>().set_radius(kGrainRadius);
            grains_.push_back(&g.add_component<PouredGrain>());
            g.set_active(true);
        }
        engine_->frame(kStep);
    }

    std::int64_t steps() const { return physics_->step_count() - first_step_; }
    double box2d_ms() const { return physics_->box2d_ms(); }
    int awake() const {
        int n = 0;
        for (PouredGrain* g : grains_)
            n += g->game_object().get_component<Rigidbody2D>()->is_awake() ? 1 : 0;
        return n;
    }
    long collisions() const {
        long n = 0;
        for (PouredGrain* g : grains_)
            n += g->collisions;
        return n;
    }
    double mean_y() const {
        double h = 0;
        for (PouredGrain* g : grains_)
            h += g->transform().position().y;
        return h / n_;
    }

  private:
    int n_;
    std::unique_ptr<Engine> engine_;
    PhysicsWorld* physics_ = nullptr;
    std::int64_t first_step_ = 0;
    std::vector<PouredGrain*> grains_;
};

void BM_PourThroughEngine(benchmark::State& state) {
    log::set_echo(false);
    const int n = static_cast<int>(state.range(0));
    std::int64_t steps = 0;
    int awake_at_end = 0;
    long collisions = 0;
    double height = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pour = std::make_unique<EnginePour>(n);
        state.ResumeTiming();
        for (int s = 0; s < kEpisodeSteps; ++s)
            pour->step(s);
        state.PauseTiming();
        steps += pour->steps();
        awake_at_end = pour->awake();
        collisions = pour->collisions();
        height = pour->mean_y();
        pour.reset();
        state.ResumeTiming();
    }
    if (collisions == 0) state.SkipWithError("no grain reported a collision: nothing fell");
    state.counters["per_step"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["awake_at_end"] = awake_at_end;
    state.counters["mean_y"] = height;
}
BENCHMARK(BM_PourThroughEngine)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// ---- Side by side -------------------------------------------------------------------------------

// Both worlds in one process, stepped in turn, step by step, each step of each timed on its
// own: a busy machine slows both alike, so their ratio holds where two separate runs drift.
// The engine's world computes the very same steps (`same_heap` is 1 when both heaps end at
// the same height).
void BM_PourLockStep(benchmark::State& state) {
    log::set_echo(false);
    const int n = static_cast<int>(state.range(0));
    double bare_ms = 0, engine_ms = 0, engine_box2d_ms = 0;
    std::int64_t steps = 0;
    bool same = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto bare = std::make_unique<BarePour>(n);
        auto through = std::make_unique<EnginePour>(n);
        const double box2d_before = through->box2d_ms();
        state.ResumeTiming();
        for (int s = 0; s < kEpisodeSteps; ++s) {
            const auto t0 = std::chrono::steady_clock::now();
            bare->step(s);
            const auto t1 = std::chrono::steady_clock::now();
            through->step(s);
            const auto t2 = std::chrono::steady_clock::now();
            bare_ms += std::chrono::duration<double, std::milli>(t1 - t0).count();
            engine_ms += std::chrono::duration<double, std::milli>(t2 - t1).count();
        }
        state.PauseTiming();
        steps += kEpisodeSteps;
        engine_box2d_ms += through->box2d_ms() - box2d_before;
        same = same && bare->mean_y() == through->mean_y();
        through.reset();
        bare.reset();
        state.ResumeTiming();
    }
    state.counters["bare_ms"] = bare_ms / steps;
    state.counters["engine_ms"] = engine_ms / steps;
    state.counters["engine_box2d_ms"] = engine_box2d_ms / steps;
    state.counters["engine_over_bare"] = engine_ms / bare_ms;
    state.counters["same_heap"] = same ? 1 : 0;
}
BENCHMARK(BM_PourLockStep)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace brimwell
