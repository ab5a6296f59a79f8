#pragma once
/// The one exception type of the window back end.
#include <stdexcept>

namespace eng::window {

/// Thrown when the back end cannot do what was asked (no GL context, unreadable file, a call out
/// of order); the message names the operation, the thing concerned and the reason.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace eng::window
