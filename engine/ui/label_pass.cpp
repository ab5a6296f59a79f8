/*
 * Chooses which text labels appear on screen and where, keeping their boxes apart. run() gathers a
 * world's labels; place() projects them, sizes them by depth, sorts them by importance and puts
 * each at the first free offset around its anchor, dropping those that fit nowhere. A grid of
 * occupied boxes keeps the overlap tests local: reset_grid() comes first, then occupy() for the
 * areas to avoid, and free() before occupy() for each label. The keys of placed labels are kept
 * for the next call, which favours them.
 */
#include "engine/ui/label_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/world_label.h"

namespace eng::ui {
namespace {

constexpr float cell_pixels = 64.0f;

/// Where a box may go, tried in order: offsets of its centre from the anchor in box widths and
/// heights (plus the margin). Stacking above or below reads better than beside, so those come first.
constexpr glm::vec2 offsets[] = {
    {0.0f, 0.0f},   {0.0f, 1.0f},   {0.0f, -1.0f},  {0.55f, 0.0f}, {-0.55f, 0.0f}, {0.55f, 1.0f},
    {-0.55f, 1.0f}, {0.0f, 2.0f},   {0.55f, -1.0f}, {-0.55f, -1.0f}, {0.0f, -2.0f},
};

// Packs the handle into one sortable number, index in the high 32 bits: index 3, generation 2
// gives 0x300000002. Handles that share an index but differ in generation get different keys.
std::uint64_t key_of(const Component* c) {
    if (!c) return 0;
    const Handle h = c->handle();
    return (static_cast<std::uint64_t>(h.index) << 32) | h.generation;
}

/// Whether box `a` (min, max) keeps `margin` from box `b`.
bool apart(glm::vec4 a, glm::vec4 b, float margin) {
    // One axis with a wide enough gap is sufficient, and a gap of exactly `margin` counts: with
    // margin 4, a box ending at x = 100 is apart from one starting at 104.
    return a.x >= b.z + margin || b.x >= a.z + margin || a.y >= b.w + margin || b.y >= a.w + margin;
}

}  // namespace

void LabelPass::gather(const World& world, std::vector<LabelInput>& out) {
    static std::vector<WorldLabel*> labels;  // one thread; reused so gathering allocates nothing
    static std::vector<render::Renderer*> shapes;
    labels.clear();
    world.find_all(labels);
    for (const WorldLabel* l : labels) {
        if (!l->is_active_and_enabled() || l->text.empty() || !l->has_anchor()) continue;
        // The entry points at the component's own string, so the component must outlive the use of
        // the inputs.
        out.push_back({l->world_position(), &l->text, l->colour, l->background, l->size, l->min_size, l->max_size,
                       l->priority, l->bold ? text::FontStyle::bold : text::FontStyle::regular, l});
    }
    shapes.clear();
    world.find_all(shapes);
    for (const render::Renderer* s : shapes) {
        if (!s->is_active_and_enabled() || s->label.empty()) continue;
        out.push_back({s->label_position(), &s->label, s->label_colour, s->label_background, s->label_size,
                       s->label_min_size, s->label_max_size, s->label_priority,
                       s->label_bold ? text::FontStyle::bold : text::FontStyle::regular, s});
    }
}

void LabelPass::run(const World& world, const render::Camera& camera, glm::vec2 screen, const text::FaceSet& faces,
                    std::span<const glm::vec4> avoid) {
    inputs_.clear();
    gather(world, inputs_);
    place(inputs_, camera, screen, faces, avoid);
}

void LabelPass::place(std::span<const LabelInput> labels, const render::Camera& camera, glm::vec2 screen,
                      const text::FaceSet& faces, std::span<const glm::vec4> avoid) {
    placed_.clear();
    candidates_.clear();
    counts_ = {};
    counts_.gathered = labels.size();
    // As render::world_to_screen does, with the matrices made once for all labels.
    const render::CameraView view = camera.view();
    const glm::mat4 world_to_eye = render::view_matrix(view);
    const glm::mat4 eye_to_clip = render::projection_matrix(view, render::aspect_ratio({screen.x, screen.y}));
    const float screen_scale = screen.y / std::max(settings.reference_screen_height, 1.0f);

    for (std::uint32_t i = 0; i < labels.size(); ++i) {
        const LabelInput& in = labels[i];
        if (!in.text || in.text->empty()) continue;
        const glm::vec4 eye = world_to_eye * glm::vec4(in.world, 1.0f);
        // Written as a negated test so that a NaN depth is dropped too. What passes has a depth
        // fit to divide by below.
        if (!(eye.z >= view.near_plane)) {
            ++counts_.behind;
            continue;
        }
        const glm::vec4 clip = eye_to_clip * eye;
        const glm::vec3 s{(clip.x / clip.w * 0.5f + 0.5f) * screen.x, (clip.y / clip.w * 0.5f + 0.5f) * screen.y, eye.z};
        if (!(s.x >= 0.0f && s.x <= screen.x && s.y >= 0.0f && s.y <= screen.y)) {
            ++counts_.off_screen;
            continue;
        }
        // At least one pixel, and `hi` is raised to `lo` because std::clamp needs ordered bounds.
        const float lo = std::max(in.min_size, 1.0f);
        const float hi = std::max(in.max_size, lo);
        // Size falls with depth and grows with screen height: size 32 with a reference distance of
        // 10, seen at depth 20, gives 16 pixels at the reference height and 32 at twice that
        // height, before clamping.
        const float wanted = in.size * settings.reference_distance / s.z * screen_scale;
        if (!(in.size > 0.0f) || !std::isfinite(wanted)) continue;
        const float px = std::round(std::clamp(wanted, lo, hi));  // glyphs are drawn at whole pixel sizes
        const glm::vec2 text_size = text::measure_line(faces, *in.text, px, in.style);
        const glm::vec2 size = text_size + 2.0f * settings.padding * px;
        // The binary search relies on `shown_` having been sorted at the end of the previous call.
        const bool before = std::binary_search(shown_.begin(), shown_.end(), key_of(in.source));
        candidates_.push_back({i, px, s.z, glm::vec2(s), size, before});
    }

    // Higher priority goes first, then labels shown last time, then nearer ones. Ranking shown
    // labels above depth stops equal-priority labels from trading places whenever their depths
    // cross. The input index settles remaining ties, so the order is the same for the same input.
    std::sort(candidates_.begin(), candidates_.end(), [&](const Candidate& a, const Candidate& b) {
        const int pa = labels[a.input].priority, pb = labels[b.input].priority;
        if (pa != pb) return pa > pb;
        if (a.shown_before != b.shown_before) return a.shown_before;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.input < b.input;
    });

    reset_grid(screen);
    // Taken before any label is placed, so labels keep the margin from these areas as well.
    for (const glm::vec4& box : avoid) occupy(box);
    shown_next_.clear();
    const float m = std::max(settings.margin, 0.0f);
    for (const Candidate& c : candidates_) {
        bool placed = false;
        for (const glm::vec2 off : offsets) {
            // A box larger than the screen cannot be placed and counts as crowded out. Stopping
            // here also keeps the upper bound of the clamp below from going negative.
            if (c.size.x > screen.x || c.size.y > screen.y) break;
            // For a 100 by 20 box and margin 4, offset (0, 1) moves the centre 24 pixels in y,
            // which leaves exactly the margin to an equal box at the anchor.
            const glm::vec2 centre = c.anchor + off * (c.size + m);
            const glm::vec2 min = glm::clamp(centre - c.size * 0.5f, glm::vec2(0.0f), screen - c.size);
            if (!free(min, c.size)) continue;
            const LabelInput& in = labels[c.input];
            // Pushing a box back onto the screen also counts as moving it, once its centre is over
            // half a pixel from the anchor.
            const bool moved = off != glm::vec2(0.0f) || glm::length(min + c.size * 0.5f - c.anchor) > 0.5f;
            placed_.push_back({in.text, in.colour, in.background, in.style, c.pixels, min, c.size, c.anchor, c.depth,
                               in.priority, moved, in.source});
            occupy({min, min + c.size});
            if (in.source) shown_next_.push_back(key_of(in.source));
            placed = true;
            break;
        }
        if (!placed) ++counts_.crowded_out;
    }
    // Sorted for the next call's binary search; the swap lets both buffers keep their capacity.
    std::sort(shown_next_.begin(), shown_next_.end());
    shown_.swap(shown_next_);
}

void LabelPass::reset_grid(glm::vec2 screen) {
    if (screen != screen_) {
        screen_ = screen;
        // Rounded up so that a partial cell at the edge is covered: 1920 by 1080 gives 30 by 17
        // cells. The grid only grows, and cells beyond the current count go unused.
        cells_ = glm::max(glm::ivec2(glm::ceil(screen / cell_pixels)), glm::ivec2(1));
        if (grid_.size() < static_cast<std::size_t>(cells_.x * cells_.y))
            grid_.resize(static_cast<std::size_t>(cells_.x * cells_.y));
    }
    for (auto& cell : grid_) cell.clear();
    boxes_.clear();
    tested_.clear();
    query_ = 0;
}

bool LabelPass::free(glm::vec2 min, glm::vec2 size) const {
    const float m = std::max(settings.margin, 0.0f);
    const glm::vec4 box{min, min + size};
    // Each query gets a new number, starting at 1, so the 0 that occupy() stores means not yet
    // tested and no marks need clearing between queries.
    ++query_;
    // The search is widened by the margin because occupy() files boxes under their bare extent; a
    // box too close may lie wholly in the next cell.
    const glm::ivec2 lo = glm::clamp(glm::ivec2(glm::floor((min - m) / cell_pixels)), glm::ivec2(0), cells_ - 1);
    const glm::ivec2 hi = glm::clamp(glm::ivec2(glm::floor((min + size + m) / cell_pixels)), glm::ivec2(0), cells_ - 1);
    for (int y = lo.y; y <= hi.y; ++y)
        for (int x = lo.x; x <= hi.x; ++x)
            for (const std::uint32_t p : grid_[static_cast<std::size_t>(y * cells_.x + x)]) {
                if (tested_[p] == query_) continue;  // a box spanning several cells is tested once
                tested_[p] = query_;
                if (!apart(box, boxes_[p], m)) return false;
            }
    return true;
}

void LabelPass::occupy(glm::vec4 box) {
    const auto index = static_cast<std::uint32_t>(boxes_.size());
    boxes_.push_back(box);
    tested_.push_back(0);
    // Clamping files the parts of a box beyond the screen under the edge cells. That cannot cause
    // a false overlap, since free() compares the real boxes.
    const glm::ivec2 lo = glm::clamp(glm::ivec2(glm::floor(glm::vec2(box) / cell_pixels)), glm::ivec2(0), cells_ - 1);
    const glm::ivec2 hi = glm::clamp(glm::ivec2(glm::floor(glm::vec2(box.z, box.w) / cell_pixels)), glm::ivec2(0), cells_ - 1);
    for (int y = lo.y; y <= hi.y; ++y)
        for (int x = lo.x; x <= hi.x; ++x) grid_[static_cast<std::size_t>(y * cells_.x + x)].push_back(index);
}

}  // namespace eng::ui
