/*
 * Checks how text becomes lines and positioned glyphs, and how a size is chosen to fit a box. The
 * tests use a face with fixed advances, so expected widths can be worked out by hand and need no
 * font file. Each test lets layout_text or fit_text fill a TextLayout, then reads its lines, which
 * are index ranges into one shared glyph array. The same layout object is passed to several calls,
 * so each call must replace the earlier result.
 */
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::text::FontStyle;
using eng::text::TextLayout;

// Every character 0.55 em wide, a space 0.33 em, lines 1 em high: at 10 px per em a letter is
// 5.5 px, a space 3.3 px, a line 10 px.
const eng::text::ApproximateFace face;
const eng::text::FaceSet faces{&face, nullptr};

// Rebuilds a line's text from its glyph range, writing '#' for a picture so that it shows up in
// comparisons. The cast to char suits the ASCII codes used here.
std::string line_text(const TextLayout& layout, std::size_t line) {
    std::string s;
    const auto& l = layout.lines[line];
    for (std::uint32_t i = l.first; i < l.first + l.count; ++i) {
        const auto& g = layout.glyphs[i];
        s += g.picture.empty() ? static_cast<char>(g.code) : '#';
    }
    return s;
}

TEST(TextLayout, LinesBreakAtNewlinesAndWrapAtSpacesWithinTheWidth) {
    const struct {
        const char* text;
        float max_width;
        std::vector<std::string> lines;
    } cases[] = {
        {"one line", 0, {"one line"}},
        {"two\nlines", 0, {"two", "lines"}},
        {"aaa bbb ccc", 40, {"aaa bbb ", "ccc"}},   // "aaa bbb" is 35.1 px; "aaa bbb c" would be 52
        {"aaa bbb ccc", 20, {"aaa ", "bbb ", "ccc"}},
        {"abcdefghij", 20, {"abc", "def", "ghi", "j"}},  // no space: breaks between characters
        {"", 0, {""}},
    };
    TextLayout layout;
    for (const auto& c : cases) {
        eng::text::layout_text(faces, c.text, {.pixels = 10, .max_width = c.max_width}, layout);
        ASSERT_EQ(layout.lines.size(), c.lines.size()) << c.text;
        for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(line_text(layout, i), c.lines[i]) << c.text;
        // A max_width of 0 means no wrapping, so there is no limit to check. With a limit of 20
        // px, "abc" is 16.5 px and a fourth letter would make 22.
        if (c.max_width > 0) {
            for (const auto& l : layout.lines) EXPECT_LE(l.width, c.max_width) << c.text;
        }
        EXPECT_FLOAT_EQ(layout.size.y, 10.0f * static_cast<float>(c.lines.size())) << c.text;
    }
}

TEST(TextLayout, WrappedGlyphsStartTheirLineAndTrailingSpacesAreNotMeasured) {
    TextLayout layout;
    eng::text::layout_text(faces, "aaa bbb", {.pixels = 10, .max_width = 30}, layout);
    ASSERT_EQ(layout.lines.size(), 2u);
    // Three letters of 5.5 px.
    EXPECT_NEAR(layout.lines[0].width, 16.5f, 1e-4) << "the space after aaa is not part of the width";
    const auto& b = layout.glyphs[layout.lines[1].first];
    EXPECT_EQ(b.code, U'b');
    EXPECT_FLOAT_EQ(b.pen.x, 0.0f);
    EXPECT_FLOAT_EQ(b.pen.y, 18.0f) << "second baseline: ascent 8 + one line of 10";
    EXPECT_NEAR(layout.size.x, 16.5f, 1e-4);
}

TEST(TextLayout, TagsSetBoldColourAndPicturesAndUnknownTagsAreText) {
    TextLayout layout;
    eng::text::layout_text(faces, "<b>a</b><color=#FF000080>b</color><sprite name=\"coin\">c<i>", {.pixels = 10}, layout);
    // Recognised tags yield no letters, so the indices below are 0 for a, 1 for b, 2 for the
    // picture and 3 for c.
    ASSERT_EQ(line_text(layout, 0), "ab#c<i>");
    const auto& g = layout.glyphs;
    EXPECT_EQ(g[0].style, FontStyle::bold);
    EXPECT_EQ(g[1].style, FontStyle::regular);
    EXPECT_TRUE(g[1].coloured);
    EXPECT_NEAR(g[1].colour.x, 1.0f, 1e-6);
    // Hex 80 is 128 of 255.
    EXPECT_NEAR(g[1].colour.w, 128.0f / 255.0f, 1e-6);
    EXPECT_FALSE(g[3].coloured) << "the colour ends with its closing tag";
    EXPECT_EQ(g[2].picture, "coin");
    EXPECT_FLOAT_EQ(g[2].advance, 10.0f) << "a picture is one em wide";

    eng::text::layout_text(faces, "<b>a</b>", {.pixels = 10, .rich = false}, layout);
    EXPECT_EQ(line_text(layout, 0), "<b>a</b>") << "plain text keeps its tags";
    eng::text::layout_text(faces, "<color=#12>x", {.pixels = 10}, layout);
    EXPECT_EQ(line_text(layout, 0), "<color=#12>x") << "a malformed colour is text";
}

TEST(TextLayout, MeasureLineAgreesWithTheLayout) {
    TextLayout layout;
    for (const char* text : {"Hello", "a b\nlonger line", "<b>x</b><sprite=star>"}) {
        eng::text::layout_text(faces, text, {.pixels = 13}, layout);
        // Exact equality, so both must add up widths the same way, also over newlines and
        // pictures.
        EXPECT_EQ(eng::text::measure_line(faces, text, 13), layout.size) << text;
    }
}

TEST(TextLayout, FitShrinksToTheBoxButNotBelowTheMinimum) {
    TextLayout layout;
    // "abcdefghij" is 55 px wide at 10 px per em.
    const struct {
        glm::vec2 box;
        bool wrap;
        float min;
        float expected;
    } cases[] = {
        {{100, 20}, false, 4, 10},     // fits as it is
        {{27.5f, 20}, false, 4, 5},    // half the width: half the size
        {{100, 6}, false, 4, 6},       // the height decides
        {{10, 20}, false, 4, 4},       // stops at the minimum
    };
    // At 10 px the text is 55 px wide and 10 px high. A box 10 px wide would ask for 10 × 10 / 55,
    // about 1.8, so the minimum of 4 wins.
    for (const auto& c : cases) {
        // A positive max_width only switches wrapping on; the box gives the width to wrap at.
        const float px = eng::text::fit_text(faces, "abcdefghij", {.pixels = 10, .max_width = c.wrap ? 1.0f : 0.0f},
                                             c.box, c.min, layout);
        EXPECT_NEAR(px, c.expected, 1e-3) << c.box.x << " x " << c.box.y;
        EXPECT_FLOAT_EQ(layout.pixels, px);
    }
    // Wrapping: two words on two lines fit a narrow, tall box at a smaller size.
    const float px = eng::text::fit_text(faces, "aaaa bbbb", {.pixels = 10, .max_width = 1}, {20, 20}, 2, layout);
    // At 10 px each word is 22 px wide, more than the box, so the size must drop to about 9.1 or
    // less.
    EXPECT_LT(px, 10.0f);
    EXPECT_EQ(layout.lines.size(), 2u);
    EXPECT_LE(layout.size.x, 20.0f);
    EXPECT_LE(layout.size.y, 20.01f);
}

}  // namespace
