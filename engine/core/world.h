#pragma once
/// The world runs everything: it owns the scene objects, calls the lifecycle hooks in a fixed
/// order, keeps the clocks, hosts routines, applies scene loads and processes destruction.
///
/// One frame (`step_frame`):
///   a. apply a scene load requested during the previous frame
///   b. advance the clocks
///   c. first-frame hooks (on_start) of pending components, in creation order
///   d. each due physics step: on_physics_step hooks, systems' physics (bodies, triggers with their
///      callbacks), then routines waiting for the next physics step
///   e. systems' input (devices, input actions, UI pointer events)
///   f. on_frame hooks, in the order the components started
///   g. routines waiting for a frame, a time or another routine, in the order they started
///   h. systems' library updates (tweens, spline followers, path agents, animators)
///   i. on_late_frame hooks
///   j. systems' render, then routines waiting for the end of the frame
///   k. destruction of everything destroyed during the frame (and timed destroys now due)
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enabled_list.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/time/clock.h"
#include "engine/time/frame_stepper.h"

namespace eng {

class RoutineScheduler;

/// A loaded scene. Objects that survive scene loads belong to the world's survivors scene.
struct Scene {
    std::string name;
    int build_index = -1;
};

/// An engine service driven by the frame loop (physics, input, tweens, navigation ...).
class System {
public:
    virtual ~System() = default;
    /// Within a physics step, after the components' on_physics_step hooks.
    virtual void physics_step(float /*dt*/) {}
    /// Once per frame before the on_frame hooks.
    virtual void input() {}
    /// Once per frame after routines resumed, with the frame's game time.
    virtual void library_update(float /*dt*/) {}
    /// Once per frame after the late hooks.
    virtual void render() {}
    /// Lower runs first within each phase.
    virtual int order() const { return 0; }
};

/// What a scene load asks for: a name, or a build index when the name is empty.
struct SceneRequest {
    std::string name;
    int build_index = -1;
};

class World final : public FrameStepper {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world being run (exactly one exists at a time).
    static World& current();
    static World* current_or_null();

    ProjectSettings& project() { return project_; }
    const ProjectSettings& project() const { return project_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    RoutineScheduler& routines() { return *routines_; }

    // Objects.
    /// A new empty active object in the active scene (or under `parent`), hooks run at once.
    SceneObject& create_object(std::string name, Transform* parent = nullptr);
    /// An object whose hooks wait for `commit`: loaders build a whole batch, then commit it.
    SceneObject& create_object_deferred(std::string name, Transform* parent, bool active);
    /// A hidden template original: never active, never found by searches, never hooked.
    SceneObject& create_template_object(std::string name, Transform* parent);
    /// Runs creation and enable hooks of every active component under the given roots as one
    /// batch (ordered by type creation order, then file order), then queues their first frames.
    void commit(const std::vector<SceneObject*>& roots);

    /// Deletes an object that never ran hooks (a half-built batch), with its subtree, at once.
    void discard(SceneObject& object);

    /// Destroys at the end of the frame (or after `delay` seconds of game time): the object and its
    /// children, or a single component.
    void destroy(SceneObject& object, float delay = 0.0f);
    void destroy(Component& component);

    // Scenes.
    Scene& active_scene() { return *active_scene_; }
    Scene& survivors_scene() { return *survivors_; }
    /// Applied at the start of the next frame: every non-surviving object is destroyed with its
    /// hooks, then the loader builds the new scene.
    void request_scene_load(SceneRequest request);
    using SceneLoader = std::function<void(World&, const SceneRequest&)>;
    void set_scene_loader(SceneLoader loader) { scene_loader_ = std::move(loader); }
    /// Makes a fresh empty active scene (used by loaders and tests).
    Scene& begin_scene(std::string name, int build_index);
    /// Marks the object's root to survive scene loads.
    void keep_across_loads(SceneObject& object);
    /// Raised after a scene load: previous and new scene names.
    std::vector<std::function<void(const std::string&, const std::string&)>> on_active_scene_changed;

    // Lookup (objects active in hierarchy, in creation order).
    template <class T>
    T* find_first() const {
        for (SceneObject* o : objects_)
            if (o && o->active_in_hierarchy())
                if (T* t = o->get_component<T>()) return t;
        return nullptr;
    }
    template <class T>
    void find_all(std::vector<T*>& out) const {
        for (SceneObject* o : objects_)
            if (o && o->active_in_hierarchy()) o->get_components<T>(out);
    }
    /// The enabled components of class T (or derived) on objects active in hierarchy, in the order
    /// `find_all` finds them (without the disabled ones). The world keeps the list current as
    /// components are enabled and disabled; the first call for a class builds it. Enabling or
    /// disabling a component of class T changes the list: copy it first to do that while going
    /// through it.
    template <class T>
    const std::vector<T*>& enabled_components() {
        const std::uint32_t key = types::lookup_key<T>();
        if (key >= enabled_lists_.size()) enabled_lists_.resize(key + 1);
        std::unique_ptr<detail::EnabledList>& list = enabled_lists_[key];
        if (!list) {
            list = std::make_unique<detail::TypedEnabledList<T>>();
            track(*list);
        }
        return static_cast<detail::TypedEnabledList<T>&>(*list).items;
    }
    /// Changes whenever an object becomes active in hierarchy or a component is added to an
    /// active object: while it stands, a `find_first` that found nothing finds nothing again.
    std::uint64_t activation_count() const { return activations_; }
    /// Tells worlds apart, also one made where an earlier one stood.
    std::uint64_t serial() const { return serial_; }
    SceneObject* find_with_tag(std::string_view tag) const;
    SceneObject* find_by_name(std::string_view name) const;
    const std::vector<SceneObject*>& objects() const { return objects_; }

    // Systems.
    // Looked up many times a frame: by the class's dense lookup key, not by comparing type names.
    template <class S>
    S& system() {
        const std::uint32_t key = types::lookup_key<S>();
        if (key < systems_by_key_.size() && systems_by_key_[key] != nullptr) return static_cast<S&>(*systems_by_key_[key]);
        auto s = std::make_unique<S>();
        S& ref = *s;
        add_system(std::move(s));
        if (key >= systems_by_key_.size()) systems_by_key_.resize(key + 1, nullptr);
        systems_by_key_[key] = &ref;
        return ref;
    }
    template <class S>
    S* find_system() const {
        const std::uint32_t key = types::lookup_key<S>();
        return key < systems_by_key_.size() ? static_cast<S*>(systems_by_key_[key]) : nullptr;
    }

    // Running.
    void step_frame(double real_dt) override;
    /// Calls on_application_pause on every active component.
    void set_application_paused(bool paused);
    /// Destroys every object, survivors included, with their hooks. Idempotent.
    void shutdown();
    bool is_shut_down() const { return shut_down_; }
    /// Functions run by `shutdown` after every object is gone (the preference store's flush ...).
    std::vector<std::function<void()>> on_shutdown;

    /// Registers a component with the hook lists when it starts (internal).
    void hook_started(Component& c);

private:
    friend class SceneObject;
    friend class Component;
    struct TimedDestroy {
        double due;
        Ref<Object> target;
    };

    void add_system(std::unique_ptr<System> s);
    // Marks a component enabled (or not) for its hooks and the enabled-component lists.
    void set_enable_called(Component& c, bool on);
    // Fills a new enabled-component list and keeps it current from now on.
    void track(detail::EnabledList& list);
    SceneObject& new_object(std::string name, Transform* parent);
    void on_active_changed(SceneObject& object);
    void activate(const std::vector<SceneObject*>& activated);
    void activate(const std::vector<SceneObject*>& activated, std::vector<Component*>& batch);
    void deactivate(const std::vector<SceneObject*>& deactivated);
    void run_creation_batch(std::vector<Component*>& batch);
    void on_component_attached(Component& c);
    void on_component_enabled_changed(Component& c);
    void run_pending_starts();
    void process_destroys();
    void apply_scene_load();
    void destroy_scene_objects(bool include_survivors);
    void destroy_now(SceneObject& root, std::vector<SceneObject*>& dying);
    void destroy_component_now(Component& c);

    ProjectSettings project_;
    Clock clock_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_scene_ = nullptr;
    Scene* survivors_ = nullptr;
    std::vector<SceneObject*> objects_;  // creation order; null entries are compacted
    std::vector<std::unique_ptr<SceneObject>> owned_;  // swap-removed; index kept on the object
    std::vector<Component*> pending_start_;
    std::vector<Component*> frame_list_, late_list_, physics_list_, pause_list_;
    std::vector<Ref<Object>> destroy_queue_;
    std::vector<TimedDestroy> timed_destroys_;
    // Buffers for activity changes, one set per nesting level (a hook may change activity again),
    // kept so that switching objects on and off allocates nothing once they have grown.
    struct ActivityScratch {
        std::vector<SceneObject*> activated, deactivated;
        std::vector<Component*> batch;
        std::vector<Transform*> walk;
    };
    /// The scratch lists of the current activity nesting level (hooks may change activity again).
    ActivityScratch& enter_activity();
    std::vector<std::unique_ptr<ActivityScratch>> activity_scratch_;
    std::size_t activity_depth_ = 0;
    struct DestroyScratch {
        std::vector<Ref<Object>> due, batch;
        std::vector<SceneObject*> dying;
        std::vector<Component*> dying_components;
        std::vector<SceneObject*> sub;
        std::vector<Transform*> walk;
        bool in_destroy_now = false;
    };
    DestroyScratch destroy_scratch_;
    bool processing_destroys_ = false;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<System*> systems_ordered_;
    std::vector<System*> systems_by_key_;  // by lookup key; null where none was made
    SceneLoader scene_loader_;
    std::unique_ptr<SceneRequest> pending_load_;
    std::uint64_t next_creation_index_ = 1;
    std::uint64_t activations_ = 0;
    std::uint64_t serial_ = 0;
    bool shut_down_ = false;
    std::vector<std::unique_ptr<detail::EnabledList>> enabled_lists_;  // by lookup key
    std::vector<detail::EnabledList*> tracked_lists_;
};

}  // namespace eng
