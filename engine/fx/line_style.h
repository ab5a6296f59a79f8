#pragma once
/// How a line looks: widths and colours along it, corners and ends, and a pattern that may
/// scroll along it. Written in data files as the line renderer's "style".
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/fx/field_problem.h"

namespace eng::fx {

/// Where two segments meet.
enum class LineCorner : std::uint8_t {
    sharp,  ///< mitred to a point; beyond `mitre_limit` half-widths, bevelled
    bevel,  ///< cut straight across the outside
    round,  ///< rounded on the outside
};

/// The shape of an end.
enum class LineCap : std::uint8_t {
    flat,    ///< cut square at the point
    square,  ///< cut square, half a width beyond the point
    round,   ///< a half disc around the point
    arrow,   ///< an arrowhead whose tip is the point (drawn solid, never patterned)
};

/// What fills the line along its length.
enum class LinePattern : std::uint8_t {
    solid,
    dashes,    ///< `dash_length` drawn, `gap_length` left out, repeated
    chevrons,  ///< ">" marks `dash_length` thick every `dash_length + gap_length`, pointing to the end
};

/// The ribbon's facing.
enum class LineAlignment : std::uint8_t {
    flat,  ///< lies across the object's up direction (on the ground when the object is upright)
    view,  ///< turns towards the camera
};

struct LineStyle {
    /// Widths at the first and the last point, world units (≥ 0), linear along the length.
    float start_width = 0.2f;
    float end_width = 0.2f;
    /// Colours at the first and the last point, linear RGBA, linear along the length.
    glm::vec4 start_colour{1.0f};
    glm::vec4 end_colour{1.0f};
    LineCorner corner = LineCorner::round;
    /// A sharp corner longer than this many half-widths is bevelled (≥ 1).
    float mitre_limit = 4.0f;
    LineCap start_cap = LineCap::flat;
    LineCap end_cap = LineCap::flat;
    /// Arrowhead length and width, as multiples of the line's width there (> 0).
    float arrow_length = 2.0f;
    float arrow_width = 2.5f;
    LinePattern pattern = LinePattern::solid;
    /// Pattern lengths, world units (> 0 for a pattern).
    float dash_length = 0.5f;
    float gap_length = 0.3f;
    /// Pattern movement along the line, units per second (positive: towards the end).
    float scroll_speed = 0.0f;
    LineAlignment alignment = LineAlignment::flat;
};

/// The first problem of an authored style, or an empty one.
FieldProblem check(const LineStyle& style);

}  // namespace eng::fx
