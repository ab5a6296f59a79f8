/*
 * Reads a binding as a vector, either straight from its single control or by subtracting opposite
 * composite parts.
 */
#include "engine/input/action_binding.h"

#include <glm/geometric.hpp>

namespace eng::input {
namespace {

constexpr float press_point = 0.5f;

float part_value(const ActionBinding& b, CompositePart part) {
    const std::optional<Control>& c = b.parts[static_cast<std::size_t>(part)];
    if (!c) return 0.0f;
    const float v = read_control(*c).x;
    if (b.mode == CompositeMode::analog) return v;
    return v >= press_point ? 1.0f : 0.0f;
}

}  // namespace

bool is_vector_binding(const ActionBinding& binding) {
    return binding.is_composite || is_vector_control(binding.control);
}

glm::vec2 read_binding(const ActionBinding& binding) {
    if (!binding.is_composite) return read_control(binding.control);
    // Opposite parts held together cancel: left and right both at 1 give x = 0.
    const glm::vec2 v{part_value(binding, CompositePart::right) - part_value(binding, CompositePart::left),
                      part_value(binding, CompositePart::up) - part_value(binding, CompositePart::down)};
    // Zero is left out because normalising it divides by a zero length. Up and right give (1, 1),
    // normalised to about (0.71, 0.71).
    if (binding.mode == CompositeMode::digital_normalized && v != glm::vec2(0.0f)) return glm::normalize(v);
    return v;
}

}  // namespace eng::input
