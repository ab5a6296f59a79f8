#pragma once
/// The 32 collision layers of a physics world: their names and the symmetric matrix that says which
/// layers collide (touch, push each other and make trigger contacts).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng::physics {

/// A set of layers: bit i stands for layer i.
using LayerMask = std::uint32_t;

/// Every layer.
inline constexpr LayerMask all_layers = 0xFFFFFFFFu;

/// Layer names and the collision matrix. Layer 0 is named "Default"; the others start unnamed. Every
/// pair of layers collides until `set_collides` says otherwise.
class LayerTable {
public:
    /// Number of layers.
    static constexpr int count = 32;

    LayerTable();

    /// Names a layer (empty clears the name). A layer outside [0, 32) is refused with a logged error.
    void set_name(int layer, std::string name);
    /// The layer's name; empty when unnamed or out of range.
    std::string_view name(int layer) const;
    /// The lowest layer with this name, or -1 when none has it (an empty name is never found).
    int index_of(std::string_view name) const;

    /// Sets whether layers `a` and `b` collide, in both directions. Out-of-range layers are refused
    /// with a logged error.
    void set_collides(int a, int b, bool collides);
    /// Whether layers `a` and `b` collide; false when either is out of range.
    bool collides(int a, int b) const;
    /// The layers that collide with `layer` (0 when out of range).
    LayerMask collision_mask(int layer) const;

    /// The mask holding only `layer`, taken modulo 32.
    static constexpr LayerMask bit(int layer) { return LayerMask{1} << (static_cast<unsigned>(layer) & 31u); }
    /// Whether `mask` holds `layer`, taken modulo 32.
    static constexpr bool contains(LayerMask mask, int layer) { return (mask & bit(layer)) != 0; }
    /// The mask of the named layers; a name no layer has is skipped with a logged warning.
    LayerMask mask_of(std::initializer_list<std::string_view> names) const;

    /// Increases whenever the collision matrix changes, so a world can notice between steps.
    std::uint64_t version() const { return version_; }

private:
    std::array<std::string, count> names_;
    std::array<LayerMask, count> matrix_;
    std::uint64_t version_ = 0;
};

}  // namespace eng::physics
