#pragma once
/// Operations callable by name: editor-bound events authored in data files, animation events and
/// "call this operation on every component of that object" all go through this registry.
///
///   WK_EXPOSE(SheepMachine, ExpelSheep);   // in sheep_machine.cpp
///   eng::send_message(object, "ExpelSheep");
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/object.h"

namespace eng {

class SceneObject;

/// The argument of a by-name call: none, or one static or dynamic value.
using CallArg = std::variant<std::monostate, bool, int, float, std::string, Object*>;

namespace methods {

using Invoker = void (*)(Object& target, const CallArg& arg);
using Accepts = bool (*)(const Object& target);

/// Registers `name` for objects that `accepts`.
void add(std::string name, Accepts accepts, Invoker invoke);
/// Calls the operation `name` on `target`; false when `target` has no such operation.
bool invoke(Object& target, std::string_view name, const CallArg& arg = {});
/// True when `target` has an operation of that name.
bool has(const Object& target, std::string_view name);

template <class T>
bool accepts(const Object& o) {
    return dynamic_cast<const T*>(&o) != nullptr;
}

template <class A>
A convert_arg(const CallArg& arg) {
    if constexpr (std::is_pointer_v<A>) {
        if (auto* p = std::get_if<Object*>(&arg)) return dynamic_cast<A>(*p);
        return nullptr;
    } else if constexpr (std::is_same_v<std::decay_t<A>, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
        return {};
    } else {
        if (auto* v = std::get_if<A>(&arg)) return *v;
        if (auto* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
        if (auto* f = std::get_if<float>(&arg)) return static_cast<A>(*f);
        if (auto* b = std::get_if<bool>(&arg)) return static_cast<A>(*b);
        return A{};
    }
}

template <class T, auto Method>
struct Binder;
template <class T, class C, class R, R (C::*Method)()>
struct Binder<T, Method> {
    static void call(Object& o, const CallArg&) { (static_cast<T&>(dynamic_cast<T&>(o)).*Method)(); }
};
template <class T, class C, class R, class A, R (C::*Method)(A)>
struct Binder<T, Method> {
    static void call(Object& o, const CallArg& arg) {
        (dynamic_cast<T&>(o).*Method)(convert_arg<std::decay_t<A>>(arg));
    }
};

template <class T, auto Method>
bool expose(const char* name) {
    add(name, &accepts<T>, &Binder<T, Method>::call);
    return true;
}

}  // namespace methods

/// Calls `name` on every component of `object` that has it; the others are skipped silently.
/// Returns how many were called.
int send_message(SceneObject& object, std::string_view name, const CallArg& arg = {});

}  // namespace eng

#define WK_EXPOSE_CONCAT2(a, b) a##b
#define WK_EXPOSE_CONCAT(a, b) WK_EXPOSE_CONCAT2(a, b)
/// Makes `Type::Method` callable by the name "Method".
#define WK_EXPOSE(Type, Method)                                                         \
    static const bool WK_EXPOSE_CONCAT(wk_exposed_, __COUNTER__) [[maybe_unused]] =      \
        ::eng::methods::expose<Type, &Type::Method>(#Method)
