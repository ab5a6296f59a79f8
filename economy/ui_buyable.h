#pragma once
/// Hooks for a buyable's on-screen price panel; they do nothing here.
#include "engine/core/component.h"

namespace Tarnwick::Bank {

class UIBuyable : public eng::Component {
public:
    virtual void SetPrice(int /*price*/) {}
    virtual void SetXP(int /*xp*/) {}
    virtual void Set(int /*level*/, int /*price*/, int /*cameraOrder*/) {}
    virtual void Hide() {}
};

}  // namespace Tarnwick::Bank
