/*
 * Holds the current culture in one function-local static, created on first use together with its
 * registered reset.
 */
#include "engine/platform/culture.h"

#include <stdexcept>

#include "engine/platform/static_registry.h"

namespace eng::text {
namespace {
Culture& state() {
    static Culture c = [] {
        // The reset must run only after this initialisation has finished, because it calls state()
        // again.
        static_registry::add([] { state() = Culture::invariant(); });
        return Culture::invariant();
    }();
    return c;
}
}  // namespace

const Culture& current_culture() { return state(); }

void set_current_culture(Culture culture) {
    if (culture.decimal_separator.empty() || culture.group_separator.empty()) {
        throw std::invalid_argument("culture: decimal and group separators must not be empty");
    }
    state() = std::move(culture);
}

}  // namespace eng::text
