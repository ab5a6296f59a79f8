/*
 * Reads the font files on first use and picks the face for a style. Each slot remembers its one
 * attempt, good or failed, until set_files changes its path. The choice falls from bold to regular
 * to the fallback. Returned faces live in the slots, so a path change ends references to that
 * slot's face.
 */
#include "engine/text/fonts.h"

#include "engine/platform/log.h"
#include "engine/platform/static_registry.h"
#include "engine/text/font_file.h"

namespace eng::text {

FontFiles default_font_files() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
            "the default fonts"};
}

FontLibrary::FontLibrary() : files_(default_font_files()) {}
FontLibrary::~FontLibrary() = default;

void FontLibrary::set_files(FontFiles files) {
    if (files.regular != files_.regular) regular_ = {};
    if (files.bold != files_.bold) bold_ = {};
    files_ = std::move(files);
}

FontFile* FontLibrary::load(Slot& slot, const std::string& path, const char* field) {
    if (!slot.tried) {
        // Set before reading, so a failed file is not opened and reported again for each text.
        slot.tried = true;
        try {
            slot.font = std::make_unique<FontFile>(path);
        } catch (const FontError& e) {
            log::error(std::string("[Text] ") + e.what() + " (" + field + ", " + files_.origin +
                       "); its texts are drawn with the built-in font");
        }
    }
    return slot.font.get();
}

const Typeface& FontLibrary::face(FontStyle style) {
    const Typeface& fallback = fallback_ ? *fallback_ : static_cast<const Typeface&>(approximate_);
    FontFile* regular = load(regular_, files_.regular, "regular");
    // With one path for both styles, bold uses the regular slot and the file is read once.
    if (style == FontStyle::bold && files_.bold != files_.regular) {
        if (FontFile* bold = load(bold_, files_.bold, "bold")) return *bold;
    }
    return regular ? static_cast<const Typeface&>(*regular) : fallback;
}

bool FontLibrary::from_file(FontStyle style) {
    face(style);
    return (style == FontStyle::bold ? bold_ : regular_).font != nullptr;
}

FontLibrary& fonts() {
    static FontLibrary library;
    static const bool registered = [] {
        // Faces already read from the default paths survive this reset, as their paths do not
        // change.
        static_registry::add([] {
            library.set_files(default_font_files());
            library.set_fallback(nullptr);
        });
        return true;
    }();
    (void)registered;
    return library;
}

}  // namespace eng::text
