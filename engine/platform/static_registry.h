#pragma once
/// Every static event and static cache registers a reset here, so that one process (a test run)
/// can play many scenes one after another. The game itself never calls `reset_all`.
#include <functional>

namespace eng::static_registry {

/// Registers `reset`, called by every later `reset_all`, in registration order.
void add(std::function<void()> reset);
/// Runs every registered reset.
void reset_all();

}  // namespace eng::static_registry
