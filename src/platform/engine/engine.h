// The engine: the current scene's objects, the frame loop, the game clock, timed sequences,
// destruction, scene loads and templates. One engine runs the game; tests make their own.
//
// One frame, in this order: input → physics steps (fixed 1/60 s of scaled game time each,
// none while the time scale is 0) with their contact calls → start of new scripts → update →
// timed sequences that are due → animations → GUI pass → render → deferred destructions →
// a requested scene load.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/system.h"

namespace brimwell {

class Registry;
class SceneData;
class Services;
struct TypeInfo;

struct EngineConfig {
    std::filesystem::path data_dir;      // holds scenes/ and prefabs/
    const Registry* registry = nullptr;  // required
    std::uint32_t seed = 0;
    Services* services = nullptr;  // nullptr: a headless backend of the engine's own
};

class Engine {
  public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- Objects -------------------------------------------------------------------------
    // A new empty object at the top of the scene (or under `parent`), active.
    GameObject& create_object(std::string name, GameObject* parent = nullptr);
    // An active object by name, or by a path of names ("pause_panel/replay": the first name
    // anywhere in the scene, the rest its children). Every object on the path must be active.
    GameObject* find(std::string_view name_or_path) const;
    // As find, but also sees inactive objects (tests and the scenario runner).
    GameObject* find_any(std::string_view name_or_path) const;
    // As find, as a handle for a script to keep; when nothing is found, an empty handle whose
    // error names the path and the scene it was looked for in.
    Handle<GameObject> find_handle(std::string_view name_or_path) const;
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    // Builds an object from the template data/prefabs/NAME.json, named "NAME(Clone)", at the
    // top of the scene, awake at once. nullptr, with a log line, when the template is unknown
    // or broken.
    GameObject* instantiate(std::string_view template_name);
    // Destroys the object and its children at the end of this frame, or `delay` seconds of
    // game time later.
    void destroy(GameObject& object, float delay = 0);
    // Keeps the object (its top-level ancestor) when another scene loads.
    void dont_destroy_on_load(GameObject& object);

    // ---- Components ----------------------------------------------------------------------
    // The first active and enabled component of type T / of a registered type name.
    template <class T>
    T* find_component() const {
        for (Component* c : live_) {
            if (c != nullptr && c->is_active_and_enabled()) {
                if (auto* t = component_cast<T>(c)) return t;
            }
        }
        return nullptr;
    }
    Component* find_component(std::string_view type_name) const;
    // Every live component of the type, active or not.
    template <class T>
    std::vector<T*> all_components() const {
        std::vector<T*> out;
        for (Component* c : live_) {
            if (c != nullptr && !c->game_object().is_destroyed()) {
                if (auto* t = component_cast<T>(c)) out.push_back(t);
            }
        }
        return out;
    }
    int count_components(std::string_view type_name) const;
    // Every component in the frame loop, in the order they were added; gaps are nullptr.
    const std::vector<Component*>& live_components() const { return live_; }
    // Calls a registered operation as a button would; false with a log line when the type,
    // the operation or an active script of the type is missing. `arg` goes to operations that
    // take an object. Throws nothing: what the operation throws is logged.
    bool call_operation(std::string_view type_name, std::string_view op, GameObject* arg,
                        Component* target = nullptr);

    // ---- Scenes --------------------------------------------------------------------------
    // Asks for a scene load at the end of this frame. The scene is built at once, so that an
    // unknown or broken scene is a log line and false; the current scene stays.
    bool load_scene(std::string_view name);
    // Loads a scene now, between frames (the scenario runner's `load`).
    bool load_scene_now(std::string_view name);
    const std::string& scene_name() const { return scene_name_; }
    SceneData& data() { return *data_; }

    // ---- Frames and time -----------------------------------------------------------------
    // Runs one frame that lasted `unscaled_dt` seconds of wall-clock time.
    void frame(float unscaled_dt);
    const Clock& clock() const { return clock_; }
    void set_time_scale(float scale);

    // ---- Platform ------------------------------------------------------------------------
    // A uniformly random float in [lo, hi], both ends included, from the seeded generator.
    float random_range(float lo, float hi);
    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }
    // Opens an http or https address with the platform's handler; any other is refused with
    // a log line.
    bool open_url(std::string_view url);
    void keep_screen_awake(bool on);
    Services& services() { return *services_; }

    // ---- Systems -------------------------------------------------------------------------
    // Systems take their turns in the order they were added.
    template <class T>
    T& add_system(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(&ref);
        owned_systems_.push_back(std::move(system));
        found_systems_.clear();
        return ref;
    }
    // A system that outlives the engine (the window, kept while the game restarts).
    void attach_system(EngineSystem& system) {
        systems_.push_back(&system);
        found_systems_.clear();
    }
    // The first system of type T, or nullptr. Scripts ask for the same few systems every frame,
    // so each type's answer is kept until the next system is added.
    template <class T>
    T* system() const {
        const std::type_info* type = &typeid(T);
        for (const auto& [t, s] : found_systems_) {
            if (t == type) return static_cast<T*>(s);
        }
        T* found = nullptr;
        for (EngineSystem* s : systems_) {
            if ((found = dynamic_cast<T*>(s)) != nullptr) break;
        }
        found_systems_.push_back({type, found});
        return found;
    }

    const Registry& registry() const { return *registry_; }

    // ---- For the platform's own parts ----------------------------------------------------
    // Calls a hook of a component, catching what it throws ("Error" line in the log).
    void invoke(Component& c, void (Component::*hook)());
    void send_trigger_enter(GameObject& target, GameObject& other);
    void send_collision_enter(GameObject& target, const Collision& contact);
    void send_mouse(GameObject& target, void (Component::*hook)());
    // The hooks, for invoke and send_mouse.
    using Hook = void (Component::*)();
    static const Hook kAwake, kOnEnable, kStart, kUpdate, kOnGui, kOnDisable, kOnDestroy;
    static const Hook kMouseDown, kMouseDrag, kMouseUp;

    // Wakes an object tree built off-line (awake, then enable, top down). Used by the loader.
    void wake_tree(GameObject& root);
    // Registers a component with the frame loop (the object has attached it).
    void register_component(Component& c);
    // A top-level object built elsewhere (the loader) joins the scene.
    void adopt_root(std::shared_ptr<GameObject> object);
    // An object's active flag changed: enable/disable calls, and timed sequences end.
    void activation_changed(GameObject& object, bool was_active);
    // A component was enabled or disabled: a start that waited on it may be due.
    void enabled_changed() { ++start_stamp_; }
    // A component woke: its start is due once it is active and enabled.
    void queue_start(Component& c) {
        pending_start_.push_back(&c);
        ++start_stamp_;
    }

    // Timed sequences (Component::start_routine and friends forward here).
    void start_routine(Component& owner, std::string name, Routine routine);
    void stop_routines(const Component& owner, std::string_view name);
    int running_routines(const Component& owner, std::string_view name) const;
    void stop_all_routines(const Component& owner);

  private:
    friend class GameObject;
    struct Run;
    // Stops the owner's runs of that name, or all of them for nullptr.
    void stop_runs(const Component& owner, const std::string_view* name);
    struct PendingDestroy {
        std::weak_ptr<GameObject> object;
        double due;
        std::uint64_t order;  // when it was asked for: ties and same-frame dues go in this order
        // The heap order: the soonest due on top, the earliest asked first.
        static bool later(const PendingDestroy& a, const PendingDestroy& b) {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };

    void run_starts();
    void run_updates();
    void run_routines();
    void run_gui();
    void sweep_destroyed();
    void mark_destroyed(GameObject& object);
    void finish_tree(GameObject& object);
    void apply_scene_load();
    void unload_scene();
    bool resume(Run& run);
    GameObject* find_in(std::string_view path, bool active_only) const;

    EngineConfig config_;
    const Registry* registry_;
    std::unique_ptr<SceneData> data_;
    std::unique_ptr<Services> own_services_;
    Services* services_;
    Clock clock_;
    double physics_accumulator_ = 0;
    std::mt19937 random_;
    bool quit_requested_ = false;

    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<Component*> live_;  // every component in the frame loop; null slots are gaps
    // Beside each slot of live_, 1 where the update or the GUI pass has nothing to call: the
    // type has no such hook, the component turned out to have none, or the slot is a gap.
    std::vector<std::uint8_t> no_update_, no_gui_;
    std::size_t next_unmarked(const std::vector<std::uint8_t>& marks, std::size_t from) const;
    std::size_t live_gaps_ = 0;
    // Awake and enable calls down an active tree, top down (wake_tree's walk).
    void wake(GameObject& object);
    std::vector<Component*> pending_start_;  // woke, not yet started
    // Counts what can make a waiting start due (a component woken, enabled or disabled, an
    // object's activity changed), so that the start pass passes over components that wait
    // (disabled ones, most of them in panels) only when one of those happened since it last
    // found nothing due.
    std::uint64_t start_stamp_ = 0;
    std::uint64_t starts_settled_at_ = ~std::uint64_t{0};
    // Destructions after a delay, a heap with the soonest due on top, so that a frame looks only
    // at those that are due (every grain waits on one).
    std::vector<PendingDestroy> pending_destroy_;
    std::uint64_t destroy_orders_ = 0;
    std::vector<std::shared_ptr<GameObject>> doomed_;  // marked, swept at the end of the frame
    std::vector<std::unique_ptr<Run>> runs_;
    bool in_routine_phase_ = false;
    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<EngineSystem>> owned_systems_;
    // system<T>()'s answers by type: the T found, or nullptr for none.
    mutable std::vector<std::pair<const std::type_info*, void*>> found_systems_;

    std::string scene_name_;
    std::string requested_scene_;
    std::vector<std::shared_ptr<GameObject>> requested_objects_;  // built, not yet awake
};

}  // namespace brimwell
