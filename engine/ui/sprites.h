#pragma once
/// The pictures an Image (or a `<sprite name="…">` text tag) can name, drawn in code so the game
/// needs no image files. Each is a small set of shapes with smooth edges, rasterised at the size
/// it is drawn at, so it is crisp at every size:
///
///   coin, wool, arrow (pointing up), lock, hand (pointing up), circle, ring, panel (a rounded
///   rectangle, sliced: its corners keep their radius however it is stretched), star, check,
///   cross, bolt
///
/// circle, ring, panel, arrow, check, cross and hand are white (with a dark outline where they
/// need one) and take the image's colour; coin, wool, lock, star and bolt have their own colours,
/// which the image's colour multiplies. Display-free: the window uploads the pixels.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace eng::ui {

/// A built-in sprite.
struct SpriteInfo {
    std::string_view name;
    /// Sliced: drawn as nine pieces whose corners keep their pixel size (see `rasterise_sprite`).
    bool sliced = false;
};

/// Every built-in sprite, by id (the index).
std::span<const SpriteInfo> builtin_sprites();

/// The id of the built-in sprite called `name`, or -1.
int find_sprite(std::string_view name);

/// Rasterises sprite `id` into `width` × `height` pixels of premultiplied RGBA8, rows from the top
/// down (`out` is resized). A sliced sprite is rasterised as its corner pieces: a rounded square
/// whose corner radius is half its side, to be cut in the middle and stretched there.
void rasterise_sprite(int id, int width, int height, std::vector<std::uint8_t>& out);

}  // namespace eng::ui
