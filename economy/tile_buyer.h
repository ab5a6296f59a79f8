#pragma once
/// A pad that builds its tile when bought.
#include <string>

#include "economy/buyable.h"
#include "engine/core/scene_object.h"

namespace Tarnwick::ForgewellFramework {

class Tile;

class TileBuyer : public Buyable {
public:
    inline static eng::StaticEvent<Tile*> OnAnyTileBought;
    eng::Ref<Tile> tile;
    bool shouldPlayAnimation = false;
    /// Bool parameter set on the animation controller of the tile's first child.
    std::string boolAnimParameter = "activate";
    /// Played from the object pool above the pad when bought.
    eng::Ref<eng::SceneObject> particleEffect;

    void on_create() override;
    void on_destroy() override;

private:
    void HandleBought();
};

}  // namespace Tarnwick::ForgewellFramework
