#pragma once
/// The framebuffer every frame is drawn into: an RGBA8 colour buffer and a depth buffer of the
/// window's drawable size. Owned by `Window`; needs the window's GL context current.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace eng::window {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    /// Creates (or re-creates at a new size) the buffers; contents are undefined afterwards.
    /// Throws `Error` when the driver refuses the framebuffer.
    void resize(glm::ivec2 size);
    /// Frees the buffers; safe to call twice.
    void release();

    /// Binds the target for drawing and reading, with a viewport covering it.
    void bind() const;

    /// Pixel size; (0, 0) before the first `resize`.
    glm::ivec2 size() const { return size_; }

    /// The colour buffer as RGBA8, rows from the bottom up.
    std::vector<std::uint8_t> read_rgba() const;

    /// Copies the colour buffer onto the default framebuffer of `size` (stretching if needed).
    void blit_to_screen(glm::ivec2 size) const;

private:
    unsigned int framebuffer_ = 0;
    unsigned int colour_ = 0;
    unsigned int depth_ = 0;
    glm::ivec2 size_{0};
};

}  // namespace eng::window
