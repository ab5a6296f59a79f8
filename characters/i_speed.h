#pragma once
/// Something that moves at a known top speed (units per second).
namespace Tarnwick::Characters {

class ISpeed {
public:
    virtual ~ISpeed() = default;
    /// The current top speed in units per second.
    virtual float GetSpeed() = 0;
};

}  // namespace Tarnwick::Characters
