// The unit pieces every built mesh is made of. Each generator keeps the winding invariant of Mesh
// through PieceWriter: a triangle wound against its normals is flipped, a degenerate one dropped.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "engine/mesh/mesh_builder.h"

namespace eng::mesh {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

class PieceWriter {
  public:
    explicit PieceWriter(Piece& piece) : piece_(piece) {}

    // Normals may come in any length but zero, as they are normalized here. The returned index is
    // what triangle and quad take.
    std::uint32_t vertex(glm::vec3 position, glm::vec3 normal) {
        piece_.vertices.push_back({position, glm::normalize(normal)});
        return static_cast<std::uint32_t>(piece_.vertices.size() - 1);
    }

    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vertex& va = piece_.vertices[a];
        const Vertex& vb = piece_.vertices[b];
        const Vertex& vc = piece_.vertices[c];
        const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        // Compares the squared length, so the limit is about 1e-7 for twice the triangle's area.
        // Generators rely on this to discard the collapsed triangles at poles.
        if (glm::dot(face, face) < 1e-14f) return;
        // Lets callers list corners in either direction, provided the vertex normals point
        // outwards.
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
        piece_.indices.insert(piece_.indices.end(), {a, b, c});
    }

    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // Both triangles share the diagonal a–c, so the corners must be given in order around the
        // quad, not crosswise.
        triangle(a, b, c);
        triangle(a, c, d);
    }

  private:
    Piece& piece_;
};

/// One ring of a surface of revolution: radius, height and the normal in the (radial, y) plane.
struct ProfilePoint {
    float radius;
    float y;
    float normal_radial;
    float normal_y;
};

/// Revolves a profile (listed top to bottom) around the Y axis; seam vertices are duplicated.
void revolve(PieceWriter& out, const std::vector<ProfilePoint>& profile, int sides) {
    std::vector<std::uint32_t> previous;
    std::vector<std::uint32_t> ring;
    for (const ProfilePoint& p : profile) {
        ring.clear();
        // Includes j = sides, so every quad finds its vertex j + 1 without wrapping: 16 sides make
        // 17 vertices per ring.
        for (int j = 0; j <= sides; ++j) {
            const float phi = 2.0f * pi * static_cast<float>(j) / static_cast<float>(sides);
            const float c = std::cos(phi);
            const float s = std::sin(phi);
            ring.push_back(out.vertex({p.radius * c, p.y, p.radius * s},
                                      {p.normal_radial * c, p.normal_y, p.normal_radial * s}));
        }
        // Joins this ring to the one above; the first ring has none. At a pole all vertices of the
        // ring coincide, so one triangle of each quad has no area and is dropped.
        if (!previous.empty())
            for (int j = 0; j < sides; ++j)
                out.quad(previous[j], previous[j + 1], ring[j + 1], ring[j]);
        previous.swap(ring);
    }
}

/// A flat disc of `radius` at height `y`, facing up (`normal_y` = 1) or down (−1).
void disc(PieceWriter& out, float y, float radius, float normal_y, int sides) {
    const glm::vec3 normal{0.0f, normal_y, 0.0f};
    // The disc has vertices of its own instead of sharing the side's rim, because the flat normal
    // differs and the edge has to stay sharp.
    const std::uint32_t centre = out.vertex({0.0f, y, 0.0f}, normal);
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    for (int j = 0; j < sides; ++j) {
        const float phi = 2.0f * pi * static_cast<float>(j) / static_cast<float>(sides);
        const std::uint32_t v = out.vertex({radius * std::cos(phi), y, radius * std::sin(phi)}, normal);
        if (j == 0)
            first = v;
        else
            out.triangle(centre, last, v);
        last = v;
    }
    // Closes the fan. With 3 sides the loop makes the triangles over rim vertices 0–1 and 1–2, and
    // this one makes 2–0.
    out.triangle(centre, last, first);
}

/// Quarter circle of a hemisphere of radius 0.5 centred at `centre_y`, from pole to equator for
/// the top half (`up`) and from equator to pole for the bottom half: listed top to bottom.
void hemisphere_profile(std::vector<ProfilePoint>& profile, float centre_y, bool up, int rings) {
    for (int i = 0; i <= rings; ++i) {
        // Needs rings of at least 1, which the callers ensure; 0 would divide zero by zero.
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        // With 2 rings the top half gives 0°, 45° and 90°, and the bottom half 90°, 135° and 180°.
        const float theta = (up ? t : 1.0f + t) * pi * 0.5f;  // from the +Y pole
        const float r = std::sin(theta);
        const float y = std::cos(theta);
        // On a sphere the normal is the unit direction itself, so r and y serve as the normal and,
        // halved, as the position.
        profile.push_back({0.5f * r, centre_y + 0.5f * y, r, y});
    }
}

}  // namespace

Piece box_piece() {
    Piece piece;
    PieceWriter out(piece);
    // Each face: its normal and two in-plane axes.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    // Each face gets 4 vertices, 24 in all: a corner shared between faces could hold only one
    // normal and would round the edges.
    for (const auto& face : faces) {
        const glm::vec3 n = face[0];
        const glm::vec3 u = face[1] * 0.5f;
        const glm::vec3 v = face[2] * 0.5f;
        const glm::vec3 c = n * 0.5f;
        // C++ does not fix the order in which these arguments are evaluated, so vertex numbering
        // may differ between compilers. Each index still reaches its own corner, so the quad is
        // the same.
        out.quad(out.vertex(c - u - v, n), out.vertex(c + u - v, n), out.vertex(c + u + v, n),
                 out.vertex(c - u + v, n));
    }
    return piece;
}

Piece plane_piece() {
    Piece piece;
    PieceWriter out(piece);
    const glm::vec3 n{0, 1, 0};
    out.quad(out.vertex({-0.5f, 0, -0.5f}, n), out.vertex({-0.5f, 0, 0.5f}, n),
             out.vertex({0.5f, 0, 0.5f}, n), out.vertex({0.5f, 0, -0.5f}, n));
    return piece;
}

Piece sphere_piece(int sides, int rings) {
    // Rings are split evenly over the halves, so an odd count loses one: 10 gives 5 per half, 9
    // gives 4.
    const int half = std::max(1, rings / 2);
    std::vector<ProfilePoint> profile;
    hemisphere_profile(profile, 0.0f, true, half);
    profile.pop_back();  // the equator is the first ring of the lower half
    hemisphere_profile(profile, 0.0f, false, half);
    Piece piece;
    PieceWriter out(piece);
    revolve(out, profile, std::max(3, sides));
    return piece;
}

Piece frustum_piece(int sides, float bottom, float top) {
    sides = std::max(3, sides);
    Piece piece;
    PieceWriter out(piece);
    // The side's outward normal in the (radial, y) plane: perpendicular to (top − bottom, 2).
    const glm::vec2 n = glm::normalize(glm::vec2(2.0f, bottom - top));
    // The slope is straight, so both rings share one normal. A cone with bottom 1 and top 0 gets
    // about (0.894, 0.447), leaning upwards.
    revolve(out, {{top, 1.0f, n.x, n.y}, {bottom, -1.0f, n.x, n.y}}, sides);
    if (top > 0.0f) disc(out, 1.0f, top, 1.0f, sides);
    if (bottom > 0.0f) disc(out, -1.0f, bottom, -1.0f, sides);
    return piece;
}

Piece capsule_piece(int sides, int cap_rings, float half_length) {
    std::vector<ProfilePoint> profile;
    // Unlike in sphere_piece, both equator rings stay: the quads between them form the straight
    // wall. At half_length 0 those quads have no area and are dropped.
    hemisphere_profile(profile, half_length, true, std::max(1, cap_rings));
    hemisphere_profile(profile, -half_length, false, std::max(1, cap_rings));
    Piece piece;
    PieceWriter out(piece);
    revolve(out, profile, std::max(3, sides));
    return piece;
}

Piece icosphere_piece(int subdivisions) {
    // The golden ratio: with it the 12 points below are the corners of a regular icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                     {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                     {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (glm::vec3& p : points)
        p = glm::normalize(p);
    std::vector<glm::uvec3> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                     {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                     {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                     {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Each pass splits every face into four: 20 faces become 80, then 320, while 12 points become
    // 42, then 162.
    for (int s = 0; s < subdivisions; ++s) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
        const auto middle = [&](std::uint32_t a, std::uint32_t b) {
            // Neighbouring faces walk their common edge in opposite directions, so the smaller
            // index goes first to give both the same key and one shared midpoint. The references
            // minmax returns point to the lambda's parameters, which outlive their use here.
            const auto key = std::minmax(a, b);
            auto [it, added] = middles.try_emplace({key.first, key.second}, 0u);
            if (added) {
                // Normalizing pushes the midpoint of the straight edge out to the unit sphere.
                points.push_back(glm::normalize(points[a] + points[b]));
                it->second = static_cast<std::uint32_t>(points.size() - 1);
            }
            return it->second;
        };
        std::vector<glm::uvec3> finer;
        for (const glm::uvec3& f : faces) {
            const std::uint32_t ab = middle(f.x, f.y);
            const std::uint32_t bc = middle(f.y, f.z);
            const std::uint32_t ca = middle(f.z, f.x);
            // Three corner triangles and the central one, listed in the same direction as the face
            // they replace.
            finer.insert(finer.end(), {{f.x, ab, ca}, {f.y, bc, ab}, {f.z, ca, bc}, {ab, bc, ca}});
        }
        faces.swap(finer);
    }
    Piece piece;
    PieceWriter out(piece);
    // Written in order into an empty piece, so point i becomes vertex i and the faces can use
    // their indices unchanged.
    for (const glm::vec3& p : points)
        out.vertex(p * 0.5f, p);
    for (const glm::uvec3& f : faces)
        out.triangle(f.x, f.y, f.z);
    return piece;
}

Piece rounded_box_piece(glm::vec3 size, float radius, int steps) {
    // The lower bound keeps each half size positive, so the radius limit below stays above 0.
    const glm::vec3 half = glm::max(size * 0.5f, glm::vec3(1e-4f));
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    steps = std::max(1, steps);
    // Without a radius the inner box would reach the surface and the normals below would come from
    // zero vectors, so a scaled unit box is returned instead.
    if (radius < 1e-5f) {
        Piece box = box_piece();
        for (Vertex& v : box.vertices)
            v.position *= half * 2.0f;
        return box;
    }
    const glm::vec3 inner = half - radius;
    // Coordinates along one axis of a face: the two rounded zones (even in angle) and the flat
    // middle between them.
    const auto coordinates = [&](float h, float i) {
        // With h = 1, i = 0.8, radius 0.2 and 2 steps this yields about −1, −0.883, −0.8, 0.8,
        // 0.883, 1. The tangent makes the steps even in angle rather than in distance.
        std::vector<float> c;
        for (int s = 0; s <= steps; ++s)
            c.push_back(-i - radius * std::tan(pi * 0.25f * float(steps - s) / float(steps)));
        // When the flat middle has no width, −i and i coincide and one entry is enough.
        if (i > 0.0f) c.push_back(i);
        for (int s = 1; s <= steps; ++s)
            c.push_back(i + radius * std::tan(pi * 0.25f * float(s) / float(steps)));
        // Rounding could miss the ends slightly; exact values make adjoining faces start from the
        // same edge points.
        c.front() = -h;
        c.back() = h;
        return c;
    };
    Piece piece;
    PieceWriter out(piece);
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        const std::vector<float> cu = coordinates(half[u], inner[u]);
        const std::vector<float> cv = coordinates(half[v], inner[v]);
        for (float side : {-1.0f, 1.0f}) {
            const std::size_t first = piece.vertices.size();
            for (float a : cu)
                for (float b : cv) {
                    glm::vec3 p;
                    p[axis] = side * half[axis];
                    p[u] = a;
                    p[v] = b;
                    // Takes the nearest point of the inner box and moves out from it by the
                    // radius. With half 1 and inner 0.8, the point (1, 0.5, 0) stays put, while
                    // the corner (1, 1, 1) is drawn in to about 0.915 on each axis.
                    const glm::vec3 core = glm::clamp(p, -inner, inner);
                    const glm::vec3 n = glm::normalize(p - core);
                    out.vertex(core + n * radius, n);
                }
            const auto at = [&](std::size_t i, std::size_t j) {
                // Vertices are stored with the cv index running fastest, matching the loops above.
                return std::uint32_t(first + i * cv.size() + j);
            };
            for (std::size_t i = 0; i + 1 < cu.size(); ++i)
                for (std::size_t j = 0; j + 1 < cv.size(); ++j)
                    out.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    return piece;
}

}  // namespace eng::mesh
