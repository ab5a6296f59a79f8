#pragma once
/// A binding of an action resolved to device controls: a single control or a two-axis composite.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/input/control.h"

namespace eng::input {

/// How a two-axis composite turns its up/down/left/right parts into a vector.
enum class CompositeMode : std::uint8_t {
    /// Each part is on (value ≥ 0.5) or off; the vector is normalised, so two keys give length 1.
    digital_normalized = 0,
    /// Each part is on or off; the vector is not normalised (two keys give (1, 1)).
    digital = 1,
    /// Parts pass their values through (a half-deflected stick gives 0.5).
    analog = 2,
};

/// The parts of a two-axis composite, in this order.
enum class CompositePart : std::uint8_t { up, down, left, right };

/// One resolved binding of an action.
struct ActionBinding {
    /// A composite of four optional parts; otherwise the single `control`.
    bool is_composite = false;
    /// The control of a single-control binding.
    Control control;
    /// A composite's parts, indexed by `CompositePart`; a missing part reads 0.
    std::array<std::optional<Control>, 4> parts{};
    /// A composite's mode.
    CompositeMode mode = CompositeMode::digital_normalized;
    /// Index of the binding's record (the composite record for a composite) in its map.
    std::size_t record_index = 0;
};

/// The binding produces a two-axis value.
bool is_vector_binding(const ActionBinding& binding);
/// The binding's value this frame (single-value bindings give (value, 0)).
glm::vec2 read_binding(const ActionBinding& binding);

}  // namespace eng::input
