#pragma once
/// The per-frame evaluation of every live action asset.
namespace eng::input {

class InputActionAsset;

/// Evaluates actions against the latched device state and raises their phases.
class InputSystem {
  public:
    /// Evaluates every enabled action of every live, undisposed asset and raises its phases
    /// synchronously: assets in creation order, maps and actions in document order. Call once per
    /// frame, after `begin_frame()`. Callbacks may enable, disable and dispose actions and assets,
    /// and add or remove callbacks; an asset disposed meanwhile raises nothing more, an action
    /// enabled meanwhile is evaluated when its turn comes (this update or the next). Called again
    /// from inside a callback, it logs an error and does nothing.
    static void update();

  private:
    friend class InputActionAsset;

    static void add(InputActionAsset* asset);
    static void remove(InputActionAsset* asset);
};

}  // namespace eng::input
