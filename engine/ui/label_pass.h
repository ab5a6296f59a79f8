#pragma once
/// Places the world's labels on the screen so that no two ever overlap. Each frame:
///
///   1. gather   every active WorldLabel with a text and a live anchor, and every active
///               ShapeRenderer with a label (authored texts only);
///   2. project  the anchor through the camera; a label whose anchor is behind the camera or off
///               the screen is hidden;
///   3. size     pixels = size × (reference distance / depth) × (screen height / reference
///               height), kept within the label's [min size, max size];
///   4. place    highest priority first (then labels shown last frame, then nearer ones, then
///               gathering order): the box centred on the anchor if it is free, else the first
///               free nearby position (above, below, beside, pulled back inside the screen), else
///               the label is hidden. A box is free when it stays inside the screen and keeps
///               `margin` pixels from every box placed before it and from the screen areas to
///               avoid (the HUD's panels and buttons, so no label hides under them).
///
/// Boxes are the text's measured size plus padding, measured with the faces the window draws
/// with. The pass is display-free: the window draws its result, tests read the boxes. Once its
/// storage has grown, a frame allocates nothing.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/text/text_layout.h"

namespace eng {
class Component;
class World;
namespace render {
class Camera;
}
}  // namespace eng

namespace eng::ui {

/// Pass-wide settings.
struct LabelPassSettings {
    /// A label is drawn at its `size` when this far from the camera (world units) ...
    float reference_distance = 20.0f;
    /// ... on a screen this many pixels high.
    float reference_screen_height = 800.0f;
    /// Empty pixels kept between two boxes.
    float margin = 3.0f;
    /// Padding around the text, in ems: horizontal, vertical.
    glm::vec2 padding{0.4f, 0.12f};
};

/// One label to place.
struct LabelInput {
    glm::vec3 world{0.0f};
    const std::string* text = nullptr;
    glm::vec4 colour{1.0f};
    /// Drawn behind the text (alpha 0: none).
    glm::vec4 background{0.0f};
    /// Pixels per em at the reference distance and screen height, and the limits.
    float size = 24.0f;
    float min_size = 11.0f;
    float max_size = 36.0f;
    /// Higher keeps its place; lower gives way.
    int priority = 0;
    text::FontStyle style = text::FontStyle::regular;
    /// The component it comes from (null for labels given directly); also keys last frame's state.
    const Component* source = nullptr;
};

/// A label on the screen. Screen pixels, origin bottom-left.
struct PlacedLabel {
    const std::string* text = nullptr;
    glm::vec4 colour{1.0f};
    glm::vec4 background{0.0f};
    text::FontStyle style = text::FontStyle::regular;
    /// Pixels per em.
    float pixels = 0.0f;
    /// The box: bottom-left corner and size (the text is centred in it).
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    /// The anchor's projection, and its depth in front of the camera.
    glm::vec2 anchor{0.0f};
    float depth = 0.0f;
    int priority = 0;
    /// Whether the box was moved off the anchor to stay clear of others or of the screen's edge.
    bool moved = false;
    const Component* source = nullptr;
};

/// Why labels were not drawn in the last frame.
struct LabelCounts {
    std::size_t gathered = 0;
    std::size_t behind = 0;
    std::size_t off_screen = 0;
    std::size_t crowded_out = 0;
};

class LabelPass {
public:
    LabelPassSettings settings;

    /// Gathers the labels of `world` and places them as seen by `camera` on a `screen`-pixel screen,
    /// clear of the `avoid` boxes (min x, min y, max x, max y in screen pixels).
    void run(const World& world, const render::Camera& camera, glm::vec2 screen, const text::FaceSet& faces,
             std::span<const glm::vec4> avoid = {});
    /// Places the given labels (what `run` does after gathering).
    void place(std::span<const LabelInput> labels, const render::Camera& camera, glm::vec2 screen,
               const text::FaceSet& faces, std::span<const glm::vec4> avoid = {});

    /// The labels placed by the last run, in placing order (highest priority first).
    const std::vector<PlacedLabel>& placed() const { return placed_; }
    const LabelCounts& counts() const { return counts_; }

    /// Appends the labels `world` would show, unplaced (step 1 alone).
    static void gather(const World& world, std::vector<LabelInput>& out);

private:
    struct Candidate {
        std::uint32_t input;
        float pixels;
        float depth;
        glm::vec2 anchor;
        glm::vec2 size;
        bool shown_before;
    };
    bool free(glm::vec2 min, glm::vec2 size) const;
    void occupy(glm::vec4 box);
    void reset_grid(glm::vec2 screen);

    std::vector<LabelInput> inputs_;
    std::vector<Candidate> candidates_;
    std::vector<PlacedLabel> placed_;
    LabelCounts counts_;
    // Last frame's shown labels, by source key (sorted), and this frame's.
    std::vector<std::uint64_t> shown_, shown_next_;
    // A uniform grid over the screen: the placed boxes touching each cell.
    glm::ivec2 cells_{0};
    glm::vec2 screen_{0.0f};
    std::vector<std::vector<std::uint32_t>> grid_;
    // The occupied boxes (min x, min y, max x, max y): areas to avoid and placed labels; and the
    // last query that tested each.
    std::vector<glm::vec4> boxes_;
    mutable std::vector<std::uint32_t> tested_;
    mutable std::uint32_t query_ = 0;
};

}  // namespace eng::ui
