#pragma once
/// The error raised for a broken action document and for a required map or action that is missing.
#include <stdexcept>

namespace eng::input {

/// Thrown by `InputActionAsset::from_json` (the message names the document, the JSON path and the
/// problem) and by the throwing look-ups (`get_map`, `get_action`; the message names what is missing).
class InputActionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace eng::input
