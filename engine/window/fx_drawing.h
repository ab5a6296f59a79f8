#pragma once
/// Draws a world's effects into the frame after its shapes: every visible `fx::LineRenderer` as a
/// ribbon with its pattern, then every particle system as camera-facing quads, the farthest system
/// first and, within an alpha-blended system, the farthest particle first. Effects are tested
/// against the shapes' depth and write none of their own; lines are nudged towards the eye so a
/// line on the ground never flickers into it.
#include <cstddef>
#include <memory>

#include "engine/window/camera_math.h"

namespace eng {
class World;
}

namespace eng::window {

class FxDrawer {
public:
    FxDrawer();
    ~FxDrawer();
    FxDrawer(const FxDrawer&) = delete;
    FxDrawer& operator=(const FxDrawer&) = delete;

    /// Draws into the bound frame target, seen by `camera`. Needs the window's GL context
    /// current; the GL objects are made on the first call and kept.
    void draw(World& world, const Camera& camera, Viewport viewport);

    /// What the last call drew.
    std::size_t lines_drawn() const;
    std::size_t particles_drawn() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::window
