#pragma once
/// Something the generic bank buyer collects from.
namespace Tarnwick::Bank {

class Currency;

class ICollectable {
public:
    virtual ~ICollectable() = default;
    /// Hands over what is there to collect; returns the amount.
    virtual int Gain() = 0;
    virtual ::Tarnwick::Bank::Currency* Currency() = 0;
};

}  // namespace Tarnwick::Bank
