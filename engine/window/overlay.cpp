#include "engine/window/overlay.h"

#include <algorithm>
#include <cfloat>
#include <fstream>
#include <iterator>
#include <vector>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <stb_truetype.h>

#include "engine/window/error.h"
#include "engine/window/frame_target.h"
#include "engine/window/window_impl.h"

namespace eng::window {
namespace {

bool overlay_exists = false;

ImU32 to_colour(glm::vec4 rgba) {
    const glm::vec4 c = glm::clamp(rgba, 0.0f, 1.0f);
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w));
}

/// Reads and checks a TrueType file; the bytes are allocated for the UI library, which frees them.
void add_font_file(const std::filesystem::path& path, float pixels) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Error(fmt::format("overlay: cannot open font file '{}'", path.string()));
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    stbtt_fontinfo info;
    const int offset = bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(bytes.data(), 0) : -1;
    if (offset < 0 || stbtt_InitFont(&info, bytes.data(), offset) == 0) {
        throw Error(fmt::format("overlay: '{}' is not a TrueType font", path.string()));
    }
    void* owned = ImGui::MemAlloc(bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<unsigned char*>(owned));
    ImGui::GetIO().Fonts->AddFontFromMemoryTTF(owned, int(bytes.size()), pixels);
}

}  // namespace

Overlay::Overlay(Window& window, const OverlaySettings& settings) : window_(window) {
    if (overlay_exists) {
        throw Error("overlay: an overlay already exists; the back end supports one at a time");
    }
    if (!(settings.font_pixels >= 4.0f && settings.font_pixels <= 256.0f)) {
        throw Error(fmt::format("overlay: font size {} px is outside 4..256", settings.font_pixels));
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    try {
        if (settings.font_file.empty()) {
            ImFontConfig config;
            config.SizePixels = settings.font_pixels;
            io.Fonts->AddFontDefault(&config);
        } else {
            add_font_file(settings.font_file, settings.font_pixels);
        }
    } catch (...) {
        ImGui::DestroyContext();
        throw;
    }
    Window::Impl& impl = window.impl();
    ImGui_ImplSDL2_InitForOpenGL(impl.window, impl.context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    impl.raw_event_hook = [](const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); };
    overlay_exists = true;
}

Overlay::~Overlay() {
    window_.impl().raw_event_hook = nullptr;
    if (in_frame_) {
        ImGui::EndFrame();
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    overlay_exists = false;
}

void Overlay::begin_frame() {
    if (in_frame_) {
        throw Error("overlay: begin_frame called twice without end_frame");
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = std::max(io.DeltaTime, 1e-5f);
    ImGui::NewFrame();
    pixel_scale_ = {io.DisplayFramebufferScale.x, io.DisplayFramebufferScale.y};
    drawable_height_ = io.DisplaySize.y * pixel_scale_.y;
    in_frame_ = true;
}

void Overlay::require_frame(std::string_view what) const {
    if (!in_frame_) {
        throw Error(fmt::format("overlay: {} outside begin_frame/end_frame", what));
    }
}

glm::vec2 Overlay::to_ui(glm::vec2 pixels) const {
    return {pixels.x / pixel_scale_.x, (drawable_height_ - pixels.y) / pixel_scale_.y};
}

void Overlay::fill_rect(const ScreenRect& rect, glm::vec4 rgba) {
    require_frame("fill_rect");
    const glm::vec2 top_left = to_ui({rect.min.x, rect.min.y + rect.size.y});
    const glm::vec2 bottom_right = to_ui({rect.min.x + rect.size.x, rect.min.y});
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(top_left.x, top_left.y),
                                                  ImVec2(bottom_right.x, bottom_right.y),
                                                  to_colour(rgba));
}

void Overlay::image(const ScreenRect& rect, glm::vec4 rgba, float fill_amount) {
    require_frame("image");
    const float fill = std::clamp(fill_amount, 0.0f, 1.0f);
    if (fill <= 0.0f) {
        return;
    }
    fill_rect({rect.min, {rect.size.x * fill, rect.size.y}}, rgba);
}

glm::vec2 Overlay::text_size(std::string_view text, float size) const {
    ImFont* font = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
    if (font == nullptr || text.empty()) {
        return {0.0f, text.empty() ? 0.0f : size};
    }
    const ImVec2 ui = font->CalcTextSizeA(size / pixel_scale_.y, FLT_MAX, 0.0f, text.data(),
                                          text.data() + text.size());
    return {ui.x * pixel_scale_.x, ui.y * pixel_scale_.y};
}

void Overlay::text(glm::vec2 anchor, std::string_view text, glm::vec4 rgba, float size,
                   TextAlign align) {
    require_frame("text");
    if (text.empty() || !(size > 0.0f)) {
        return;
    }
    const glm::vec2 extent = text_size(text, size);
    glm::vec2 top_left{anchor.x, anchor.y + extent.y * 0.5f};
    if (align == TextAlign::centre) {
        top_left.x -= extent.x * 0.5f;
    } else if (align == TextAlign::right) {
        top_left.x -= extent.x;
    }
    const glm::vec2 ui = to_ui(top_left);
    ImGui::GetBackgroundDrawList()->AddText(ImGui::GetFont(), size / pixel_scale_.y,
                                            ImVec2(ui.x, ui.y), to_colour(rgba), text.data(),
                                            text.data() + text.size());
}

bool Overlay::world_text(const Camera& camera, glm::vec3 world, std::string_view text,
                         glm::vec4 rgba, float size, TextAlign align) {
    require_frame("world_text");
    const Viewport viewport{drawable_height_ > 0.0f ? ImGui::GetIO().DisplaySize.x * pixel_scale_.x
                                                    : 0.0f,
                            drawable_height_};
    const glm::vec3 screen = world_to_screen(camera, viewport, world);
    if (screen.z <= 0.0f) {
        return false;
    }
    this->text({screen.x, screen.y}, text, rgba, size, align);
    return true;
}

void Overlay::end_frame() {
    require_frame("end_frame");
    in_frame_ = false;
    ImGui::Render();
    FrameTarget& target = window_.frame_target();
    target.resize(window_.drawable_size());
    target.bind();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool Overlay::wants_pointer() const { return ImGui::GetIO().WantCaptureMouse; }

bool Overlay::wants_keyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

}  // namespace eng::window
