#include "engine/window/shape.h"

#include <cmath>
#include <numbers>

namespace eng::window {
namespace {

constexpr int slices = 32;           // around the Y axis
constexpr int sphere_stacks = 16;    // pole to pole
constexpr int cap_stacks = 8;        // per hemisphere of a capsule

/// Appends triangles to a mesh, keeping the winding invariant: a triangle whose geometric normal
/// disagrees with its vertex normals is flipped, a degenerate one is dropped.
class MeshWriter {
public:
    explicit MeshWriter(MeshData& mesh) : mesh_(mesh) {}

    std::uint32_t vertex(glm::vec3 position, glm::vec3 normal) {
        mesh_.vertices.push_back({position, glm::normalize(normal)});
        return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
    }

    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const MeshVertex& va = mesh_.vertices[a];
        const MeshVertex& vb = mesh_.vertices[b];
        const MeshVertex& vc = mesh_.vertices[c];
        const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        if (glm::dot(face, face) < 1e-14f) {
            return;
        }
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) {
            std::swap(b, c);
        }
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

private:
    MeshData& mesh_;
};

/// One ring of a surface of revolution: radius and height, and the normal in the (radial, y) plane.
struct ProfilePoint {
    float radius;
    float y;
    float normal_radial;
    float normal_y;
};

/// Revolves a profile (top to bottom) around the Y axis; the seam vertices are duplicated.
void revolve(MeshWriter& out, const std::vector<ProfilePoint>& profile) {
    std::vector<std::uint32_t> previous;
    std::vector<std::uint32_t> ring;
    for (const ProfilePoint& p : profile) {
        ring.clear();
        for (int j = 0; j <= slices; ++j) {
            const float phi = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / slices;
            const float c = std::cos(phi);
            const float s = std::sin(phi);
            ring.push_back(out.vertex({p.radius * c, p.y, p.radius * s},
                                      {p.normal_radial * c, p.normal_y, p.normal_radial * s}));
        }
        if (!previous.empty()) {
            for (int j = 0; j < slices; ++j) {
                out.quad(previous[j], previous[j + 1], ring[j + 1], ring[j]);
            }
        }
        previous = ring;
    }
}

/// A flat disc of radius 0.5 at height `y`, facing up (`normal_y` = 1) or down (-1).
void disc(MeshWriter& out, float y, float normal_y) {
    const glm::vec3 normal{0.0f, normal_y, 0.0f};
    const std::uint32_t centre = out.vertex({0.0f, y, 0.0f}, normal);
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    for (int j = 0; j < slices; ++j) {
        const float phi = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / slices;
        const std::uint32_t v = out.vertex({0.5f * std::cos(phi), y, 0.5f * std::sin(phi)}, normal);
        if (j == 0) {
            first = v;
        } else {
            out.triangle(centre, last, v);
        }
        last = v;
    }
    out.triangle(centre, last, first);
}

/// Quarter circle of a hemisphere of radius 0.5 centred at `centre_y`, from pole to equator
/// (`up` = true: the top hemisphere, listed top to bottom either way).
void hemisphere_profile(std::vector<ProfilePoint>& profile, float centre_y, bool up, int stacks) {
    for (int i = 0; i <= stacks; ++i) {
        const float t = static_cast<float>(i) / stacks;
        // theta from the +Y pole: 0..pi/2 for the top half, pi/2..pi for the bottom half.
        const float theta = (up ? t : 1.0f + t) * std::numbers::pi_v<float> * 0.5f;
        const float r = std::sin(theta);
        const float y = std::cos(theta);
        profile.push_back({0.5f * r, centre_y + 0.5f * y, r, y});
    }
}

MeshData box_mesh() {
    MeshData mesh;
    MeshWriter out(mesh);
    // Each face: its normal and two in-plane axes.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& face : faces) {
        const glm::vec3 n = face[0];
        const glm::vec3 u = face[1] * 0.5f;
        const glm::vec3 v = face[2] * 0.5f;
        const glm::vec3 c = n * 0.5f;
        out.quad(out.vertex(c - u - v, n), out.vertex(c + u - v, n), out.vertex(c + u + v, n),
                 out.vertex(c - u + v, n));
    }
    return mesh;
}

MeshData plane_mesh() {
    MeshData mesh;
    MeshWriter out(mesh);
    const glm::vec3 n{0, 1, 0};
    out.quad(out.vertex({-0.5f, 0, -0.5f}, n), out.vertex({-0.5f, 0, 0.5f}, n),
             out.vertex({0.5f, 0, 0.5f}, n), out.vertex({0.5f, 0, -0.5f}, n));
    return mesh;
}

MeshData sphere_mesh() {
    std::vector<ProfilePoint> profile;
    hemisphere_profile(profile, 0.0f, true, sphere_stacks / 2);
    profile.pop_back();  // the equator is the first ring of the lower half
    hemisphere_profile(profile, 0.0f, false, sphere_stacks / 2);
    MeshData mesh;
    MeshWriter out(mesh);
    revolve(out, profile);
    return mesh;
}

MeshData cylinder_mesh() {
    MeshData mesh;
    MeshWriter out(mesh);
    revolve(out, {{0.5f, 1.0f, 1.0f, 0.0f}, {0.5f, -1.0f, 1.0f, 0.0f}});
    disc(out, 1.0f, 1.0f);
    disc(out, -1.0f, -1.0f);
    return mesh;
}

MeshData capsule_mesh() {
    std::vector<ProfilePoint> profile;
    hemisphere_profile(profile, 0.5f, true, cap_stacks);
    hemisphere_profile(profile, -0.5f, false, cap_stacks);
    MeshData mesh;
    MeshWriter out(mesh);
    revolve(out, profile);
    return mesh;
}

}  // namespace

std::string_view shape_name(Shape shape) {
    switch (shape) {
        case Shape::box: return "box";
        case Shape::sphere: return "sphere";
        case Shape::cylinder: return "cylinder";
        case Shape::capsule: return "capsule";
        case Shape::plane: return "plane";
    }
    return "unknown";
}

glm::vec3 shape_half_extents(Shape shape) {
    switch (shape) {
        case Shape::box:
        case Shape::sphere: return {0.5f, 0.5f, 0.5f};
        case Shape::cylinder:
        case Shape::capsule: return {0.5f, 1.0f, 0.5f};
        case Shape::plane: return {0.5f, 0.0f, 0.5f};
    }
    return {0.0f, 0.0f, 0.0f};
}

MeshData build_mesh(Shape shape) {
    switch (shape) {
        case Shape::box: return box_mesh();
        case Shape::sphere: return sphere_mesh();
        case Shape::cylinder: return cylinder_mesh();
        case Shape::capsule: return capsule_mesh();
        case Shape::plane: return plane_mesh();
    }
    return {};
}

}  // namespace eng::window
