#pragma once
/// Components give scene objects behaviour. The world calls their lifecycle hooks at fixed moments:
///
///   on_create            once, when the object is first active in hierarchy (inside the scene
///                        load, instantiation or activation that caused it); runs even when the
///                        component itself is disabled
///   on_enable            after on_create when enabled, and on every later enable/activation
///   on_start             once, at the next frame's start, before any physics or frame hook of the
///                        component, and only after every creation hook of its batch has run
///   on_physics_step      every fixed physics step (0..n per frame)
///   on_trigger_enter/stay/exit   trigger contacts of this object's colliders (see engine/physics)
///   on_frame             once per frame
///   on_late_frame        after every frame hook, routine and library update of the frame
///   on_disable           when disabled, deactivated, and before destruction if it was enabled
///   on_destroy           once, when destroyed, for every component whose on_create ran
///   on_application_pause true when the application goes to the background, false on return
///
/// Hooks run only for enabled components on objects active in hierarchy (except on_create).
/// The world calls only the hooks a class overrides (see `register_component`).
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/routine/routine_host.h"

namespace eng {

class Collider;
class Routine;
struct RoutineHandle;

class Component : public Object, private RoutineHost {
public:
    Component() = default;
    ~Component() override;

    SceneObject& scene_object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    const std::string& name() const override { return object_->name(); }
    void set_name(std::string name) override { object_->set_name(std::move(name)); }

    bool enabled() const { return enabled_; }
    /// Enabling on an active object runs on_enable now; disabling runs on_disable now.
    void set_enabled(bool enabled);
    /// Enabled, created and on an object active in hierarchy.
    bool is_active_and_enabled() const { return enable_called_; }

    template <class T>
    T* get_component() const { return object_->get_component<T>(); }

    // Routines hosted by this component.
    /// Starts a routine and runs it to its first suspension. Refused (with an error log and an
    /// invalid handle) when the object is inactive. Routines stop silently when this component is
    /// destroyed or its object deactivated.
    RoutineHandle start_routine(Routine routine);
    void stop_routine(const RoutineHandle& handle);
    void stop_all_routines();

    // Lifecycle hooks, called by the world.
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    virtual void on_physics_step() {}
    virtual void on_frame() {}
    virtual void on_late_frame() {}
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_trigger_stay(Collider& /*other*/) {}
    virtual void on_trigger_exit(Collider& /*other*/) {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_application_pause(bool /*paused*/) {}

    /// The registered type, looked up once and kept (the class of an object never changes).
    const TypeInfo* registered_type() const {
        if (!type_looked_up_) {
            type_ = type_info();
            type_looked_up_ = true;
        }
        return type_;
    }

    /// The registered type when it is this object's very class (nullptr when the class is not
    /// registered itself, only a base of it): the key typed lookups cache their answers by.
    const TypeInfo* exact_type() const {
        if (!exact_looked_up_) find_exact_type();
        return exact_;
    }

    bool is_created() const { return created_; }
    bool is_started() const { return started_; }
    bool is_pending_destroy() const { return pending_destroy_ || object_->is_pending_destroy(); }

private:
    friend class World;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    std::uint64_t creation_index_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool enable_called_ = false;
    bool started_ = false;
    bool start_pending_ = false;
    bool pending_destroy_ = false;
    bool destroy_called_ = false;
    bool dying_ = false;
    mutable const TypeInfo* type_ = nullptr;
    mutable bool type_looked_up_ = false;
    mutable const TypeInfo* exact_ = nullptr;
    mutable bool exact_looked_up_ = false;
    void find_exact_type() const;
};

}  // namespace eng
