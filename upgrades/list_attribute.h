#pragma once
/// `ListAttribute<T>`: the value of each upgrade level from a static list (index = level), from a
/// formula asset, or past the end of the list by holding the last entry, looping, or walking the
/// list in a random order remembered between runs. The concrete attribute types only fix T.
///
/// GetValue(level), with C entries in the list:
///   1. the list has the level: entry `level`;
///   2. else a formula is set: the formula's value (with both, the formula takes over from C on);
///   3. else nothing is configured: a warning and the empty value of T;
///   4. else past the end: random order (wins over looping), looping (level mod C), or the last entry.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/field_codec.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "upgrades/attribute.h"
#include "upgrades/random_indexes.h"
#include "upgrades/upgrade.h"

namespace Tarnwick::Upgrades {

/// A bool as stored in a list (a std::vector<bool> has no addressable elements).
struct ListBool {
    bool value = false;
    ListBool() = default;
    ListBool(bool v) : value(v) {}
    operator bool() const { return value; }
};

/// The element type a list of T stores.
template <class T>
using ListElement = std::conditional_t<std::is_same_v<T, bool>, ListBool, T>;

/// The members every attribute of T answers.
template <class T>
class IAttribute {
public:
    virtual ~IAttribute() = default;
    virtual std::string Name() = 0;
    virtual bool HasStaticValues() = 0;
    virtual std::vector<ListElement<T>>& StaticAttributeValue() = 0;
    virtual bool HasCalculatedValues() = 0;
    virtual CalculateAttributeValue<T>* CalculatedAttributeValue() = 0;
    virtual T Value() = 0;
};

// Text forms of values for `GetPreviewData`.
std::string AttributeText(bool value);
std::string AttributeText(int value);
std::string AttributeText(std::int64_t value);
std::string AttributeText(float value);
std::string AttributeText(const glm::vec3& value);
std::string AttributeText(const glm::vec4& value);
std::string AttributeText(const std::string& value);
template <class X>
std::string AttributeText(const eng::Ref<X>& value) {
    const X* target = value.get();
    return target ? target->describe() : std::string();
}

template <class T>
class ListAttribute : public Attribute, public IAttribute<T> {
public:
    using Element = ListElement<T>;

    bool hasStaticValues = false;
    /// Index = upgrade level.
    std::vector<Element> staticAttributeValues;
    /// The former layout, read only by `RestoreOldValues`.
    std::vector<::Tarnwick::Upgrades::StaticAttributeValue<T>> staticAttributeValue;
    bool hasCalculatedValues = false;
    eng::Ref<CalculateAttributeValue<T>> calculatedAttributeValue;
    bool randomizeAfterMaxLevel = false;
    /// The remembered random order; made on first use.
    std::unique_ptr<Utils::IRandomIndexes> randomAttributes;
    bool loopAfterMaxLevel = false;

    std::string GetPreviewData() override {
        const bool hasList = hasStaticValues && !staticAttributeValues.empty();
        const bool hasFormula = hasCalculatedValues && calculatedAttributeValue;
        if (!hasList && !hasFormula) return {};
        const T value = Value();
        if constexpr (requires { value.ToString(); }) {
            return value.ToString();
        } else {
            return AttributeText(value);
        }
    }

    /// A new level on a non-zero multiple of the list's length forgets the random order, so the
    /// next pass past the end draws a new one.
    void OnIncreaseUpgrade() override {
        ::Tarnwick::Upgrades::Upgrade* owner = upgrade.get();
        if (!owner) return;
        const int count = static_cast<int>(staticAttributeValues.size());
        const int level = owner->Level();
        if (count > 0 && level % count == 0 && level != 0) RandomAttributes().Clear();
    }
    void OnResetUpgrade() override { RandomAttributes().Clear(); }

    std::string Name() override { return name(); }
    bool HasStaticValues() override { return hasStaticValues; }
    std::vector<Element>& StaticAttributeValue() override { return staticAttributeValues; }
    bool HasCalculatedValues() override { return hasCalculatedValues; }
    CalculateAttributeValue<T>* CalculatedAttributeValue() override { return calculatedAttributeValue.get(); }
    /// The value at the owning upgrade's global level.
    T Value() override { return GetValue(OwnerLevel(0)); }
    /// The value at the owning upgrade's next level (the price of the next level).
    T NextValue() { return GetValue(OwnerLevel(1)); }
    std::vector<Element> StaticValues() const { return staticAttributeValues; }
    std::vector<Element> GetStaticValues() const { return staticAttributeValues; }

    virtual T GetValue(int level) {
        const int count = static_cast<int>(staticAttributeValues.size());
        if (hasStaticValues && level < count) return At(level < 0 ? 0 : level);
        if (hasCalculatedValues)
            if (CalculateAttributeValue<T>* formula = calculatedAttributeValue.get()) return formula->GetValue(level);
        if (!hasStaticValues || count < 1) {
            eng::log::warning("Upgrade " + name() + " no use attributes, but request GetValue()!");
            return T{};
        }
        if (randomizeAfterMaxLevel) return At(RandomAttributes().GetIndex(level % count, count));
        if (loopAfterMaxLevel) return At(level % count);
        return At(count - 1);
    }

    /// The remembered random order, keyed by "<instance id> <name>" and sized to the list.
    Utils::IRandomIndexes& RandomAttributes() {
        if (!randomAttributes)
            randomAttributes = std::make_unique<Utils::RandomIndexes>(
                std::to_string(instance_id()) + " " + name(), static_cast<int>(staticAttributeValues.size()));
        return *randomAttributes;
    }

    /// Replaces the list with the values of the former layout, in order.
    void RestoreOldValues() {
        std::vector<Element> restored;
        restored.reserve(staticAttributeValue.size());
        for (const auto& old : staticAttributeValue) restored.push_back(old.value);
        staticAttributeValues = std::move(restored);
    }

private:
    T At(int index) const {
        const int last = static_cast<int>(staticAttributeValues.size()) - 1;
        const Element& e = staticAttributeValues[static_cast<std::size_t>(index < 0 ? 0 : (index > last ? last : index))];
        return static_cast<T>(e);
    }
    int OwnerLevel(int offset) {
        ::Tarnwick::Upgrades::Upgrade* owner = upgrade.get();
        if (!owner) {
            eng::log::error("[ListAttribute] " + name() + " belongs to no upgrade; its value at level 0 is used.");
            return 0;
        }
        return owner->Level() + offset;
    }
};

/// Registers the authored fields of a list attribute (the base's `upgrade` first).
template <class A>
void ListAttributeFields(eng::Fields<A>& f) {
    using T = std::remove_reference_t<decltype(std::declval<A&>().Value())>;
    using L = ListAttribute<T>;
    f.template base<Attribute>();
    f.field("hasStaticValues", &L::hasStaticValues);
    f.field("staticAttributeValues", &L::staticAttributeValues);
    f.field("staticAttributeValue", &L::staticAttributeValue);
    f.field("hasCalculatedValues", &L::hasCalculatedValues);
    f.field("calculatedAttributeValue", &L::calculatedAttributeValue);
    f.field("randomizeAfterMaxLevel", &L::randomizeAfterMaxLevel);
    f.field("loopAfterMaxLevel", &L::loopAfterMaxLevel);
}

}  // namespace Tarnwick::Upgrades

namespace eng {

template <>
struct has_own_codec<Tarnwick::Upgrades::ListBool> : std::true_type {};

template <>
struct Codec<Tarnwick::Upgrades::ListBool> : ValueCodec<Tarnwick::Upgrades::ListBool> {
    std::string label() const override { return "boolean"; }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        if (!j.is_bool()) ctx.fail("expected a boolean, found " + std::string(j.kind()));
        static_cast<Tarnwick::Upgrades::ListBool*>(v)->value = j.as_bool();
    }
};

}  // namespace eng
