#pragma once
/// The size of the screen (or window) that pointer and touch positions are measured in.
#include <glm/vec2.hpp>

#include "engine/input/injection_journal.h"

namespace eng::input {

/// Screen size in pixels. Always at least 1 × 1, so dividing by it is safe.
class Screen {
  public:
    /// Default size: a portrait phone screen.
    static constexpr int default_width = 1080;
    static constexpr int default_height = 1920;

    /// Sets the size; a width or height below 1 (a minimised window) keeps the previous size and
    /// returns false.
    bool set_size(int width, int height) {
        if (width < 1 || height < 1) return false;
        if (width != width_ || height != height_)
            report_injection({.kind = InjectionKind::screen_size,
                              .at = {static_cast<float>(width), static_cast<float>(height)}});
        width_ = width;
        height_ = height;
        return true;
    }
    /// Width in pixels.
    int width() const { return width_; }
    /// Height in pixels.
    int height() const { return height_; }
    /// (width, height) in pixels.
    glm::vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

  private:
    int width_ = default_width;
    int height_ = default_height;
};

}  // namespace eng::input
