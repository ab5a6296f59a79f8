#pragma once
/// The faces texts are drawn with, one per style, read from their files on first use. A file that
/// cannot be read is reported once, with one error line naming the file and where it was set, and
/// its texts use the fallback face instead: the window's built-in bitmap font, or approximate
/// metrics where no window installed one. A bold file that cannot be read falls back to the
/// regular face. Nothing throws: a run never stops for a font.
#include <memory>
#include <string>

#include "engine/text/text_layout.h"

namespace eng::text {

class FontFile;

/// Where the fonts are read from.
struct FontFiles {
    std::string regular;
    std::string bold;
    /// Where the paths were set, for messages (e.g. "fonts in content/project.json").
    std::string origin = "the default fonts";
};

/// Debian's DejaVu Sans, regular and bold (package fonts-dejavu-core).
FontFiles default_font_files();

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();

    /// Sets the files; faces already read are dropped when a path changes.
    void set_files(FontFiles files);
    const FontFiles& files() const { return files_; }

    /// The face for a style (reads its file the first time).
    const Typeface& face(FontStyle style);
    /// Regular and bold together, for layouts.
    FaceSet faces() { return {&face(FontStyle::regular), &face(FontStyle::bold)}; }
    /// Whether the style's face came from its own file.
    bool from_file(FontStyle style);

    /// The face used where a file cannot be read (null: approximate metrics). The caller keeps it
    /// alive until it installs another one or null.
    void set_fallback(const Typeface* face) { fallback_ = face; }

private:
    struct Slot {
        std::unique_ptr<FontFile> font;
        bool tried = false;
    };
    FontFile* load(Slot& slot, const std::string& path, const char* field);

    FontFiles files_;
    Slot regular_, bold_;
    const Typeface* fallback_ = nullptr;
    ApproximateFace approximate_;
};

/// The process's font library (reset with the other static state).
FontLibrary& fonts();

}  // namespace eng::text
