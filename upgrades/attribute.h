#pragma once
/// Attributes: per-level tables of values that belong to one upgrade (a price, a speed, a
/// capacity, a template, a conversion menu). `ListAttribute<T>` (list_attribute.h) carries the
/// logic; this file holds the base and the small interfaces around it.
#include <string>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/data/field_codec.h"

namespace Tarnwick::Upgrades {

class Upgrade;

/// Base of every attribute. `upgrade` is the upgrade the attribute belongs to, set when it is
/// attached in authoring and stored with the asset.
class Attribute : public eng::DataAsset {
public:
    eng::Ref<::Tarnwick::Upgrades::Upgrade> upgrade;

    /// A short text of the current value for inspection; empty in the base.
    virtual std::string GetPreviewData() { return {}; }
    /// Called by the upgrade after each increase of its level.
    virtual void OnIncreaseUpgrade() {}
    /// Called by the upgrade after a reset.
    virtual void OnResetUpgrade() {}

    ::Tarnwick::Upgrades::Upgrade* Upgrade() const { return upgrade.get(); }
    void Initialize(::Tarnwick::Upgrades::Upgrade* owner);
};

/// A formula that computes the value of a level.
template <class T>
class IAttributeValue {
public:
    virtual ~IAttributeValue() = default;
    virtual T GetValue(int level) = 0;
};

/// Base of the formula assets (attribute_formulas.h). It has no fields.
template <class T>
class CalculateAttributeValue : public eng::DataAsset, public IAttributeValue<T> {
public:
    T GetValue(int level) override = 0;
};

/// The former layout of one static value; kept so that old tables can be restored.
template <class T>
struct StaticAttributeValue {
    T value{};
    const T& Value() const { return value; }
};

/// Plain holder of one float (nothing reads it beyond its property).
struct AttributeValues {
    float value = 0;
    float Value() const { return value; }
};

}  // namespace Tarnwick::Upgrades

namespace eng {

template <class T>
struct has_own_codec<Tarnwick::Upgrades::StaticAttributeValue<T>> : std::true_type {};

/// {"value": <T>} in a data file.
template <class T>
struct Codec<Tarnwick::Upgrades::StaticAttributeValue<T>> : FieldCodec {
    std::string label() const override { return "{\"value\": " + codec_for<T>().label() + "}"; }
    void read(void* v, const JsonView& j, LoadContext& ctx) const override {
        auto& out = *static_cast<Tarnwick::Upgrades::StaticAttributeValue<T>*>(v);
        if (!j.is_object()) ctx.fail("expected " + label() + ", found " + std::string(j.kind()));
        j.for_each_member([&](const std::string& key, JsonView member) {
            PathScope scope(ctx, key);
            if (key != "value") ctx.fail("unknown field '" + key + "'");
            codec_for<T>().read(&out.value, member, ctx);
        });
    }
    void copy(void* dst, const void* src, const CopyContext& ctx) const override {
        codec_for<T>().copy(&static_cast<Tarnwick::Upgrades::StaticAttributeValue<T>*>(dst)->value,
                            &static_cast<const Tarnwick::Upgrades::StaticAttributeValue<T>*>(src)->value, ctx);
    }
};

}  // namespace eng
