/*
 * Keeps an object's active state, scene and component list in step with its place in the transform
 * tree. Changes to the active flag or the parent are recorded here first, then reported to the
 * world if the object is live. The refresh walk works out the effective state of a subtree and
 * collects what changed in two lists for its caller. Components are owned by their object and take
 * their creation number from the world.
 */
#include "engine/core/scene_object.h"

#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/core/world.h"

namespace eng {

SceneObject::SceneObject(World& world) : world_(&world) {}
SceneObject::~SceneObject() = default;

const TypeInfo* SceneObject::type_info() const {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.full_name = "SceneObject";
        t.short_name = "SceneObject";
        return t;
    }();
    return &info;
}

void SceneObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    // Objects that are not live, or are already dying, only store the flag; the refresh would
    // count them as inactive whatever it says.
    if (live_ && !dying_) world_->on_active_changed(*this);
}

SceneObject* SceneObject::parent_object() const {
    return transform_.parent() ? &transform_.parent()->scene_object() : nullptr;
}

void SceneObject::on_parent_changed() {
    if (Transform* p = transform_.parent()) {
        SceneObject& parent = p->scene_object();
        // Each object stores its own scene pointer, so the whole subtree has to be rewritten. An
        // object that loses its parent keeps the scene it had.
        if (parent.scene_ != scene_ && !is_template_) {
            // A kept list: pooled objects move between scenes' parents in steady frames.
            thread_local std::vector<Transform*> stack;
            stack.clear();
            stack.push_back(&transform_);
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                t->scene_object().scene_ = parent.scene_;
                for (Transform* c : t->children()) stack.push_back(c);
            }
        }
    }
    // The new parent may be inactive where the old one was active, or the reverse, so the
    // effective state is worked out again.
    if (live_ && !dying_) world_->on_active_changed(*this);
}

void SceneObject::refresh_active_in_hierarchy(std::vector<SceneObject*>& activated,
                                              std::vector<SceneObject*>& deactivated) {
    // The parent's stored result is read, not recomputed, so a walk must start where the parent is
    // already up to date. Each object is updated before its children, so parents precede their
    // descendants in both lists.
    const SceneObject* parent = parent_object();
    const bool parent_active = parent ? parent->active_in_hierarchy_ : true;
    const bool now = live_ && !dying_ && !is_template_ && active_self_ && parent_active;
    if (now != active_in_hierarchy_) {
        active_in_hierarchy_ = now;
        (now ? activated : deactivated).push_back(this);
    }
    for (Transform* c : transform_.children()) c->scene_object().refresh_active_in_hierarchy(activated, deactivated);
}

Component& SceneObject::attach_unstarted(std::unique_ptr<Component> component) {
    // The reference is taken before the pointer is moved into the list; it stays valid because the
    // list owns pointers, and growing it does not move the component.
    Component& c = *component;
    c.object_ = this;
    c.creation_index_ = world_->next_creation_index_++;
    components_.push_back(std::move(component));
    return c;
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = attach_unstarted(std::move(component));
    // The owner and creation index are set by now, so the world can rely on both.
    world_->on_component_attached(c);
    return c;
}

}  // namespace eng
