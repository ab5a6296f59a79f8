/*
 * Draws small pictures by evaluating signed distances at each pixel's centre. rasterise_sprite()
 * looks up a draw function by id and runs it once per pixel with a Painter, which holds the sample
 * point and blends each shape over the colour so far. Shapes are joined with min, cut with max,
 * and grown or shrunk by shifting the distance. Call order within a draw function is paint order,
 * back to front.
 */
#include "engine/ui/sprites.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/glm.hpp>

namespace eng::ui {
namespace {

using glm::vec2;
using glm::vec4;

// Signed distances (negative inside) in the sprite's unit square, y up.
float circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

float rounded_box(vec2 p, vec2 c, vec2 half, float r) {
    const vec2 q = glm::abs(p - c) - half + r;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float capsule(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    // Finds the nearest point on the segment, clamped to its ends. `a` and `b` must differ, or
    // this divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

/// Any simple polygon, convex or not.
float polygon(vec2 p, std::span<const vec2> v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // An edge that crosses the point's height on one particular side flips the sign, so an odd
        // number of crossings means inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

/// Composes shapes back to front into a premultiplied colour; edges are smoothed over one pixel.
struct Painter {
    vec2 p;
    // Width of one pixel in unit-square units.
    float pixel;
    vec4 out{0.0f};

    void fill(float d, vec4 c) {
        // Coverage is one half on the edge and reaches 0 or 1 half a pixel to either side. `c`
        // comes in with straight alpha and is multiplied here, as the blend below needs.
        const float a = std::clamp(0.5f - d / pixel, 0.0f, 1.0f) * c.w;
        out = vec4(glm::vec3(c) * a, a) + out * (1.0f - a);
    }
    /// A shape with an outline of `width` around it.
    void outlined(float d, vec4 c, vec4 line, float width) {
        // The wider outline goes first, since painted second it would cover the body.
        fill(d - width, line);
        fill(d, c);
    }
};

const vec4 white{1.0f};
const vec4 outline{0.12f, 0.1f, 0.1f, 0.9f};
constexpr float line_width = 0.04f;

void draw_coin(Painter& g) {
    const vec2 c{0.5f, 0.5f};
    g.outlined(circle(g.p, c, 0.45f), {0.78f, 0.52f, 0.08f, 1}, {0.42f, 0.27f, 0.05f, 1}, 0.035f);
    g.fill(circle(g.p, c, 0.36f), {0.99f, 0.78f, 0.2f, 1});
    // The absolute value turns a disc into a ring: radius 0.27 with 0.022 to each side.
    g.fill(std::abs(circle(g.p, c, 0.27f)) - 0.022f, {0.85f, 0.6f, 0.1f, 1});
    // A light catching the upper left, and a bar struck across the middle.
    g.fill(circle(g.p, {0.38f, 0.64f}, 0.07f), {1.0f, 0.95f, 0.7f, 0.8f});
    g.fill(rounded_box(g.p, c, {0.035f, 0.15f}, 0.03f), {0.85f, 0.6f, 0.1f, 1});
}

void draw_wool(Painter& g) {
    static constexpr std::array<glm::vec3, 7> puffs{{{0.28f, 0.45f, 0.17f}, {0.45f, 0.62f, 0.19f}, {0.65f, 0.6f, 0.18f},
                                                      {0.74f, 0.42f, 0.16f}, {0.56f, 0.3f, 0.17f}, {0.36f, 0.3f, 0.15f},
                                                      {0.5f, 0.45f, 0.2f}}};
    float d = 1e9f;
    for (const glm::vec3& b : puffs) d = std::min(d, circle(g.p, {b.x, b.y}, b.z));
    // One dark shape under the whole tuft, grown by 0.035. The puffs on top are shrunk by 0.012,
    // which leaves a rim of about 0.047.
    g.fill(d - 0.035f, {0.45f, 0.4f, 0.36f, 1});
    for (const glm::vec3& b : puffs) {
        // Each puff a little lighter at its top, so the tuft reads as curls.
        const float shade = 0.86f + 0.14f * std::clamp((g.p.y - b.y) / b.z + 0.5f, 0.0f, 1.0f);
        g.fill(circle(g.p, {b.x, b.y}, b.z - 0.012f), {0.97f * shade, 0.96f * shade, 0.92f * shade, 1});
    }
}

void draw_arrow(Painter& g) {
    static constexpr std::array<vec2, 7> v{{{0.5f, 0.93f}, {0.1f, 0.5f}, {0.34f, 0.5f}, {0.34f, 0.07f},
                                            {0.66f, 0.07f}, {0.66f, 0.5f}, {0.9f, 0.5f}}};
    g.outlined(polygon(g.p, v), white, outline, line_width);
}

void draw_lock(Painter& g) {
    // max keeps only the part of the ring above y = 0.5. The cut ends are hidden by the body
    // painted next, whose top is at 0.57.
    const float shackle = std::max(std::abs(circle(g.p, {0.5f, 0.58f}, 0.19f)) - 0.055f, 0.5f - g.p.y);
    g.outlined(shackle, {0.74f, 0.76f, 0.8f, 1}, outline, 0.03f);
    g.outlined(rounded_box(g.p, {0.5f, 0.33f}, {0.31f, 0.24f}, 0.07f), {0.96f, 0.74f, 0.2f, 1}, outline, 0.035f);
    g.fill(std::min(circle(g.p, {0.5f, 0.37f}, 0.065f), rounded_box(g.p, {0.5f, 0.27f}, {0.028f, 0.08f}, 0.02f)),
           {0.3f, 0.2f, 0.08f, 1});
}

void draw_hand(Painter& g) {
    // A hand pointing up: index finger raised, three fingers folded over the palm, thumb aside.
    const float finger = capsule(g.p, {0.42f, 0.5f}, {0.42f, 0.88f}, 0.075f);
    const float palm = rounded_box(g.p, {0.55f, 0.3f}, {0.21f, 0.2f}, 0.1f);
    float folded = 1e9f;
    for (int i = 0; i < 3; ++i) {
        const float x = 0.54f + 0.1f * static_cast<float>(i);
        folded = std::min(folded, capsule(g.p, {x, 0.42f}, {x, 0.5f}, 0.06f));
    }
    const float thumb = capsule(g.p, {0.36f, 0.3f}, {0.2f, 0.44f}, 0.065f);
    // Joined before the outline is drawn, so no dark lines appear where the parts overlap.
    const float hand = std::min(std::min(finger, palm), std::min(folded, thumb));
    g.fill(hand - line_width, outline);
    g.fill(hand, white);
    for (int i = 0; i < 2; ++i) {  // creases between the folded fingers
        const float x = 0.59f + 0.1f * static_cast<float>(i);
        g.fill(capsule(g.p, {x, 0.4f}, {x, 0.5f}, 0.008f), {0.55f, 0.55f, 0.58f, 1});
    }
}

// Half a pixel smaller than the square, so the smoothed edge fades out fully inside it.
void draw_circle(Painter& g) { g.fill(circle(g.p, {0.5f, 0.5f}, 0.5f - g.pixel * 0.5f), white); }

// The band is narrowed by half a pixel on both sides, which ends its outer edge at 0.5 minus half
// a pixel.
void draw_ring(Painter& g) { g.fill(std::abs(circle(g.p, {0.5f, 0.5f}, 0.43f)) - 0.07f + g.pixel * 0.5f, white); }

void draw_panel(Painter& g) {
    const float inset = g.pixel * 0.5f;
    // The radius equals the half size, so this is a full disc: four corners that meet, with the
    // straight sides coming from the stretched middle.
    g.fill(rounded_box(g.p, {0.5f, 0.5f}, vec2(0.5f - inset), 0.5f - inset), white);
}

void draw_star(Painter& g) {
    std::array<vec2, 10> v;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Ten points 36° apart, starting straight up, with tips at even indices and notches at odd
        // ones.
        const float angle = glm::radians(90.0f + 36.0f * static_cast<float>(i));
        const float r = i % 2 == 0 ? 0.47f : 0.2f;
        v[i] = vec2(0.5f, 0.47f) + r * vec2(std::cos(angle), std::sin(angle));
    }
    // Adding 0.02 shrinks the star, so its outline reaches only 0.015 beyond the polygon.
    g.outlined(polygon(g.p, v) + 0.02f, {1.0f, 0.82f, 0.18f, 1}, {0.62f, 0.36f, 0.05f, 1}, 0.035f);
}

void draw_check(Painter& g) {
    const float d = std::min(capsule(g.p, {0.2f, 0.52f}, {0.42f, 0.28f}, 0.08f),
                             capsule(g.p, {0.42f, 0.28f}, {0.82f, 0.76f}, 0.08f));
    g.outlined(d, white, outline, line_width);
}

void draw_cross(Painter& g) {
    const float d = std::min(capsule(g.p, {0.24f, 0.24f}, {0.76f, 0.76f}, 0.085f),
                             capsule(g.p, {0.24f, 0.76f}, {0.76f, 0.24f}, 0.085f));
    g.outlined(d, white, outline, line_width);
}

void draw_bolt(Painter& g) {
    static constexpr std::array<vec2, 6> v{{{0.6f, 0.95f}, {0.2f, 0.45f}, {0.47f, 0.45f}, {0.38f, 0.05f},
                                            {0.82f, 0.58f}, {0.54f, 0.58f}}};
    g.outlined(polygon(g.p, v), {1.0f, 0.86f, 0.2f, 1}, {0.55f, 0.35f, 0.05f, 1}, 0.035f);
}

struct Entry {
    SpriteInfo info;
    void (*draw)(Painter&);
};

// A sprite's id is its index here, so reordering the rows changes the ids.
constexpr std::array<Entry, 12> entries{{
    {{"coin"}, draw_coin},   {{"wool"}, draw_wool},          {{"arrow"}, draw_arrow}, {{"lock"}, draw_lock},
    {{"hand"}, draw_hand},   {{"circle"}, draw_circle},      {{"ring"}, draw_ring},   {{"panel", true}, draw_panel},
    {{"star"}, draw_star},   {{"check"}, draw_check},        {{"cross"}, draw_cross}, {{"bolt"}, draw_bolt},
}};

constexpr std::array<SpriteInfo, entries.size()> infos = [] {
    std::array<SpriteInfo, entries.size()> out{};
    for (std::size_t i = 0; i < entries.size(); ++i) out[i] = entries[i].info;
    return out;
}();

}  // namespace

std::span<const SpriteInfo> builtin_sprites() { return infos; }

int find_sprite(std::string_view name) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].info.name == name) return static_cast<int>(i);
    return -1;
}

void rasterise_sprite(int id, int width, int height, std::vector<std::uint8_t>& out) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    out.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    // An unknown id leaves a fully transparent image of the requested size.
    if (id < 0 || static_cast<std::size_t>(id) >= entries.size()) return;
    const auto draw = entries[static_cast<std::size_t>(id)].draw;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Edge smoothing follows the shorter side: at 64 × 32 one unit of `pixel` is 1/32, which spans
    // two pixels across the width.
    Painter g{{}, 1.0f / std::min(w, h)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples pixel centres and flips y, as rows run down while shapes are drawn with y
            // up: in a two-row image, row 0 samples y = 0.75.
            g.p = {(static_cast<float>(x) + 0.5f) / w, 1.0f - (static_cast<float>(y) + 0.5f) / h};
            g.out = vec4(0.0f);
            draw(g);
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
            for (int c = 0; c < 4; ++c)
                out[at + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(std::lround(std::clamp(g.out[c], 0.0f, 1.0f) * 255.0f));
        }
    }
}

}  // namespace eng::ui
