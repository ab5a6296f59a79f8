#pragma once
/// A binding as written in an action document, and a control scheme with its devices.
#include <string>
#include <vector>

namespace eng::input {

/// One binding record of an action map, in document order. A composite record is followed by its
/// parts (records with `is_part_of_composite`).
struct InputBinding {
    /// Empty for a plain binding; the composite's name; or the part's role ("up", "down", …).
    std::string name;
    /// The document's identifier string (may be empty).
    std::string id;
    /// A control path, or for a composite its kind and parameters ("2DVector(mode=2)").
    std::string path;
    /// Always empty: documents with interactions are refused.
    std::string interactions;
    /// Always empty: documents with processors are refused.
    std::string processors;
    /// The binding groups (control schemes) the binding belongs to; the document separates them by ';'.
    std::vector<std::string> groups;
    /// The name of the action the binding feeds.
    std::string action;
    /// The record starts a composite (its `path` names the composite kind).
    bool is_composite = false;
    /// The record is a part of the composite before it.
    bool is_part_of_composite = false;
};

/// A device a control scheme uses.
struct ControlSchemeDevice {
    /// The device, such as "<Keyboard>".
    std::string device_path;
    /// The scheme works without this device.
    bool is_optional = false;
    /// The device may stand in for the device listed before it.
    bool is_or = false;
};

/// A named set of devices; bindings join it through its binding group.
struct ControlScheme {
    std::string name;
    /// The group name its bindings list in `InputBinding::groups`.
    std::string binding_group;
    /// The devices, in document order.
    std::vector<ControlSchemeDevice> devices;
};

}  // namespace eng::input
