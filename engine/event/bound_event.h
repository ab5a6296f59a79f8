#pragma once
/// An editor-bound event: a list of calls authored in a data file (target object + operation name
/// + optional static argument), followed by listeners added at run time. Raising runs the authored
/// calls first, in authored order, then the run-time listeners.
#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/event/method_registry.h"

namespace eng {

/// One authored call.
struct PersistentCall {
    Ref<Object> target;
    std::string method;
    /// The authored argument; unused when `dynamic` is set.
    CallArg argument;
    /// Passes the event's own argument instead of `argument`.
    bool dynamic = false;
};

template <class... Args>
class BoundEvent {
    static_assert(sizeof...(Args) <= 1, "bound events carry at most one argument");

public:
    std::vector<PersistentCall> calls;

    void add_listener(typename Event<Args...>::Handler h) { runtime_.add(std::move(h)); }
    template <class T, class R, class... P>
    void add_listener(T* obj, R (T::*m)(P...)) { runtime_.add(obj, m); }
    template <class T, class R, class... P>
    void remove_listener(T* obj, R (T::*m)(P...)) { runtime_.remove(obj, m); }
    /// Removes the run-time listeners only; authored calls stay.
    void remove_all_listeners() { runtime_.clear(); }
    bool has_listeners() const { return !calls.empty() || runtime_.has_listeners(); }

    void invoke(Args... args) {
        for (const PersistentCall& c : calls) {
            Object* target = c.target.get();
            if (!target) continue;
            if constexpr (sizeof...(Args) == 1) {
                methods::invoke(*target, c.method, c.dynamic ? to_arg(args...) : c.argument);
            } else {
                methods::invoke(*target, c.method, c.argument);
            }
        }
        runtime_.raise(args...);
    }

private:
    template <class A>
    static CallArg to_arg(A a) {
        if constexpr (std::is_pointer_v<A>) {
            return CallArg(static_cast<Object*>(a));
        } else {
            return CallArg(a);
        }
    }
    Event<Args...> runtime_;
};

}  // namespace eng
