#pragma once
/// A path through authored world points, measured by distance along it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace eng {

/// How a spline joins its points.
enum class SplineKind : std::uint8_t {
    polyline,    ///< straight segments between the points
    catmull_rom  ///< a centripetal Catmull-Rom curve through every point
};

/// "polyline" or "catmull_rom".
std::string_view spline_kind_name(SplineKind kind);

/// Problems of authored spline points, one readable line each ("point 3: coordinate is not a
/// finite number"); empty when they are usable. Fewer than two points is not a problem (the
/// spline is then a single point of length 0).
std::vector<std::string> validate_spline_points(std::span<const glm::vec3> points);

/// A curve through points in world space, built once, queried by distance in world units from
/// its start. Queries allocate nothing and clamp the distance to [0, `length()`].
///
/// The Catmull-Rom form is centripetal (knot spacing √chord): it passes through every point, has
/// no cusps or self-loops inside a segment, and reproduces a straight line through collinear
/// points. The end segments use mirrored phantom points, so the curve leaves the first point
/// towards the second. Distance is mapped to the curve parameter through an arc-length table of
/// `samples_per_segment` chords per segment (exact for a polyline).
class Spline {
  public:
    /// Chords per segment in the arc-length table of a Catmull-Rom spline.
    static constexpr int kDefaultSamplesPerSegment = 32;

    /// The empty spline: length 0, every position at the origin.
    Spline() = default;
    /// Builds the spline through `points`. Consecutive repeats of a point and non-finite points
    /// are skipped (`validate_spline_points` reports the latter).
    explicit Spline(std::vector<glm::vec3> points, SplineKind kind = SplineKind::catmull_rom,
                    int samples_per_segment = kDefaultSamplesPerSegment);

    /// Length along the curve in world units.
    float length() const { return length_; }
    /// The point `distance` units along the curve from the first point.
    glm::vec3 position_at(float distance) const;
    /// Unit direction of travel at `distance`; zero for a spline of fewer than two points.
    glm::vec3 tangent_at(float distance) const;
    /// A point of the curve with its direction of travel.
    struct Sample {
        glm::vec3 position{0.0f};
        glm::vec3 tangent{0.0f};
    };
    /// `position_at` and `tangent_at` of `distance` with one lookup.
    Sample sample_at(float distance) const;

    /// The points as given.
    const std::vector<glm::vec3>& points() const { return authored_; }
    /// How the points are joined.
    SplineKind kind() const { return kind_; }
    /// Number of segments between the (de-duplicated) points.
    std::size_t segment_count() const { return segments_.size(); }

  private:
    // One segment as a cubic in u ∈ [0, 1]: p(u) = ((a·u + b)·u + c)·u + d, with its end point
    // kept so that u = 1 lands exactly on it.
    struct Segment {
        glm::vec3 a{0.0f}, b{0.0f}, c{0.0f}, d{0.0f};
        glm::vec3 end{0.0f};
    };
    struct Location {
        std::size_t segment;
        float u;
    };
    Location locate(float distance) const;
    glm::vec3 position_of(Location at) const;
    glm::vec3 tangent_of(Location at) const;

    std::vector<glm::vec3> authored_;
    SplineKind kind_ = SplineKind::catmull_rom;
    glm::vec3 single_point_{0.0f};
    std::vector<Segment> segments_;
    // Arc-length table: distance from the start at each sample, and the sample's parameter
    // (segment index + u).
    std::vector<float> sample_distance_;
    std::vector<float> sample_param_;
    float length_ = 0.0f;
};

}  // namespace eng
