/*
 * Holds the process-wide listener pointer; the first install also registers, just once, a
 * static-registry callback that clears it.
 */
#include "engine/input/injection_journal.h"

#include "engine/platform/static_registry.h"

namespace eng::input {

namespace detail {
InjectionListener* injection_listener = nullptr;
}

void set_injection_listener(InjectionListener* listener) {
    static const bool reset = (static_registry::add([] { detail::injection_listener = nullptr; }), true);
    (void)reset;
    detail::injection_listener = listener;
}

}  // namespace eng::input
