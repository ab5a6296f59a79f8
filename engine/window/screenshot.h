#pragma once
/// Reading back rendered frames and storing them as PNG files.
#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

namespace eng::window {

class Window;

/// An RGBA8 picture, rows from the top down (the order of image files).
struct Image {
    int width = 0;
    int height = 0;
    /// width × height × 4 bytes.
    std::vector<std::uint8_t> rgba;

    /// The pixel at column x, row y counted from the top; (0, 0, 0, 0) outside the picture.
    glm::u8vec4 pixel(int x, int y) const;
    /// The pixel under a screen position (pixels from the bottom-left corner), like `pixel`.
    glm::u8vec4 pixel_at_screen(glm::vec2 screen) const;
};

/// The window's last rendered frame (what the frame target holds: after `Window::present`, until
/// the next frame begins). Throws `Error` before any frame target exists.
Image capture_frame(const Window& window);

/// Writes `image` as a PNG file; throws `Error` naming the path when it cannot.
void write_png(const Image& image, const std::filesystem::path& path);

/// Reads a PNG (or any picture the decoder knows) as RGBA8; throws `Error` naming the path and
/// the decoder's reason for a missing or corrupt file.
Image read_png(const std::filesystem::path& path);

/// `write_png(capture_frame(window), path)`.
void save_screenshot(const Window& window, const std::filesystem::path& path);

}  // namespace eng::window
