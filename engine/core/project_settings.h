#pragma once
/// Project-wide settings read from content/project.json: layer names, which layers collide, the
/// scenes of the build in order, the physics step.
#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct ProjectSettings {
    std::array<std::string, 32> layers{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    /// collides[a][b]: whether layers a and b interact (symmetric; all true by default).
    std::array<std::bitset<32>, 32> collides = [] {
        std::array<std::bitset<32>, 32> m;
        for (auto& row : m) row.set();
        return m;
    }();
    /// Scene names by build index.
    std::vector<std::string> build_scenes;
    float fixed_delta_time = 0.02f;
    /// The UI fonts ("fonts": {"regular": path, "bold": path}, relative to the content folder);
    /// empty: the engine's default fonts. `fonts_file` is the file that set them, for messages.
    std::string font_regular;
    std::string font_bold;
    std::string fonts_file;

    /// Index of a named layer, or -1.
    int layer_index(std::string_view name) const {
        for (int i = 0; i < 32; ++i)
            if (!layers[static_cast<std::size_t>(i)].empty() && layers[static_cast<std::size_t>(i)] == name) return i;
        return -1;
    }
    void set_collides(int a, int b, bool value) {
        collides[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = value;
        collides[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = value;
    }
    bool layers_collide(int a, int b) const {
        return collides[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
    }
};

}  // namespace eng
