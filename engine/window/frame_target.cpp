/*
 * Keeps one off-screen framebuffer with renderbuffers for colour and depth-stencil. `resize` has
 * to succeed before there is anything to draw into; after that `bind` directs drawing here, and
 * the picture leaves through `read_rgba` or `blit_to_screen`. Renderbuffers cannot be sampled as
 * textures, so those copies are the way out.
 */
#include "engine/window/frame_target.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/window/error.h"

namespace eng::window {

FrameTarget::~FrameTarget() { release(); }

void FrameTarget::release() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &colour_);
        glDeleteRenderbuffers(1, &depth_);
    }
    // Zeroed names make a second call skip the deletes and make `resize` build afresh.
    framebuffer_ = colour_ = depth_ = 0;
    size_ = {0, 0};
}

void FrameTarget::resize(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) {
        throw Error(fmt::format("frame target: refused size {} x {}", size.x, size.y));
    }
    // An unchanged size keeps the buffers and their contents, so calling this every frame is
    // cheap.
    if (framebuffer_ != 0 && size == size_) {
        return;
    }
    release();
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The old buffers are already gone, so a failure leaves the target empty at size (0, 0),
        // and the next `resize` tries again.
        release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        throw Error(fmt::format("frame target: framebuffer of {} x {} is incomplete (status 0x{:x})",
                                size.x, size.y, status));
    }
    size_ = size;
}

void FrameTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_.x, size_.y);
}

// Four bytes per pixel: 2 x 3 gives 24. Before the first `resize` the result is empty and GL is
// not called.
std::vector<std::uint8_t> FrameTarget::read_rgba() const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size_.x) * size_.y * 4);
    if (pixels.empty()) {
        return pixels;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Rows are packed without padding; an alignment of 8 would stretch a 3-pixel row from 12 to 16
    // bytes and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void FrameTarget::blit_to_screen(glm::ivec2 size) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    // Later drawing goes to this target again, not to the screen.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

}  // namespace eng::window
