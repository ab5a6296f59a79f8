/*
 * Validates an authored line style field by field, stopping at the first problem so that its order
 * decides which one is reported.
 */
#include "engine/fx/line_style.h"

#include <cmath>

#include <fmt/format.h>

namespace eng::fx {
namespace {

FieldProblem at_least(const char* field, float v, float floor, bool strict, const char* what) {
    // Must come before the comparison: NaN compares false either way and would pass as valid.
    if (!std::isfinite(v)) return {field, "not a finite number"};
    // With a floor of 0, a value of 0 fails when strict (dash length) but passes otherwise (gap
    // length).
    if (strict ? v <= floor : v < floor)
        return {field, fmt::format("{} {} must be {} {}", what, v, strict ? "above" : "at least", floor)};
    return {};
}

}  // namespace

FieldProblem check(const LineStyle& s) {
    if (auto p = at_least("startWidth", s.start_width, 0.0f, false, "a width")) return p;
    if (auto p = at_least("endWidth", s.end_width, 0.0f, false, "a width")) return p;
    if (auto p = at_least("mitreLimit", s.mitre_limit, 1.0f, false, "a mitre limit")) return p;
    if (auto p = at_least("arrowLength", s.arrow_length, 0.0f, true, "an arrowhead length")) return p;
    if (auto p = at_least("arrowWidth", s.arrow_width, 0.0f, true, "an arrowhead width")) return p;
    // A solid line may carry unusable dash and gap lengths, as they are checked only for a
    // pattern.
    if (s.pattern != LinePattern::solid) {
        if (auto p = at_least("dashLength", s.dash_length, 0.0f, true, "a dash length")) return p;
        if (auto p = at_least("gapLength", s.gap_length, 0.0f, false, "a gap length")) return p;
    }
    if (!std::isfinite(s.scroll_speed)) return {"scrollSpeed", "not a finite number"};
    return {};
}

}  // namespace eng::fx
