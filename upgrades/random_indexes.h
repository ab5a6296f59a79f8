#pragma once
/// A random order of the entries of a list, remembered in the preference store between runs as
/// text such as "2-0-3-1".
#include <string>
#include <vector>

namespace Tarnwick::Upgrades::Utils {

class IRandomIndexes {
public:
    virtual ~IRandomIndexes() = default;
    /// Entry `index` of the remembered order of `amount` entries (a new order when `amount` changed
    /// or none is stored).
    virtual int GetIndex(int index, int amount) = 0;
    virtual int Count() const = 0;
    /// A different count draws and stores a new order.
    virtual void SetCount(int value) = 0;
    /// Forgets the stored order.
    virtual void Clear() = 0;
};

class RandomIndexes : public IRandomIndexes {
public:
    static constexpr char SplitCharacter = '-';

    /// Preference-store key of the remembered order.
    std::string saveKey;
    /// Number of entries of the order.
    int amount = 0;

    RandomIndexes(std::string key, int count) : saveKey(std::move(key)), amount(count) {}

    int GetIndex(int index, int count) override;
    int Count() const override { return amount; }
    void SetCount(int value) override;
    void Clear() override;

    /// A uniformly random permutation of 0 … n − 1 drawn from the engine's generator (empty for n ≤ 0).
    static std::vector<int> DrawPermutation(int n);
    /// "2-0-3-1".
    static std::string ToText(const std::vector<int>& order);
    /// Splits at '-'; a piece that is not a decimal integer gives 0 at its position.
    static std::vector<int> Parse(const std::string& text);

private:
    std::vector<int> GenerateNewOrder();
};

}  // namespace Tarnwick::Upgrades::Utils
