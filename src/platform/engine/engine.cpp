/*
 * Runs the game one frame at a time over a tree of objects, whose components are called through
 * hooks. A frame advances the clock, steps physics, then passes through starts, updates, timed
 * sequences and the GUI, and last of all sweeps destroyed objects and swaps in a requested scene.
 * Objects are owned by the root list or by their parent, while live_ lists their components flat,
 * with two arrays of skip marks kept slot for slot beside it. Destruction has two stages: marking
 * takes effect at once, but hooks and release wait for the sweep, so pointers stay good during the
 * passes. What hooks throw is logged and goes no further.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/engine/registry.h"
#include "platform/engine/scene_data.h"
#include "platform/engine/services.h"
#include "platform/log/log.h"

namespace brimwell {

// Pointers to virtual members: a call through one still reaches the override of the component's
// concrete type.
const Engine::Hook Engine::kAwake = &Component::awake;
const Engine::Hook Engine::kOnEnable = &Component::on_enable;
const Engine::Hook Engine::kStart = &Component::start;
const Engine::Hook Engine::kUpdate = &Component::update;
const Engine::Hook Engine::kOnGui = &Component::on_gui;
const Engine::Hook Engine::kOnDisable = &Component::on_disable;
const Engine::Hook Engine::kOnDestroy = &Component::on_destroy;
const Engine::Hook Engine::kMouseDown = &Component::on_mouse_down;
const Engine::Hook Engine::kMouseDrag = &Component::on_mouse_drag;
const Engine::Hook Engine::kMouseUp = &Component::on_mouse_up;

namespace {

// Game time is summed from frame times, so a wait of 0.3 s at 60 frames per second must
// not miss its 18th frame by a rounding error.
constexpr double kTimeEpsilon = 1e-6;
// At the default step of 1/60 s, five steps cover about 0.083 s of game time; a longer frame loses
// the rest of its physics.
constexpr int kMaxPhysicsStepsPerFrame = 5;

// Logs and swallows what f throws, so one failing script does not keep the others from their
// calls.
template <class F>
void guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log::write(std::string("Error ") + e.what());
    } catch (...) {
        log::write("Error unknown exception");
    }
}

// Visits an object before its children. The list is copied after f has run on the parent, so
// children that f adds to it are visited too.
template <class F>
void for_tree(GameObject& root, F&& f) {
    f(root);
    // Children may change while we walk (a script re-parents or creates objects).
    const auto children = root.children();
    for (const auto& c : children)
        for_tree(*c, f);
}

bool is_http_address(std::string_view url) {
    auto starts = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    // Spaces, line breaks and other control characters refuse the whole address; bytes above 0x7f
    // pass.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

}  // namespace

// One started sequence. The run owns the coroutine through handle, and an empty handle means the
// coroutine is gone and the entry only waits to be erased. `running` is true just while the body
// executes, when the coroutine must not be destroyed.
struct Engine::Run {
    Routine::Handle handle;
    Component* owner;
    std::string name;
    bool stopped = false;
    bool running = false;
};

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    const Clock& clock = p.engine->clock();
    p.resume_frame = clock.frame_count + 1;
    p.resume_time = s > 0 ? clock.time + s : -1e300;
}

// ---- Component --------------------------------------------------------------------------

Transform& Component::transform() const {
    return object_->transform();
}
Engine& Component::engine() const {
    return object_->engine();
}

bool Component::is_active_and_enabled() const {
    return enabled_ && !object_->is_destroyed() && object_->active_in_hierarchy();
}

std::string_view Component::type_name() const {
    return type_ != nullptr ? std::string_view(type_->name) : std::string_view{};
}

// enabled_called_ pairs the hooks: on_disable follows only an on_enable that was called. It
// changes before the hook runs, so an on_enable that disables its own component gets its
// on_disable at once, nested inside.
void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine& e = engine();
    e.enabled_changed();
    // The flag alone is enough here: wake reads it when the object becomes active and calls
    // on_enable then, after awake.
    if (object_->is_destroyed() || !object_->active_in_hierarchy() || !awoken_) return;
    if (enabled && !enabled_called_) {
        enabled_called_ = true;
        e.invoke(*this, Engine::kOnEnable);
    } else if (!enabled && enabled_called_) {
        enabled_called_ = false;
        e.invoke(*this, Engine::kOnDisable);
    }
}

void Component::start_routine(std::string name, Routine routine) {
    engine().start_routine(*this, std::move(name), std::move(routine));
}
void Component::stop_routines(std::string_view name) {
    engine().stop_routines(*this, name);
}
int Component::running_routines(std::string_view name) const {
    return engine().running_routines(*this, name);
}

// ---- Engine -----------------------------------------------------------------------------

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      registry_(config_.registry),
      data_(std::make_unique<SceneData>(config_.data_dir, *config_.registry)),
      random_(config_.seed) {
    // Services from the config are only pointed to and must outlive their use here; without them
    // the engine makes headless ones and owns them.
    if (config_.services != nullptr) {
        services_ = config_.services;
    } else {
        own_services_ = std::make_unique<HeadlessServices>();
        services_ = own_services_.get();
    }
}

Engine::~Engine() {
    // Scripts see their scene end as they would at a scene load.
    for (auto& r : runs_) {
        // Destroying a suspended coroutine runs the destructors of its locals. This comes before
        // the objects go, while the owners still exist.
        if (r->handle) r->handle.destroy();
    }
    runs_.clear();
    // on_destroy calls may make new objects; finish those too, but not without end.
    for (int round = 0; round < 16 && !roots_.empty(); ++round) {
        // The list is emptied before the hooks run, so roots made by on_destroy gather in a fresh
        // roots_ for the next round. After 16 rounds the rest are dropped without their hooks.
        const auto roots = std::exchange(roots_, {});
        for (const auto& root : roots)
            guarded([&] { finish_tree(*root); });
    }
    roots_.clear();
    doomed_.clear();
}

// The list the object joins holds the shared pointer that keeps it alive, so the returned
// reference is good until the object has been destroyed and swept.
GameObject& Engine::create_object(std::string name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(*this, std::move(name));
    obj->woken_ = true;
    obj->parent_ = parent;
    (parent != nullptr ? parent->children_ : roots_).push_back(obj);
    return *obj;
}

// Depth-first search. The first part of the path may match at any depth, the later parts only step
// by step through children: "a/b/c" finds an "a" anywhere, then its child "b", then that one's
// child "c". A leading slash is dropped and does not tie the search to the roots.
GameObject* Engine::find_in(std::string_view path, bool active_only) const {
    if (path.empty()) return nullptr;
    if (path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);

    GameObject* found = nullptr;
    std::function<bool(GameObject&)> visit = [&](GameObject& o) -> bool {
        // Returning here skips the whole subtree, so testing active_self on the way down is enough
        // to leave out objects below an inactive parent.
        if (o.is_destroyed() || (active_only && !o.active_self())) return false;
        if (o.name() == first) {
            GameObject* at = &o;
            std::string_view r = rest;
            while (at != nullptr && !r.empty()) {
                const auto s = r.find('/');
                at = at->child(r.substr(0, s));
                if (at != nullptr && active_only && !at->active_self()) at = nullptr;
                r = s == std::string_view::npos ? std::string_view{} : r.substr(s + 1);
            }
            // When the rest of the path fails under this match, the search goes on below it and
            // beside it. With two objects named "cup" and only the second holding a "lid",
            // "cup/lid" still finds that lid.
            if (at != nullptr) {
                found = at;
                return true;
            }
        }
        for (const auto& c : o.children()) {
            if (visit(*c)) return true;
        }
        return false;
    };
    for (const auto& root : roots_) {
        if (visit(*root)) break;
    }
    return found;
}

GameObject* Engine::find(std::string_view name_or_path) const {
    return find_in(name_or_path, true);
}

GameObject* Engine::find_any(std::string_view name_or_path) const {
    return find_in(name_or_path, false);
}

Handle<GameObject> Engine::find_handle(std::string_view name_or_path) const {
    if (GameObject* o = find_in(name_or_path, true)) return o->handle();
    return Handle<GameObject>::missing("\"" + std::string(name_or_path) +
                                       "\" (looked for in scene \"" + scene_name_ + "\")");
}

// The object joins the roots before it is woken, so its own awake can already find it by name. The
// returned pointer is good even if a hook destroys the object at once, since that only marks it
// until the sweep.
GameObject* Engine::instantiate(std::string_view template_name) {
    std::shared_ptr<GameObject> obj;
    try {
        obj = data_->build_template(*this, template_name);
    } catch (const std::exception& e) {
        log::write(std::string("Error ") + e.what());
        return nullptr;
    }
    adopt_root(obj);
    wake_tree(*obj);
    return obj.get();
}

// Clears the parent but does not take the object out of an old parent's list, so it is meant for
// an object that is in no list yet. Waking is left to the caller.
void Engine::adopt_root(std::shared_ptr<GameObject> object) {
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
}

// Gives the component a slot in live_ and the same slot in both mark arrays, which must stay
// equally long. Repeated calls do nothing, which wake_tree relies on when a tree is activated
// again. A component without a registered type starts unmarked, as its hooks are not known yet.
void Engine::register_component(Component& c) {
    if (c.index_ != Component::kUnregistered) return;
    c.index_ = live_.size();
    live_.push_back(&c);
    const TypeInfo* type = c.type();
    no_update_.push_back(type != nullptr && !type->has_update ? 1 : 0);
    no_gui_.push_back(type != nullptr && !type->has_gui ? 1 : 0);
}

// Inactive parts are registered as well, so count_components sees them. The whole tree has its
// slots before the first hook runs.
void Engine::wake_tree(GameObject& root) {
    for_tree(root, [&](GameObject& o) {
        for (const auto& c : o.components_)
            register_component(*c);
    });
    if (root.active_in_hierarchy()) wake(root);
}

// Goes component by component: the first one's awake and on_enable both run before the second
// one's awake. Parents come before children. On a later activation awoken_ is already set, so only
// on_enable is called again.
void Engine::wake(GameObject& o) {
    if (!o.active_ || o.destroyed_) return;
    o.woken_ = true;
    // The components the object had when its turn came: a hook may add more (woken as they are
    // added), and none goes away before the frame ends, so indexes stay good.
    const std::size_t n = o.components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = o.components_[i].get();
        if (!c->awoken_) {
            c->awoken_ = true;
            invoke(*c, kAwake);
            queue_start(*c);
        }
        // The state is read afresh because awake may have disabled the component or deactivated or
        // destroyed the object.
        if (c->enabled_ && !c->enabled_called_ && o.active_in_hierarchy() && !o.destroyed_) {
            c->enabled_called_ = true;
            invoke(*c, kOnEnable);
        }
    }
    if (o.children_.empty()) return;
    // A hook may move children away, so the walk goes over the ones there were.
    const auto children = o.children_;
    for (const auto& ch : children)
        wake(*ch);
}

// Called after the change, with the state from before it. When a parent keeps the object inactive,
// both are false and nothing happens.
void Engine::activation_changed(GameObject& object, bool was_active) {
    const bool now = object.active_in_hierarchy();
    if (was_active == now) return;
    // Makes run_starts look again at components that were waiting for their object to become
    // active.
    ++start_stamp_;
    if (now) {
        wake_tree(object);
        return;
    }
    std::function<void(GameObject&)> sleep = [&](GameObject& o) {
        // The object itself has just turned inactive, so it is exempt from this test; a child
        // inactive in its own right was put to sleep earlier, with everything below it.
        if (&o != &object && !o.active_) return;  // was inactive already
        // on_disable may add components to the object.
        const auto components = o.components_;
        for (const auto& c : components) {
            // Deactivation ends the sequences for good: activating the object again does not bring
            // them back. Disabling a component alone leaves its sequences running.
            stop_all_routines(*c);
            if (c->enabled_called_) {
                c->enabled_called_ = false;
                invoke(*c, kOnDisable);
            }
        }
        const auto children = o.children_;
        for (const auto& ch : children)
            sleep(*ch);
    };
    sleep(object);
}

void Engine::destroy(GameObject& object, float delay) {
    if (object.destroyed_) return;
    if (delay > 0) {
        // A weak pointer, so a pending destruction does not keep the object alive. The due moment
        // is in game time and does not arrive while the scale is 0. The heap keeps the earliest
        // one in front.
        pending_destroy_.push_back(
            {object.weak_from_this(), clock_.time + delay, destroy_orders_++});
        std::push_heap(pending_destroy_.begin(), pending_destroy_.end(), PendingDestroy::later);
        return;
    }
    mark_destroyed(object);
}

// Flags the whole tree and ends its sequences at once, but queues only the top object. Hooks and
// removal follow in sweep_destroyed, and the shared pointer in doomed_ keeps the object alive
// until then.
void Engine::mark_destroyed(GameObject& object) {
    if (object.destroyed_) return;
    for_tree(object, [&](GameObject& o) {
        o.destroyed_ = true;
        for (const auto& c : o.components_)
            stop_all_routines(*c);
    });
    doomed_.push_back(object.shared_from_this());
}

// The mark goes on the root, because unload_scene looks only at roots. The whole tree around the
// object therefore survives.
void Engine::dont_destroy_on_load(GameObject& object) {
    GameObject* top = &object;
    while (top->parent_ != nullptr)
        top = top->parent_;
    top->survives_ = true;
}

void Engine::finish_tree(GameObject& object) {
    for_tree(object, [&](GameObject& o) {
        // Set again here because the engine's destructor comes straight to this function, and
        // children may have joined since the tree was marked.
        o.destroyed_ = true;
        // on_disable and on_destroy may add components to the object.
        const auto components = o.components_;
        for (const auto& c : components) {
            // A child destroyed on its own and then again with its parent is reached twice; the
            // second visit finds it finished.
            if (c->finished_) continue;
            stop_all_routines(*c);
            if (c->enabled_called_) {
                c->enabled_called_ = false;
                invoke(*c, kOnDisable);
            }
            c->finished_ = true;
            // A component that never woke, because its object was never active, gets no
            // on_destroy.
            if (c->awoken_) invoke(*c, kOnDestroy);
            if (c->index_ != Component::kUnregistered) {
                // The slot is emptied, not erased, so the indexes of the other components and of a
                // running pass stay good. The marks are needed too: the update and GUI passes use
                // an unmarked slot without testing for null.
                live_[c->index_] = nullptr;
                no_update_[c->index_] = no_gui_[c->index_] = 1;
                c->index_ = Component::kUnregistered;
                ++live_gaps_;
            }
            // pending_start_ holds bare pointers, so the component must leave it before it is
            // freed.
            if (!c->started_) {
                auto it = std::find(pending_start_.begin(), pending_start_.end(), c.get());
                if (it != pending_start_.end()) pending_start_.erase(it);
            }
        }
    });
}

void Engine::sweep_destroyed() {
    // The delayed destructions that are due, in the order they were asked for.
    std::vector<PendingDestroy> due;
    while (!pending_destroy_.empty() &&
           clock_.time + kTimeEpsilon >= pending_destroy_.front().due) {
        std::pop_heap(pending_destroy_.begin(), pending_destroy_.end(), PendingDestroy::later);
        due.push_back(std::move(pending_destroy_.back()));
        pending_destroy_.pop_back();
    }
    // The heap gives them by due time. If A was asked for first with a delay of 0.5 and B second
    // with 0.2, and one long frame passes both, A still goes first.
    std::sort(due.begin(), due.end(),
              [](const PendingDestroy& a, const PendingDestroy& b) { return a.order < b.order; });
    for (const auto& p : due) {
        if (auto obj = p.object.lock(); obj && !obj->destroyed_) mark_destroyed(*obj);
    }
    // on_destroy calls may destroy more objects; sweep until none is left.
    while (!doomed_.empty()) {
        // The batch holds the objects while their hooks run and while they leave their lists. What
        // the hooks destroy lands in doomed_ for the next turn of the loop.
        auto batch = std::move(doomed_);
        doomed_.clear();
        for (auto& obj : batch) {
            finish_tree(*obj);
            auto& from = obj->parent_ != nullptr ? obj->parent_->children_ : roots_;
            from.erase(std::remove(from.begin(), from.end(), obj), from.end());
        }
    }
    // Packs only when gaps are many and more than half of the slots: 101 gaps in 200 slots pack
    // down to 99, 100 gaps do not. The order is kept, so updates run in the same order as before.
    if (live_gaps_ > 64 && live_gaps_ * 2 > live_.size()) {
        std::vector<Component*> packed;
        std::vector<std::uint8_t> no_update, no_gui;
        packed.reserve(live_.size() - live_gaps_);
        no_update.reserve(live_.size() - live_gaps_);
        no_gui.reserve(live_.size() - live_gaps_);
        for (std::size_t i = 0; i < live_.size(); ++i) {
            Component* c = live_[i];
            if (c == nullptr) continue;
            c->index_ = packed.size();
            packed.push_back(c);
            no_update.push_back(no_update_[i]);
            no_gui.push_back(no_gui_[i]);
        }
        live_ = std::move(packed);
        no_update_ = std::move(no_update);
        no_gui_ = std::move(no_gui);
        live_gaps_ = 0;
    }
    std::erase_if(runs_, [](const auto& r) { return !r->handle && !r->running; });
}

// ---- Frames -----------------------------------------------------------------------------

void Engine::set_time_scale(float scale) {
    // A negative scale becomes 0. The new scale counts from the next frame, since this frame's
    // delta_time is already worked out.
    clock_.time_scale = std::max(0.0f, scale);
}

// The clock moves first, so what follows sees the new time. The sweep and the scene swap come last
// because they release objects that the passes before them may still point to.
void Engine::frame(float unscaled_dt) {
    // The frame's log lines are written together when it ends.
    const log::Gathering gathering;
    clock_.unscaled_delta_time = unscaled_dt;
    clock_.unscaled_time += unscaled_dt;
    clock_.delta_time = unscaled_dt * clock_.time_scale;
    clock_.time += clock_.delta_time;
    ++clock_.frame_count;

    for (EngineSystem* s : systems_)
        s->begin_frame(*this);

    physics_accumulator_ += clock_.delta_time;
    int steps = 0;
    // Physics takes whole steps and carries the remainder over. At 60 frames per second and scale
    // 1 that is one step a frame, at scale 0.5 one every second frame, at scale 0 none.
    while (physics_accumulator_ + kTimeEpsilon >= clock_.fixed_delta_time) {
        physics_accumulator_ -= clock_.fixed_delta_time;
        // A frame of 0.25 s has 15 steps due at 1/60 s: five run, and the sixth pass through the
        // loop clears the rest. Game time still moves on by the full 0.25 s.
        if (++steps > kMaxPhysicsStepsPerFrame) {
            physics_accumulator_ = 0;  // a long stall: drop the backlog instead of spiralling
            break;
        }
        for (EngineSystem* s : systems_)
            s->physics_step(*this, clock_.fixed_delta_time);
    }
    // The tolerance above can let a step run a hair early and leave a tiny negative rest.
    if (physics_accumulator_ < 0) physics_accumulator_ = 0;

    run_starts();
    run_updates();
    run_routines();
    for (EngineSystem* s : systems_)
        s->after_update(*this);
    run_gui();
    for (EngineSystem* s : systems_)
        s->render(*this);
    sweep_destroyed();
    apply_scene_load();
}

void Engine::run_starts() {
    // Nothing woke, was enabled or changed activity since the pass last found none due.
    if (start_stamp_ == starts_settled_at_) return;
    // Scripts woken during a start also start in this frame, before any update.
    for (int round = 0; round < 16 && !pending_start_.empty(); ++round) {
        // Taken out whole, so that components woken by a start queue up in a fresh list and not in
        // the one being walked.
        auto batch = std::move(pending_start_);
        pending_start_.clear();
        std::vector<Component*> waiting;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            Component* c = batch[i];
            if (c->finished_ || c->started_) continue;
            if (!c->is_active_and_enabled()) {
                waiting.push_back(c);
                continue;
            }
            c->started_ = true;
            invoke(*c, kStart);
        }
        // Keep the inactive ones for later, ahead of any woken meanwhile.
        waiting.insert(waiting.end(), pending_start_.begin(), pending_start_.end());
        pending_start_ = std::move(waiting);
        // A start may have enabled or activated one that was passed over, or woken new ones; then
        // another round runs. If some are still ready after 16 rounds, the stamps stay unequal and
        // the next frame goes on from there.
        bool any_ready = std::any_of(pending_start_.begin(), pending_start_.end(),
                                     [](Component* c) { return c->is_active_and_enabled(); });
        if (!any_ready) {
            // Looked at after every start of the pass had run: settled until the next change.
            starts_settled_at_ = start_stamp_;
            break;
        }
    }
    if (pending_start_.empty()) starts_settled_at_ = start_stamp_;
}

// The next slot from `from` whose mark is 0, or live_.size(). Most slots are marked (no hook
// of that kind), so the search runs over the marks alone, a byte each.
std::size_t Engine::next_unmarked(const std::vector<std::uint8_t>& marks, std::size_t from) const {
    const std::size_t n = live_.size();
    // Callers pass i + 1, which is n after the last slot. With marks 1, 1, 0, 1 the search from 0
    // gives 2 and from 3 gives 4, the end.
    if (from >= n) return n;
    const void* hit = std::memchr(marks.data() + from, 0, n - from);
    return hit == nullptr
               ? n
               : static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - marks.data());
}

// The size is read anew on each turn because an update may add components.
void Engine::run_updates() {
    // Components added during the pass are not started yet and wait for the next frame.
    for (std::size_t i = next_unmarked(no_update_, 0); i < live_.size();
         i = next_unmarked(no_update_, i + 1)) {
        Component* c = live_[i];
        // The base update sets this flag when first called, the next frame's pass marks the slot
        // here, and from then on the search skips it. An override must therefore not call the base
        // version, or its own updates stop; on_gui follows the same rule.
        if (c->lacks_update_) {
            no_update_[i] = 1;
            continue;
        }
        if (c->started_ && c->is_active_and_enabled()) invoke(*c, kUpdate);
    }
}

void Engine::run_gui() {
    for (std::size_t i = next_unmarked(no_gui_, 0); i < live_.size();
         i = next_unmarked(no_gui_, i + 1)) {
        Component* c = live_[i];
        if (c->lacks_gui_) {
            no_gui_[i] = 1;
            continue;
        }
        if (c->started_ && c->is_active_and_enabled()) invoke(*c, kOnGui);
    }
}

// State flags are set before this call, so a hook that throws counts as done: a failed awake or
// start is not tried again.
void Engine::invoke(Component& c, Hook hook) {
    guarded([&] { (c.*hook)(); });
}

// The contact calls go to the components the object had when the call began. An object's
// list of components only grows, and an object lives until the frame's end, so counting them
// first is enough, without a copy of the list for every contact.
void Engine::send_trigger_enter(GameObject& target, GameObject& other) {
    const std::size_t count = target.components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Tested before each component, because the handler just called may have destroyed either
        // object.
        if (target.destroyed_ || other.destroyed_) return;
        Component& c = *target.components_[i];
        // An unregistered type has no record of its hooks, so it is called in any case.
        if (c.type_ != nullptr && !c.type_->has_trigger_enter) continue;
        if (c.is_active_and_enabled()) guarded([&] { c.on_trigger_enter(other); });
    }
}

void Engine::send_collision_enter(GameObject& target, const Collision& contact) {
    const std::size_t count = target.components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (target.destroyed_ || (contact.other != nullptr && contact.other->destroyed_)) return;
        Component& c = *target.components_[i];
        if (c.type_ != nullptr && !c.type_->has_collision_enter) continue;
        if (c.is_active_and_enabled()) guarded([&] { c.on_collision_enter(contact); });
    }
}

void Engine::send_mouse(GameObject& target, Hook hook) {
    const auto components = target.components_;
    for (const auto& c : components) {
        if (target.destroyed_) return;
        if (c->is_active_and_enabled()) invoke(*c, hook);
    }
}

// ---- Timed sequences ----------------------------------------------------------------------

void Engine::start_routine(Component& owner, std::string name, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    if (!owner.is_active_and_enabled()) {
        h.destroy();
        log::write("Error cannot start " + name + ": " + owner.game_object().name() +
                   " is inactive");
        return;
    }
    h.promise().engine = this;
    auto run = std::make_unique<Run>();
    run->handle = h;
    run->owner = &owner;
    run->name = std::move(name);
    Run& ref = *run;
    // Listed before its first step, so the body can already stop itself by name and is counted by
    // running_routines. Each Run is allocated on its own, so the reference holds when the body
    // starts others and runs_ grows.
    runs_.push_back(std::move(run));
    resume(ref);
}

// Runs the body up to its next wait or its end. Returns false without running anything when the
// run is already over.
bool Engine::resume(Run& run) {
    if (!run.handle || run.stopped) return false;
    run.running = true;
    run.handle.resume();
    run.running = false;
    auto& p = run.handle.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            log::write(std::string("Error ") + e.what());
        } catch (...) {
            log::write("Error unknown exception in " + run.name);
        }
    }
    // The error is logged above, before this, because it lives in the promise and goes away with
    // the coroutine. `stopped` is true here when the body stopped its own run.
    if (run.handle.done() || run.stopped || p.error) {
        run.handle.destroy();
        run.handle = {};
    }
    return true;
}

// Ends the owner's runs of one name, or of any name when name is null. Entries stay in runs_, so
// this may be called while run_routines walks the list.
void Engine::stop_runs(const Component& owner, const std::string_view* name) {
    for (auto& r : runs_) {
        if (r->owner != &owner || r->stopped || !r->handle) continue;
        if (name != nullptr && r->name != *name) continue;
        // A run that stops itself is ended when it next suspends, not under its own feet.
        r->stopped = true;
        if (!r->running) {
            r->handle.destroy();
            r->handle = {};
        }
    }
}

void Engine::stop_routines(const Component& owner, std::string_view name) {
    stop_runs(owner, &name);
}

void Engine::stop_all_routines(const Component& owner) {
    stop_runs(owner, nullptr);
}

int Engine::running_routines(const Component& owner, std::string_view name) const {
    int n = 0;
    for (const auto& r : runs_) {
        if (r->owner == &owner && r->name == name && r->handle && !r->stopped) ++n;
    }
    return n;
}

void Engine::run_routines() {
    // Runs started during the pass are left out: they have already gone to their first wait.
    // Indexes are used because starting one may move the list's storage.
    const std::size_t n = runs_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Run& r = *runs_[i];
        if (!r.handle || r.stopped) continue;
        const auto& p = r.handle.promise();
        // Holds a run to one step a frame, even when its wait was 0.
        if (clock_.frame_count < p.resume_frame) continue;
        if (clock_.time + kTimeEpsilon < p.resume_time) continue;
        resume(r);
    }
    std::erase_if(runs_, [](const auto& r) { return !r->handle && !r->running; });
}

// ---- Scenes -----------------------------------------------------------------------------

bool Engine::load_scene(std::string_view name) {
    // Built at once, so that a broken scene is refused while its caller can hear of it; the
    // objects join at the end of the frame.
    std::vector<std::shared_ptr<GameObject>> built;
    try {
        built = data_->build_scene(*this, name);
    } catch (const std::exception& e) {
        log::write("Error scene \"" + std::string(name) + "\" could not be loaded, staying on \"" +
                   scene_name_ + "\": " + e.what());
        return false;
    }
    // A second request before the swap replaces the first, whose objects go away without having
    // joined the roots or been woken.
    requested_scene_ = name;
    requested_objects_ = std::move(built);
    return true;
}

// Swaps inside the call: the old scene's objects are finished and released before it returns, so
// the caller must not go on using pointers to them.
bool Engine::load_scene_now(std::string_view name) {
    if (!load_scene(name)) return false;
    apply_scene_load();
    return scene_name_ == name;
}

void Engine::unload_scene() {
    for (auto& r : roots_) {
        if (!r->survives_) mark_destroyed(*r);
    }
    sweep_destroyed();
}

void Engine::apply_scene_load() {
    if (requested_scene_.empty()) return;
    // Cleared before any hook runs, so a scene asked for by an on_destroy or awake of this swap is
    // kept for the next one.
    const std::string name = std::exchange(requested_scene_, {});
    const auto built = std::exchange(requested_objects_, {});
    // The old objects end while scene_name_ still gives the old scene.
    unload_scene();
    scene_name_ = name;
    // The whole scene joins before anything wakes, so an awake can find objects that come later in
    // the scene.
    for (auto& obj : built)
        adopt_root(obj);
    for (auto& obj : built)
        wake_tree(*obj);
    // Systems hear of the scene after its awake and on_enable calls, but before its start calls,
    // which wait for the next run_starts.
    for (EngineSystem* s : systems_)
        s->scene_loaded(*this);
}

// ---- Components by type -------------------------------------------------------------------

Component* Engine::find_component(std::string_view type_name) const {
    for (Component* c : live_) {
        if (c != nullptr && c->type_name() == type_name && c->is_active_and_enabled()) return c;
    }
    return nullptr;
}

// Counts disabled and inactive components too, but not those of objects already marked and waiting
// for the sweep.
int Engine::count_components(std::string_view type_name) const {
    int n = 0;
    for (Component* c : live_) {
        if (c != nullptr && c->type_name() == type_name && !c->game_object().is_destroyed()) ++n;
    }
    return n;
}

bool Engine::call_operation(std::string_view type_name, std::string_view op, GameObject* arg,
                            Component* target) {
    const TypeInfo* type = registry_->find(type_name);
    if (type == nullptr) {
        log::write("Error no component type " + std::string(type_name));
        return false;
    }
    const OperationInfo* info = type->operation(op);
    if (info == nullptr) {
        log::write("Error " + std::string(type_name) + " has no operation " + std::string(op));
        return false;
    }
    // Without a target the first active component of the type is taken. A given one is used as it
    // is, so it must be of the named type.
    if (target == nullptr) target = find_component(type_name);
    if (target == nullptr) {
        log::write("Error no active " + std::string(type_name) + " for " + std::string(op));
        return false;
    }
    guarded([&] { info->call(*target, arg); });
    // True says that the operation was called; if it threw, that is only in the log.
    return true;
}

// ---- Platform -----------------------------------------------------------------------------

float Engine::random_range(float lo, float hi) {
    const double u = static_cast<double>(random_()) / static_cast<double>(std::mt19937::max());
    const float v = static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
    return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
}

bool Engine::open_url(std::string_view url) {
    if (!is_http_address(url)) {
        log::write("Error refused to open \"" + std::string(url) +
                   "\": only http and https addresses are opened");
        return false;
    }
    return services_->open_url(std::string(url));
}

void Engine::keep_screen_awake(bool on) {
    services_->keep_screen_awake(on);
}

}  // namespace brimwell
