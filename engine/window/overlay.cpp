/*
 * Queues images, texts and lines as textured parallelograms in one batch, and draws them into the
 * window's frame target when the frame ends, with the ImGui windows on top. Every shape reads from
 * a single atlas holding sprites, glyphs and a white spot for plain colour, which is what lets
 * them share the batch. Drawing calls work only between begin_frame, which fixes the viewport, and
 * end_frame, which flushes. The constructor and destructor also manage the ImGui context, its back
 * ends and the fallback font.
 */
#include "engine/window/overlay.h"

#include <algorithm>
#include <cmath>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>

#include "engine/text/text_layout.h"
#include "engine/ui/sprites.h"
#include "engine/window/builtin_face.h"
#include "engine/window/error.h"
#include "engine/window/frame_target.h"
#include "engine/window/ui_batch.h"
#include "engine/window/ui_pictures.h"
#include "engine/window/window_impl.h"

namespace eng::window {
namespace {

// Set as the constructor's last step and cleared as the destructor's last, so a constructor that
// throws does not block a later attempt.
bool overlay_exists = false;
constexpr float tau = 6.2831853f;

/// Raster sizes: exact up to 64 pixels, then in steps, so a growing picture is not rasterised
/// anew every frame.
int raster_size(float pixels) {
    const int n = std::max(1, static_cast<int>(std::lround(pixels)));
    if (n <= 64) return n;
    // Rounds to the nearest multiple of 4: 101 becomes 100 and 102 becomes 104. Above 256 the step
    // is 16, so 300 becomes 304, and the result stops at 512.
    if (n <= 256) return (n + 2) / 4 * 4;
    return std::min(512, (n + 8) / 16 * 16);
}

float align_factor(TextAlign align) {
    switch (align) {
        case TextAlign::left: return 0.0f;
        case TextAlign::right: return 1.0f;
        case TextAlign::centre: break;
    }
    return 0.5f;
}

}  // namespace

// Drawing state that outlives a single frame. The picture cache is built with the atlas and with a
// callback that flushes the batch, so atlas and batch must stay declared before it. The layout is
// scratch space that each text call overwrites and draws from before returning.
struct Overlay::Pass {
    TextureAtlas atlas;
    UiBatch batch;
    PictureCache pictures;
    std::unique_ptr<BuiltinFace> builtin;
    text::TextLayout layout;
    glm::vec2 viewport{1.0f};

    Pass() : pictures(atlas, [this] { batch.flush(atlas.texture(), viewport); }) {}

    /// The part [lmin, lmax] of a piece of `shape` that covers [piece_min, piece_max] and shows the
    /// fractions [tex_min, tex_max] of `region` (y up), cut to the fill range.
    void emit(const Parallelogram& shape, glm::vec2 piece_min, glm::vec2 piece_max, glm::vec2 tex_min, glm::vec2 tex_max,
              glm::vec2 fill_min, glm::vec2 fill_max, const AtlasRegion& region, glm::vec4 colour,
              const RadialMask& mask, const ClipBox* clip) {
        // Works in the shape's own 0 to 1 coordinates. With a whole piece and fill_max.x of 0.25,
        // hi.x is 0.25 and the texture fraction is also 0.25, so a partial fill crops the picture
        // instead of squeezing it.
        const glm::vec2 lo = glm::max(piece_min, fill_min), hi = glm::min(piece_max, fill_max);
        // Written as a negation so that NaN bounds are rejected along with empty ones.
        if (!(hi.x > lo.x && hi.y > lo.y)) return;
        const glm::vec2 span = glm::max(piece_max - piece_min, glm::vec2(1e-6f));
        const glm::vec2 f_lo = glm::mix(tex_min, tex_max, (lo - piece_min) / span);
        const glm::vec2 f_hi = glm::mix(tex_min, tex_max, (hi - piece_min) / span);
        // Texture rows run downward: local y up is texture v down.
        const glm::vec2 uv_min{glm::mix(region.uv_min.x, region.uv_max.x, f_lo.x), glm::mix(region.uv_max.y, region.uv_min.y, f_hi.y)};
        // uv_min carries the top texture edge, from f_hi.y, and uv_max the bottom one, from
        // f_lo.y. An uncut piece with fractions 0 to 1 gives back the region's own corners.
        const glm::vec2 uv_max{glm::mix(region.uv_min.x, region.uv_max.x, f_hi.x), glm::mix(region.uv_max.y, region.uv_min.y, f_lo.y)};
        batch.piece(shape, lo, hi, uv_min, uv_max, colour, mask, clip);
    }

    void draw_glyphs(const text::FaceSet& faces, const ScreenRect& box, TextAlign align, glm::vec4 colour, const ClipBox* clip);
};

Overlay::Overlay(Window& window, const OverlaySettings& settings) : window_(window) {
    if (overlay_exists) {
        throw Error("overlay: an overlay already exists; the back end supports one at a time");
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from reading or writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.Fonts->AddFontDefault();
    // The destructor does not run when a constructor throws, so the context made above has to be
    // destroyed here.
    try {
        pass_ = std::make_unique<Pass>();
        pass_->builtin = std::make_unique<BuiltinFace>();
    } catch (...) {
        ImGui::DestroyContext();
        throw;
    }
    if (!settings.fonts.regular.empty()) text::fonts().set_files(settings.fonts);
    // The font registry gets a plain pointer to a face owned by the pass; the destructor withdraws
    // it before the pass goes.
    text::fonts().set_fallback(pass_->builtin.get());
    Window::Impl& impl = window.impl();
    ImGui_ImplSDL2_InitForOpenGL(impl.window, impl.context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    impl.raw_event_hook = [](const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); };
    overlay_exists = true;
}

// Order matters: the hook goes first so that no event reaches a back end that is shut down, the
// fallback is withdrawn before its face is freed, and the back ends close while the ImGui context
// still exists.
Overlay::~Overlay() {
    window_.impl().raw_event_hook = nullptr;
    if (in_frame_) {
        ImGui::EndFrame();
    }
    text::fonts().set_fallback(nullptr);
    pass_.reset();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    overlay_exists = false;
}

void Overlay::begin_frame() {
    if (in_frame_) {
        throw Error("overlay: begin_frame called twice without end_frame");
    }
    // The back ends go first because ImGui::NewFrame reads the display size, time and input they
    // write into the IO structure.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // ImGui requires a positive time step, and two frames in quick succession could measure zero.
    io.DeltaTime = std::max(io.DeltaTime, 1e-5f);
    ImGui::NewFrame();
    screen_ = glm::vec2(window_.drawable_size());
    // The viewport is kept at 1 or more for an empty drawable, while screen_ keeps the true size.
    pass_->viewport = glm::max(screen_, glm::vec2(1.0f));
    in_frame_ = true;
}

void Overlay::require_frame(std::string_view what) const {
    if (!in_frame_) {
        throw Error(fmt::format("overlay: {} outside begin_frame/end_frame", what));
    }
}

void Overlay::fill_rect(const ScreenRect& rect, glm::vec4 rgba) { image(rect, rgba, 1.0f); }

void Overlay::image(const ScreenRect& rect, glm::vec4 rgba, float fill_amount) {
    const glm::vec2 a = rect.min, b = rect.min + rect.size;
    image(ImageDraw{.corners = {a, glm::vec2(a.x, b.y), b, glm::vec2(b.x, a.y)}, .colour = rgba, .fill = fill_amount});
}

// Reduces the request to a parallelogram, a fill range or radial mask, and an optional clip box,
// then emits one piece for a plain or ordinary sprite image and up to nine for a sliced one. An
// unknown sprite id is drawn as a plain rectangle.
void Overlay::image(const ImageDraw& d) {
    require_frame("image");
    // A NaN or infinite fill counts as 0 and draws nothing.
    const float fill = std::isfinite(d.fill) ? std::clamp(d.fill, 0.0f, 1.0f) : 0.0f;
    if (fill <= 0.0f) return;
    // Only three corners are read; the top-right one follows from the two axes.
    Parallelogram shape{d.corners[0], d.corners[3] - d.corners[0], d.corners[1] - d.corners[0]};
    float lx = glm::length(shape.x_axis), ly = glm::length(shape.y_axis);
    if (!(lx > 0.0f && ly > 0.0f)) return;
    const auto sprites = ui::builtin_sprites();
    const bool sprite = d.sprite >= 0 && static_cast<std::size_t>(d.sprite) < sprites.size();
    const bool sliced = sprite && sprites[static_cast<std::size_t>(d.sprite)].sliced;
    // Shrinks the longer axis to the shorter and recentres: at 200 by 100 the origin moves a
    // quarter of the x axis, 50 pixels, and the width becomes 100. The lengths are updated too,
    // since the raster size is taken from them.
    if (sprite && !sliced && d.preserve_aspect && lx != ly) {
        if (lx > ly) {
            shape.origin += shape.x_axis * (0.5f * (1.0f - ly / lx));
            shape.x_axis *= ly / lx;
            lx = ly;
        } else {
            shape.origin += shape.y_axis * (0.5f * (1.0f - lx / ly));
            shape.y_axis *= lx / ly;
            ly = lx;
        }
    }

    glm::vec2 fill_min{0.0f}, fill_max{1.0f};
    RadialMask mask;
    if (fill < 1.0f) {
        switch (d.fill_method) {
            case FillMethod::horizontal:
                // From the far side the range is the last part: a fill of 0.3 shows 0.7 to 1.
                if (d.fill_origin == 1) fill_min.x = 1.0f - fill;
                else fill_max.x = fill;
                break;
            case FillMethod::vertical:
                if (d.fill_origin == 1) fill_min.y = 1.0f - fill;
                else fill_max.y = fill;
                break;
            case FillMethod::radial: {
                // Indexed by fill_origin. Taking the directions from the shape's own axes makes
                // the starting edge turn with a rotated image.
                const glm::vec2 directions[4] = {-shape.y_axis, shape.x_axis, shape.y_axis, -shape.x_axis};
                const glm::vec2 start = directions[std::clamp(d.fill_origin, 0, 3)];
                mask.centre = shape.at({0.5f, 0.5f});
                mask.start = std::atan2(start.y, start.x);
                // Angles grow counter-clockwise with y up, so a clockwise sweep is negative: a
                // quarter fill is about -1.57 radians.
                mask.sweep = tau * fill * (d.clockwise ? -1.0f : 1.0f);
                break;
            }
        }
    }
    ClipBox clip_box;
    // The box is declared at function level so that the pointer stays valid for every emit below.
    const ClipBox* clip = nullptr;
    if (d.clip) {
        clip_box = {d.clip->min, d.clip->min + d.clip->size};
        clip = &clip_box;
    }

    if (!sprite) {
        // Both corners are the same point, so each pixel reads the white spot and shows the plain
        // colour.
        const AtlasRegion white{pass_->atlas.white_uv(), pass_->atlas.white_uv()};
        pass_->emit(shape, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.0f), glm::vec2(1.0f), fill_min, fill_max, white,
                    d.colour, mask, clip);
        return;
    }
    if (!sliced) {
        const AtlasRegion* region = pass_->pictures.sprite(d.sprite, {raster_size(lx), raster_size(ly)});
        if (region)
            pass_->emit(shape, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.0f), glm::vec2(1.0f), fill_min, fill_max,
                        *region, d.colour, mask, clip);
        return;
    }
    // Sliced: corners keep their pixel size, the edges and middle stretch.
    const float radius = std::clamp(d.corner_radius, 1.0f, std::min(lx, ly) * 0.5f);
    // The sprite is rasterised at twice the radius, so each quarter of it is one corner at its
    // drawn size: a radius of 12 gives a side of 24.
    const int side = std::max(2, static_cast<int>(std::lround(radius * 2.0f)));
    const AtlasRegion* region = pass_->pictures.sprite(d.sprite, {side, side});
    if (!region) return;
    const float half = static_cast<float>(side) * 0.5f;
    // Corner size as a fraction of each axis: 12 pixels of a 200 pixel width is 0.06. The limit of
    // 0.5 keeps opposite corners from overlapping.
    const float bx = std::min(half / lx, 0.5f), by = std::min(half / ly, 0.5f);
    const float xs[4] = {0.0f, bx, 1.0f - bx, 1.0f}, ys[4] = {0.0f, by, 1.0f - by, 1.0f};
    // The two equal middle entries make the middle column and row sample the sprite's centre line,
    // which can stretch without distorting the corners.
    const float ts[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            pass_->emit(shape, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {ts[i], ts[j]}, {ts[i + 1], ts[j + 1]}, fill_min,
                        fill_max, *region, d.colour, mask, clip);
}

void Overlay::Pass::draw_glyphs(const text::FaceSet& faces, const ScreenRect& box, TextAlign align, glm::vec4 colour,
                                const ClipBox* clip) {
    const float a = align_factor(align);
    // Centres the text block in the box: a block 20 high in a box 40 high has its top 30 above the
    // box's bottom. Pen heights are then subtracted, as they run downward from there.
    const float top = box.min.y + box.size.y * 0.5f + layout.size.y * 0.5f;
    const int pixels = static_cast<int>(std::lround(layout.pixels));
    for (const text::TextLine& line : layout.lines) {
        // In a box of zero width this places the line around the anchor: centred text starts half
        // its width to the left.
        const float x0 = box.min.x + (box.size.x - line.width) * a;
        for (std::uint32_t i = line.first; i < line.first + line.count; ++i) {
            const text::PlacedGlyph& g = layout.glyphs[i];
            // A glyph with its own colour keeps it, but its alpha is multiplied by the text's so
            // that fading the text fades it too.
            const glm::vec4 c = g.coloured ? glm::vec4(glm::vec3(g.colour), g.colour.w * colour.w) : colour;
            const float baseline = top - g.pen.y;
            if (!g.picture.empty()) {
                const int id = ui::find_sprite(g.picture);
                if (id < 0) continue;
                // An inline picture is a square of 0.95 em, centred in its advance and dropped
                // 0.115 em below the baseline: at 20 pixels, a side of 19 lowered by 2.3.
                const float side = layout.pixels * 0.95f;
                const glm::vec2 at{x0 + g.pen.x + (g.advance - side) * 0.5f, baseline - 0.115f * layout.pixels};
                const AtlasRegion* region = pictures.sprite(id, {raster_size(side), raster_size(side)});
                if (region)
                    emit({glm::round(at), {side, 0.0f}, {0.0f, side}}, glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.0f),
                         glm::vec2(1.0f), glm::vec2(0.0f), glm::vec2(1.0f), *region, {1, 1, 1, c.w}, {}, clip);
                continue;
            }
            const PictureCache::Glyph& glyph = pictures.glyph(faces.face(g.style), g.code, pixels);
            if (!glyph.drawn) continue;
            const glm::vec2 size(glyph.size);
            // The pen is rounded to whole pixels so that the rasterised glyph is not smeared
            // between them. The vertical bearing leads to the glyph's top, so its height is
            // subtracted to reach the bottom-left corner.
            const glm::vec2 at{std::round(x0 + g.pen.x) + static_cast<float>(glyph.bearing.x),
                               std::round(baseline) + static_cast<float>(glyph.bearing.y) - size.y};
            batch.piece({at, {size.x, 0.0f}, {0.0f, size.y}}, glm::vec2(0.0f), glm::vec2(1.0f), glyph.region.uv_min,
                        glyph.region.uv_max, c, {}, clip);
        }
    }
}

void Overlay::text(const TextDraw& t) {
    require_frame("text");
    // The negated test also turns away a NaN size.
    if (t.text.empty() || !(t.pixels >= 1.0f)) return;
    const text::FaceSet faces = text::fonts().faces();
    text::LayoutOptions options{.pixels = std::round(t.pixels), .max_width = t.wrap ? std::max(t.box.size.x, 1.0f) : 0.0f,
                                .style = t.style, .rich = t.rich};
    text::TextLayout& layout = pass_->layout;
    if (t.shrink) {
        // The fit leaves its layout behind, so a whole size such as 14 is drawn as it is, while
        // 13.6 is laid out again at 13.
        const float fitted = text::fit_text(faces, t.text, options, t.box.size, std::max(t.min_pixels, 1.0f), layout);
        // Glyphs are rasterised at whole pixel sizes: lay out at the whole size below the fit.
        if (fitted != std::floor(fitted)) {
            options.pixels = std::max(1.0f, std::floor(fitted));
            text::layout_text(faces, t.text, options, layout);
        }
    } else {
        text::layout_text(faces, t.text, options, layout);
    }
    ClipBox clip_box;
    if (t.clip) clip_box = {t.clip->min, t.clip->min + t.clip->size};
    pass_->draw_glyphs(faces, t.box, t.align, t.colour, t.clip ? &clip_box : nullptr);
}

void Overlay::text(glm::vec2 anchor, std::string_view text, glm::vec4 rgba, float size, TextAlign align) {
    // A box of zero size makes the anchor both the alignment point and the vertical centre.
    this->text(TextDraw{.box = {anchor, glm::vec2(0.0f)}, .text = text, .colour = rgba, .pixels = size, .align = align});
}

bool Overlay::world_text(const Camera& camera, glm::vec3 world, std::string_view text, glm::vec4 rgba, float size,
                         TextAlign align) {
    require_frame("world_text");
    const glm::vec3 screen = world_to_screen(camera, {screen_.x, screen_.y}, world);
    if (screen.z <= 0.0f) {
        return false;
    }
    this->text({screen.x, screen.y}, text, rgba, size, align);
    return true;
}

glm::vec2 Overlay::text_size(std::string_view text, float size, text::FontStyle style) const {
    if (text.empty()) return {0.0f, 0.0f};
    // Rounds the size just as text() does, so the measure matches what is drawn.
    return text::measure_line(text::fonts().faces(), text, std::round(size), style);
}

void Overlay::line(glm::vec2 from, glm::vec2 to, float width, glm::vec4 rgba) {
    require_frame("line");
    const glm::vec2 d = to - from;
    const float length = glm::length(d);
    if (!(length > 0.0f) || !(width > 0.0f)) return;
    // A perpendicular as long as the line is wide; starting half of it to one side centres the
    // stroke on the two points.
    const glm::vec2 normal = glm::vec2(-d.y, d.x) / length * width;
    const AtlasRegion white{pass_->atlas.white_uv(), pass_->atlas.white_uv()};
    pass_->batch.piece({from - normal * 0.5f, d, normal}, glm::vec2(0.0f), glm::vec2(1.0f), white.uv_min, white.uv_max, rgba);
}

void Overlay::end_frame() {
    require_frame("end_frame");
    in_frame_ = false;
    FrameTarget& target = window_.frame_target();
    target.resize(window_.drawable_size());
    target.bind();
    // The batch must be drawn before ImGui's data, or it would cover the debug windows.
    pass_->batch.flush(pass_->atlas.texture(), pass_->viewport);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

int Overlay::atlas_resets() const { return pass_->atlas.clears(); }

bool Overlay::wants_pointer() const { return ImGui::GetIO().WantCaptureMouse; }

bool Overlay::wants_keyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

}  // namespace eng::window
