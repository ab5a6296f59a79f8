#include "engine/platform/static_registry.h"

#include <vector>

namespace eng::static_registry {
namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void add(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void reset_all() {
    // Indexed: a reset may register further resets.
    for (std::size_t i = 0; i < resets().size(); ++i) resets()[i]();
}

}  // namespace eng::static_registry
