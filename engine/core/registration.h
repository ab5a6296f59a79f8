#pragma once
/// Registration of component, asset and record classes (used by engine/data's WK_COMPONENT,
/// WK_ASSET and WK_RECORD macros). A component class's hook flags come from which hooks it
/// declares, so the world calls only those.
#include <string>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace eng {

template <class T>
HookFlags hook_flags_of() {
    HookFlags f;
    if constexpr (std::is_base_of_v<Component, T>) {
        f.frame = !std::is_same_v<decltype(&T::on_frame), void (Component::*)()>;
        f.late_frame = !std::is_same_v<decltype(&T::on_late_frame), void (Component::*)()>;
        f.physics_step = !std::is_same_v<decltype(&T::on_physics_step), void (Component::*)()>;
        f.trigger = !std::is_same_v<decltype(&T::on_trigger_enter), void (Component::*)(Collider&)> ||
                    !std::is_same_v<decltype(&T::on_trigger_stay), void (Component::*)(Collider&)> ||
                    !std::is_same_v<decltype(&T::on_trigger_exit), void (Component::*)(Collider&)>;
        f.trigger_stay = !std::is_same_v<decltype(&T::on_trigger_stay), void (Component::*)(Collider&)>;
        f.application_pause = !std::is_same_v<decltype(&T::on_application_pause), void (Component::*)(bool)>;
    }
    return f;
}

/// Splits "A.B.C" into its last part.
inline std::string short_type_name(const std::string& full) {
    const auto dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

/// The TypeInfo of a class, created on first use; `register_type` fills it.
template <class T>
TypeInfo& type_info_of() {
    static TypeInfo info;
    return info;
}

template <class T>
TypeInfo& register_type(const std::string& full_name, TypeKind kind) {
    TypeInfo& t = type_info_of<T>();
    t.full_name = full_name;
    t.short_name = short_type_name(full_name);
    t.kind = kind;
    if constexpr (std::is_base_of_v<Object, T>) {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            t.create = []() -> Object* { return new T(); };
        }
        t.from_object = [](Object* o) -> void* { return static_cast<T*>(o); };
        t.is_instance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    }
    t.hooks = hook_flags_of<T>();
    t.cpp_type = &typeid(T);
    types::add(&t);
    types::bind(typeid(T), &t);
    return t;
}

}  // namespace eng

/// Inside a registered class: reports its registered type.
#define WK_TYPE(Type) \
    const ::eng::TypeInfo* type_info() const override { return &::eng::type_info_of<Type>(); }
