#pragma once
/// A scene object: name, tag, layer, active flag, a transform and its components. Objects are
/// created by the world (scene load, template instantiation, `World::create_object`) and
/// destroyed with `destroy`, which is deferred to the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

namespace eng {

class Component;
class World;
struct Scene;

namespace detail {
/// `dynamic_cast<T*>(c)` for a component `c`, answered from its type's cache once the question was
/// asked for that type (components of unregistered classes always take the cast).
template <class T, class C>
T* component_cast(C* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, C>) {
        return c;
    } else {
        const TypeInfo* type = c->exact_type();
        if (type == nullptr) return dynamic_cast<T*>(c);
        const std::uint32_t key = types::lookup_key<std::remove_cv_t<T>>();
        const std::uint8_t known = key < type->is_a.size() ? type->is_a[key] : 0;
        if (known == 2) return nullptr;
        if constexpr (std::is_base_of_v<C, T>) {
            if (known == 1) return static_cast<T*>(c);
        }
        T* t = dynamic_cast<T*>(c);
        if (known == 0) types::remember_is_a(*type, key, t != nullptr);
        return t;
    }
}
}  // namespace detail

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    /// Layer index 0..31.
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    /// Activating runs creation hooks (first time) and enable hooks of the subtree's components at
    /// once; deactivating runs disable hooks and stops the routines they host.
    void set_active(bool active);

    /// True once `destroy` was called on it or an ancestor (it still exists until frame end).
    bool is_pending_destroy() const { return pending_destroy_; }
    /// The scene it belongs to (survivors belong to the world's "survivors" scene).
    Scene* scene() const { return scene_; }
    /// True for the hidden originals of templates: never active, never found by searches.
    bool is_template() const { return is_template_; }

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Adds a component of type T. On an active object its creation and enable hooks run now.
    template <class T>
    T& add_component() {
        auto c = std::make_unique<T>();
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// Adds a component made elsewhere (a factory). Hooks as for `add_component`.
    Component& attach(std::unique_ptr<Component> component);
    /// Adds without running hooks; the world runs them for the whole batch (loading, instantiation).
    Component& attach_unstarted(std::unique_ptr<Component> component);

    /// First component of type T (or derived, or implementing interface T) on this object.
    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (auto* t = detail::component_cast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    bool try_get_component(T*& out) const {
        out = get_component<T>();
        return out != nullptr;
    }
    template <class T>
    void get_components(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = detail::component_cast<T>(c.get())) out.push_back(t);
    }
    /// This object, then its descendants depth-first; inactive objects only with `include_inactive`.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_ && !is_template_) return nullptr;
        if (T* t = get_component<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->scene_object().get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <class T>
    void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_ && !is_template_) return;
        get_components<T>(out);
        for (Transform* c : transform_.children())
            c->scene_object().get_components_in_children<T>(out, include_inactive);
    }
    /// This object, then its ancestors.
    template <class T>
    T* get_component_in_parent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->scene_object().get_component<T>()) return c;
        return nullptr;
    }

    /// Object a child or root transform belongs to (helpers for readability).
    SceneObject* parent_object() const;

    const TypeInfo* type_info() const override;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    explicit SceneObject(World& world);
    void on_parent_changed();
    void refresh_active_in_hierarchy(std::vector<SceneObject*>& activated, std::vector<SceneObject*>& deactivated);

    World* world_;
    Transform transform_{*this};
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool pending_destroy_ = false;
    bool is_template_ = false;
    bool live_ = false;   // hooks may run (committed); false for deferred and template objects
    bool dying_ = false;  // hooks done, deleted at the end of the destroy pass
    std::uint64_t creation_index_ = 0;
    std::size_t owned_index_ = 0;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
