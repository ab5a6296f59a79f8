/*
 * Copies the window's frame target into an image in memory and moves such images to and from PNG
 * files. OpenGL hands rows over from the bottom up while `Image` keeps them from the top down, so
 * capturing reverses the rows and screen lookups reverse y. Failures are thrown as `Error`.
 */
#include "engine/window/screenshot.h"

#include <cmath>
#include <cstring>

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/window/error.h"
#include "engine/window/frame_target.h"
#include "engine/window/window.h"

// The decoder and encoder implementations come from the stb library we link.

namespace eng::window {

glm::u8vec4 Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    // Four bytes per pixel, row after row: in a picture 10 wide, pixel (3, 2) starts at (2 * 10 +
    // 3) * 4 = 92.
    const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

glm::u8vec4 Image::pixel_at_screen(glm::vec2 screen) const {
    // With height 100, screen y 0.5 is row 99. Flooring, unlike a plain cast, takes -0.5 to -1,
    // which `pixel` treats as outside rather than as column 0.
    return pixel(int(std::floor(screen.x)), height - 1 - int(std::floor(screen.y)));
}

Image capture_frame(const Window& window) {
    const FrameTarget& target = window.frame_target();
    if (target.size().x <= 0 || target.size().y <= 0) {
        throw Error("capture_frame: the window has no frame yet");
    }
    Image image;
    image.width = target.size().x;
    image.height = target.size().y;
    const std::vector<std::uint8_t> bottom_up = target.read_rgba();
    image.rgba.resize(bottom_up.size());
    const std::size_t row = std::size_t(image.width) * 4;
    // Row y comes from row height - 1 - y: with 3 rows, the top one is copied from source row 2.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(image.rgba.data() + std::size_t(y) * row,
                    bottom_up.data() + std::size_t(image.height - 1 - y) * row, row);
    }
    return image;
}

void write_png(const Image& image, const std::filesystem::path& path) {
    // The encoder gets only a pointer and the dimensions, so a buffer of another size has to be
    // refused here or it would read past the end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
        throw Error(fmt::format("write_png '{}': image of {} x {} has {} bytes", path.string(),
                                image.width, image.height, image.rgba.size()));
    }
    if (stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                       image.width * 4) == 0) {
        throw Error(fmt::format("write_png '{}': cannot write the file", path.string()));
    }
}

Image read_png(const std::filesystem::path& path) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        throw Error(fmt::format("read_png '{}': no such file", path.string()));
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 channels makes the decoder expand grey or RGB files to RGBA, so the byte count
    // below holds whatever the file stores; `channels` receives the file's own count.
    stbi_uc* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        const char* reason = stbi_failure_reason();
        throw Error(fmt::format("read_png '{}': {}", path.string(),
                                reason != nullptr ? reason : "cannot read the file"));
    }
    Image image;
    image.width = width;
    image.height = height;
    // The pixels are copied because the decoder's buffer must go back through `stbi_image_free`.
    image.rgba.assign(data, data + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(data);
    return image;
}

void save_screenshot(const Window& window, const std::filesystem::path& path) {
    write_png(capture_frame(window), path);
}

}  // namespace eng::window
