// The ribbon of a polyline. The body runs between the ends (shortened by arrowheads, lengthened by
// square caps) as one strip: at each inner corner the inside edge meets at the mitre point and the
// outside is mitred, or bevelled or rounded around a hub at the corner point, so no triangle
// covers another (translucent lines blend once everywhere). Caps are added after the body.
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/fx/line_mesh.h"

namespace eng::fx {
namespace {

constexpr float same_point = 1e-5f;
// Round pieces get a segment per this many radians of arc.
constexpr float arc_step = glm::pi<float>() / 12.0f;

struct Builder {
    const LineStyle& style;
    const LineFacing& facing;
    LineMesh& mesh;
    float total = 0.0f;

    float half_width(float along) const {
        const float f = total > 0.0f ? std::clamp(along / total, 0.0f, 1.0f) : 0.0f;
        return 0.5f * std::max(style.start_width + (style.end_width - style.start_width) * f, 0.0f);
    }
    glm::vec4 colour(float along) const {
        const float f = total > 0.0f ? std::clamp(along / total, 0.0f, 1.0f) : 0.0f;
        return glm::mix(style.start_colour, style.end_colour, f);
    }
    glm::vec3 normal_at(glm::vec3 p) const {
        if (facing.alignment == LineAlignment::view) {
            const glm::vec3 to_eye = facing.eye - p;
            if (glm::dot(to_eye, to_eye) > 1e-12f) return glm::normalize(to_eye);
        }
        const float l = glm::length(facing.normal);
        return l > 1e-6f ? facing.normal / l : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    // The right-hand side of travel `d` on a ribbon facing `n`.
    static glm::vec3 side_of(glm::vec3 d, glm::vec3 n) {
        glm::vec3 s = glm::cross(n, d);
        if (glm::dot(s, s) < 1e-12f) s = glm::cross(std::fabs(d.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), d);
        return glm::normalize(s);
    }

    std::uint32_t vertex(glm::vec3 p, float along, float across, float hw, float solid = 0.0f) {
        mesh.vertices.push_back({p, along, across, hw, solid, colour(along)});
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh.indices.push_back(a);
        mesh.indices.push_back(b);
        mesh.indices.push_back(c);
    }
    // Rim vertices from `from` turning to `to` (unit vectors) around `centre`, radius `r`, joined to
    // `hub` by triangles; opposite directions turn through `through`. The rim's `across` keeps the
    // sign of the end vertices `first` and `last`.
    void fan(std::uint32_t hub, glm::vec3 centre, glm::vec3 from, glm::vec3 to, glm::vec3 through, float r,
             float along, float across, std::uint32_t first, std::uint32_t last) {
        const float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
        const int steps = std::max(1, static_cast<int>(std::ceil(angle / arc_step)));
        glm::vec3 axis = glm::cross(from, to);
        if (glm::dot(axis, axis) < 1e-10f) axis = glm::cross(from, through);
        axis = glm::normalize(axis);
        std::uint32_t previous = first;
        for (int k = 1; k < steps; ++k) {
            const float a = angle * static_cast<float>(k) / static_cast<float>(steps);
            const glm::vec3 dir = from * std::cos(a) + glm::cross(axis, from) * std::sin(a);
            const std::uint32_t v = vertex(centre + dir * r, along, across, r);
            triangle(hub, previous, v);
            previous = v;
        }
        triangle(hub, previous, last);
    }

    void body(std::span<const glm::vec3> pts, std::span<const float> along);
    void round_cap(glm::vec3 p, glm::vec3 d, float along, bool at_start);
    void arrow(glm::vec3 base, glm::vec3 tip, float base_along, float tip_along);
};

void Builder::body(std::span<const glm::vec3> pts, std::span<const float> along) {
    const std::size_t m = pts.size();
    std::uint32_t prev_left = 0, prev_right = 0;
    for (std::size_t i = 0; i < m; ++i) {
        const glm::vec3 p = pts[i];
        const glm::vec3 n = normal_at(p);
        const float hw = half_width(along[i]);
        const glm::vec3 d_in = glm::normalize(i > 0 ? p - pts[i - 1] : pts[1] - p);
        const glm::vec3 d_out = glm::normalize(i + 1 < m ? pts[i + 1] - p : p - pts[i - 1]);
        const glm::vec3 s_in = side_of(d_in, n);
        const glm::vec3 s_out = side_of(d_out, n);
        const glm::vec3 bisector = s_in + s_out;
        const bool straight = glm::dot(d_in, d_out) > 0.9999f;

        std::uint32_t in_left, in_right, out_left, out_right;
        if (straight) {
            const glm::vec3 s = glm::normalize(bisector);
            in_left = out_left = vertex(p - s * hw, along[i], -hw, hw);
            in_right = out_right = vertex(p + s * hw, along[i], hw, hw);
        } else {
            // Turning right (clockwise seen from the normal's side) puts the inside on the right.
            const float inner_sign = glm::dot(glm::cross(d_in, d_out), n) > 0.0f ? 1.0f : -1.0f;
            const float outer_sign = -inner_sign;
            const float len_in = glm::distance(p, pts[i - 1]);
            const float len_out = glm::distance(p, pts[i + 1]);
            float mitre = 0.0f;
            glm::vec3 m_dir = d_in;
            if (glm::dot(bisector, bisector) > 1e-8f) {
                m_dir = glm::normalize(bisector);
                mitre = hw / std::max(glm::dot(m_dir, s_in), 1e-4f);
            }
            // The inside point may not run past the neighbouring points.
            const float reach = std::sqrt(hw * hw + std::min(len_in, len_out) * std::min(len_in, len_out));
            const glm::vec3 inner_at = p + m_dir * (inner_sign * std::min(mitre, reach));
            // Each side's quad measures `along` on its own segment, so its pattern runs straight
            // into the corner; the corner's own pieces carry on from those values.
            const auto along_in = [&](glm::vec3 v) { return along[i] + glm::dot(v - p, d_in); };
            const auto along_out = [&](glm::vec3 v) { return along[i] + glm::dot(v - p, d_out); };
            const std::uint32_t inner_in = vertex(inner_at, along_in(inner_at), inner_sign * hw, hw);
            const std::uint32_t inner_out = vertex(inner_at, along_out(inner_at), inner_sign * hw, hw);
            std::uint32_t outer_in, outer_out;
            if (style.corner == LineCorner::sharp && mitre > 0.0f && mitre <= std::max(style.mitre_limit, 1.0f) * hw) {
                const glm::vec3 outer_at = p + m_dir * (outer_sign * mitre);
                outer_in = vertex(outer_at, along_in(outer_at), outer_sign * hw, hw);
                outer_out = vertex(outer_at, along_out(outer_at), outer_sign * hw, hw);
            } else {
                outer_in = vertex(p + s_in * (outer_sign * hw), along[i], outer_sign * hw, hw);
                outer_out = vertex(p + s_out * (outer_sign * hw), along[i], outer_sign * hw, hw);
                const std::uint32_t hub = vertex(p, along[i], 0.0f, hw);
                triangle(inner_in, outer_in, hub);
                triangle(inner_out, hub, outer_out);
                if (style.corner == LineCorner::round) {
                    fan(hub, p, s_in * outer_sign, s_out * outer_sign, d_in, hw, along[i], outer_sign * hw, outer_in, outer_out);
                } else {
                    triangle(hub, outer_in, outer_out);
                }
            }
            const bool inside_right = inner_sign > 0.0f;
            in_left = inside_right ? outer_in : inner_in;
            out_left = inside_right ? outer_out : inner_out;
            in_right = inside_right ? inner_in : outer_in;
            out_right = inside_right ? inner_out : outer_out;
        }
        if (i > 0) {
            triangle(prev_left, prev_right, in_right);
            triangle(prev_left, in_right, in_left);
        }
        prev_left = out_left;
        prev_right = out_right;
    }
}

void Builder::round_cap(glm::vec3 p, glm::vec3 d, float along, bool at_start) {
    const glm::vec3 n = normal_at(p);
    const glm::vec3 s = side_of(d, n);
    const float hw = half_width(along);
    if (hw <= 0.0f) return;
    // From the right edge round the end to the left edge (backwards at the start, ahead at the end).
    const std::uint32_t hub = vertex(p, along, 0.0f, hw);
    const std::uint32_t right = vertex(p + s * hw, along, hw, hw);
    const std::uint32_t left = vertex(p - s * hw, along, hw, hw);
    const glm::vec3 beyond = at_start ? -d : d;
    const std::uint32_t mid = vertex(p + beyond * hw, along + (at_start ? -hw : hw), hw, hw);
    fan(hub, p, s, beyond, beyond, hw, along, hw, right, mid);
    fan(hub, p, beyond, -s, beyond, hw, along, hw, mid, left);
}

void Builder::arrow(glm::vec3 base, glm::vec3 tip, float base_along, float tip_along) {
    const glm::vec3 axis = tip - base;
    if (glm::dot(axis, axis) < same_point * same_point) return;
    const glm::vec3 d = glm::normalize(axis);
    const glm::vec3 s = side_of(d, normal_at(base));
    const float ahw = half_width(base_along) * std::max(style.arrow_width, 0.0f);
    if (ahw <= 0.0f) return;
    // Split at the base's centre so the slanted edges are the ones softened.
    const std::uint32_t centre = vertex(base, base_along, 0.0f, ahw, 1.0f);
    const std::uint32_t left = vertex(base - s * ahw, base_along, -ahw, ahw, 1.0f);
    const std::uint32_t right = vertex(base + s * ahw, base_along, ahw, ahw, 1.0f);
    const std::uint32_t point = vertex(tip, tip_along, ahw, ahw, 1.0f);
    triangle(left, centre, point);
    triangle(centre, right, point);
}

// The point `at` units along the polyline.
glm::vec3 point_along(std::span<const glm::vec3> pts, std::span<const float> along, float at) {
    for (std::size_t i = 1; i < pts.size(); ++i) {
        if (at <= along[i]) {
            const float span = along[i] - along[i - 1];
            return glm::mix(pts[i - 1], pts[i], span > 0.0f ? (at - along[i - 1]) / span : 0.0f);
        }
    }
    return pts.back();
}

}  // namespace

void build_line_mesh(std::span<const glm::vec3> points, const LineStyle& style, const LineFacing& facing,
                     LineMesh& mesh) {
    // The distinct points and their distances along the line.
    std::vector<glm::vec3>& pts = mesh.body_points;
    std::vector<float>& along = mesh.body_along;
    pts.clear();
    along.clear();
    for (const glm::vec3& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        if (!pts.empty() && glm::distance(p, pts.back()) < same_point) continue;
        along.push_back(pts.empty() ? 0.0f : along.back() + glm::distance(p, pts.back()));
        pts.push_back(p);
    }
    if (pts.size() < 2) return;

    Builder b{style, facing, mesh, along.back()};
    const float total = b.total;
    const glm::vec3 first = pts.front();
    const glm::vec3 last = pts.back();

    // Arrowheads take their length off the body; two share a line too short for both.
    const bool arrow_start = style.start_cap == LineCap::arrow;
    const bool arrow_end = style.end_cap == LineCap::arrow;
    const float share = (arrow_start && arrow_end) ? 0.5f : 1.0f;
    const float head_start = arrow_start ? std::min(2.0f * b.half_width(0.0f) * style.arrow_length, total * share) : 0.0f;
    const float head_end = arrow_end ? std::min(2.0f * b.half_width(total) * style.arrow_length, total * share) : 0.0f;
    const float from = head_start;
    const float to = total - head_end;
    const glm::vec3 body_start = point_along(pts, along, from);
    const glm::vec3 body_end = point_along(pts, along, to);

    // Keep only the body: the points strictly inside (from, to) between its two ends.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (along[i] > from + same_point && along[i] < to - same_point) {
            pts[kept] = pts[i];
            along[kept] = along[i];
            ++kept;
        }
    }
    pts.resize(kept);
    along.resize(kept);
    pts.insert(pts.begin(), body_start);
    along.insert(along.begin(), from);
    pts.push_back(body_end);
    along.push_back(to);

    if (to - from > same_point) {
        const glm::vec3 d0 = glm::normalize(pts[1] - pts[0]);
        const glm::vec3 d1 = glm::normalize(pts[pts.size() - 1] - pts[pts.size() - 2]);
        if (style.start_cap == LineCap::square) {
            pts.front() -= d0 * b.half_width(from);
            along.front() -= b.half_width(from);
        }
        if (style.end_cap == LineCap::square) {
            pts.back() += d1 * b.half_width(to);
            along.back() += b.half_width(to);
        }
        b.body(pts, along);
        if (style.start_cap == LineCap::round) b.round_cap(pts.front(), d0, from, true);
        if (style.end_cap == LineCap::round) b.round_cap(pts.back(), d1, to, false);
    }
    if (arrow_start) b.arrow(body_start, first, from, 0.0f);
    if (arrow_end) b.arrow(body_end, last, to, total);
}

}  // namespace eng::fx
