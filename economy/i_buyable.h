#pragma once
/// Something the generic bank buyer pays into.
namespace Tarnwick::Bank {

class Currency;
class BuyMethod;

class IBuyable {
public:
    virtual ~IBuyable() = default;
    /// Takes up to `amountToBeSpent`; returns what was actually taken.
    virtual int Spent(int amountToBeSpent) = 0;
    virtual ::Tarnwick::Bank::Currency* Currency() = 0;
    virtual int AmountSpentIdeallyEachInteraction() = 0;
    /// This buyable's own method, or none for the buyer's default.
    virtual ::Tarnwick::Bank::BuyMethod* BuyMethod() = 0;
};

}  // namespace Tarnwick::Bank
