#pragma once
/// What has a level: upgrades and the components that act as upgrades.
#include <string>

#include "engine/event/event.h"

namespace Tarnwick::Upgrades {

class IntAttribute;

/// (oldValue, newValue): the level was written.
using UpdateValueEvent = eng::Event<int, int>;
/// The level was reset.
using ResetValueEvent = eng::Event<>;
/// (overflowValue = level − maximum): the level reached or passed the maximum.
using ReachMaxValueEvent = eng::Event<int>;

class ILevel {
public:
    virtual ~ILevel() = default;
    virtual int Level() = 0;
    virtual int MaxLevel() = 0;
};

class IUpgradeable : public ILevel {
public:
    virtual std::string CustomName() = 0;
    virtual std::string UpgradeName() = 0;
    virtual void IncreaseLevel(int amount) = 0;
    virtual void DecreaseLevel(int amount) = 0;
    virtual void IncreaseLevel() = 0;
    virtual void DecreaseLevel() = 0;
    virtual void IncreaseLevelWithAttribute(IntAttribute* value) = 0;
    virtual void DecreaseLevelWithAttribute(IntAttribute* value) = 0;
    virtual void ResetLevel() = 0;
    virtual void SetLevel(int value, int max) = 0;
    virtual void SetLevel(int value) = 0;
    virtual void SetLevelWithAttribute(IntAttribute* value) = 0;
    virtual void SetLevelWithAttribute(IntAttribute* value, IntAttribute* max) = 0;
    virtual void SetMax(int maxLevel) = 0;
    virtual void SetMaxWithAttribute(IntAttribute* maxLevel) = 0;
};

}  // namespace Tarnwick::Upgrades
