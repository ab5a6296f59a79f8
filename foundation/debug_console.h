#pragma once
/// The developer console's game side: keeps the console's log (newest first, every engine log
/// line), its frame rate (from the frame-rate counter), and opens or closes it with `toggleKey`.
/// The window draws it over the game. A build for players (WK_CHEATS off) never opens it.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/input/key.h"

namespace Tarnwick::Utils {

class DebugConsole : public eng::Component {
  public:
    /// A key name of the input system.
    std::string toggleKey = "0";
    /// Open from the start.
    bool startOpen = false;

    void ToggleConsole();
    bool IsOpen() const;

    void on_create() override;
    void on_frame() override;
    void on_destroy() override;

  private:
    std::uint64_t listener_ = 0;
    eng::input::NamedKey key_;
};

}  // namespace Tarnwick::Utils
