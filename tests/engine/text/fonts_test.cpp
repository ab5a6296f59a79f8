/*
 * Checks font files at three levels: measuring and rasterising one file, refusing files that are
 * not fonts, and choosing a face per style when files fail to load. The first two work on a
 * FontFile directly and see failure as an exception. The library turns such a failure into a
 * logged error and a substitute face, so its test captures the log and counts errors after each
 * change of files.
 */
#include "engine/text/fonts.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/text/font_file.h"

namespace {

using eng::text::FontFile;
using eng::text::FontStyle;

const std::string regular_file = eng::text::default_font_files().regular;
const std::string bold_file = eng::text::default_font_files().bold;

TEST(FontFile, MeasuresLinearlyAndKernsAndRasterisesAtTheSizeAsked) {
    const FontFile font(regular_file);
    EXPECT_GT(font.advance(U'M'), font.advance(U'i'));
    EXPECT_LT(font.kerning(U'A', U'V'), 0.0f) << "DejaVu Sans kerns AV";
    EXPECT_GT(font.ascent(), 0.5f);
    EXPECT_GT(font.descent(), 0.1f);
    EXPECT_TRUE(font.has_glyph(U'é'));

    // No bold face is given; the text measured here is plain.
    const eng::text::FaceSet faces{&font, nullptr};
    const glm::vec2 small = eng::text::measure_line(faces, "Shearing shed", 12);
    const glm::vec2 large = eng::text::measure_line(faces, "Shearing shed", 48);
    // 48 is four times 12, so linear metrics give four times the width.
    EXPECT_NEAR(large.x, small.x * 4, 1e-3);

    // Crisp at every size: the capital H is rasterised at the size drawn, about 0.73 em tall.
    eng::text::GlyphBitmap glyph;
    for (int px : {10, 24, 96}) {
        ASSERT_TRUE(font.rasterise(U'H', px, glyph)) << px;
        EXPECT_NEAR(glyph.height, 0.73 * px, 1.5) << px;
        EXPECT_NEAR(glyph.top, glyph.height, 1) << "H sits on the baseline, " << px;
        EXPECT_EQ(glyph.coverage.size(), std::size_t(glyph.width * glyph.height));
        int full = 0;
        // Counts pixels at full coverage: a blurred glyph could have the right size yet no solid
        // stem.
        for (auto c : glyph.coverage) full += c == 255;
        EXPECT_GT(full, 0) << "stems are fully covered at " << px;
    }
    EXPECT_FALSE(font.rasterise(U' ', 20, glyph)) << "a space draws nothing";
}

TEST(FontFile, AFileThatIsNoFontIsRefusedNamingIt) {
    // A missing file, a readable file that holds source text, and a directory must all end in the
    // same exception type.
    for (const std::string& path : {std::string("/no/such/font.ttf"), std::string(__FILE__), std::string("/tmp")}) {
        try {
            FontFile font(path);
            ADD_FAILURE() << path << " was accepted";
        } catch (const eng::text::FontError& e) {
            EXPECT_NE(std::string(e.what()).find("'" + path + "'"), std::string::npos) << e.what();
        }
    }
}

TEST(FontLibrary, AnUnreadableFileIsOneErrorLineAndItsTextsUseTheFallback) {
    eng::log::Capture log;
    eng::text::FontLibrary library;
    library.set_files({"/no/such/regular.ttf", bold_file, "fonts in project.json"});
    const eng::text::Typeface& face = library.face(FontStyle::regular);
    EXPECT_EQ(face.source(), "built-in");
    // Asking again for the failed style must not log a second error, which the count of one below
    // proves.
    library.face(FontStyle::regular);
    ASSERT_EQ(log.count(eng::log::Level::error), 1u);
    EXPECT_TRUE(log.contains("'/no/such/regular.ttf'", eng::log::Level::error));
    EXPECT_TRUE(log.contains("regular, fonts in project.json", eng::log::Level::error));
    EXPECT_EQ(library.face(FontStyle::bold).source(), bold_file) << "the bold file still serves";

    const eng::text::ApproximateFace installed;
    library.set_fallback(&installed);
    // Compared by address: the installed face itself is handed out, without another call to
    // set_files.
    EXPECT_EQ(&library.face(FontStyle::regular), &installed);

    log.clear();
    library.set_files({regular_file, "/no/such/bold.ttf"});
    EXPECT_EQ(library.face(FontStyle::bold).source(), regular_file) << "bold falls back to regular";
    EXPECT_TRUE(library.from_file(FontStyle::regular));
    // The bold request is served, but by the regular file, so it does not count as coming from its
    // own.
    EXPECT_FALSE(library.from_file(FontStyle::bold));
    EXPECT_EQ(log.count(eng::log::Level::error), 1u);
}

}  // namespace
