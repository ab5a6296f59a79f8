/*
 * Turns text into positioned glyphs grouped in lines, and builds measuring and fitting on that one
 * pass. A Builder reads tags, decodes characters and places each at the pen, moving the last word
 * down when a line overflows. Glyphs stay in text order in one array and lines are ranges over it,
 * so a wrap only shifts pens. Fitting repeats the layout at smaller sizes until the box holds it
 * or the minimum is reached.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <array>

#include "engine/platform/utf16.h"

namespace eng::text {
namespace {

struct Tag {
    enum class Kind : std::uint8_t { none, bold_on, bold_off, colour_on, colour_off, picture };
    Kind kind = Kind::none;
    std::size_t length = 0;
    glm::vec4 colour{1.0f};
    std::string_view name;
};

std::string_view unquote(std::string_view v) {
    // Only a matching pair is removed; a value with a quote at one end is returned whole.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// "#RRGGBB" or "#RRGGBBAA".
bool parse_hex_colour(std::string_view v, glm::vec4& out) {
    if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return false;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Two digits make a channel: "#FF8000" gives 255, 128 and 0, each over 255, and alpha stays 1.
    for (std::size_t c = 0; c * 2 + 1 < v.size(); ++c) {
        const int hi = hex_digit(v[1 + c * 2]), lo = hex_digit(v[2 + c * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

/// The tag starting at text[i] == '<', or kind none when it is plain text.
Tag read_tag(std::string_view text, std::size_t i) {
    Tag tag;
    const std::size_t close = text.find('>', i);
    // A '<' that is never closed is plain text.
    if (close == std::string_view::npos) return tag;
    const std::string_view body = text.substr(i + 1, close - i - 1);
    // Counts both brackets, so `<b>` is 3. It is also set for unknown tags, so the kind must be
    // checked before skipping by it.
    tag.length = close - i + 1;
    if (body == "b") tag.kind = Tag::Kind::bold_on;
    else if (body == "/b") tag.kind = Tag::Kind::bold_off;
    else if (body == "/color") tag.kind = Tag::Kind::colour_off;
    else if (body.starts_with("color=") && parse_hex_colour(unquote(body.substr(6)), tag.colour)) tag.kind = Tag::Kind::colour_on;
    else if (body.starts_with("sprite name=")) tag.name = unquote(body.substr(12));
    else if (body.starts_with("sprite=")) tag.name = unquote(body.substr(7));
    // An empty picture name leaves the kind at none, and the tag is laid out as text.
    if (!tag.name.empty()) tag.kind = Tag::Kind::picture;
    return tag;
}

/// Builds the layout glyph by glyph.
class Builder {
public:
    Builder(const FaceSet& faces, const LayoutOptions& o, TextLayout& out) : faces_(faces), o_(o), out_(out) {
        out.glyphs.clear();
        out.lines.clear();
        out.pixels = o.pixels;
        // The regular face sets the height of each line, so bold words do not change the spacing.
        // It must not be null.
        out.line_height = faces.regular->line_height() * o.pixels;
        out.ascent = faces.regular->ascent() * o.pixels;
    }

    void run(std::string_view text) {
        for (std::size_t i = 0; i < text.size();) {
            if (o_.rich && text[i] == '<') {
                const Tag tag = read_tag(text, i);
                if (tag.kind != Tag::Kind::none) {
                    apply(tag);
                    i += tag.length;
                    continue;
                }
            }
            const char32_t c = next_code_point(text, i);
            if (c == U'\n') end_line();
            else if (c != U'\r') place(c, {});
        }
        // Closes the last line even when it has no glyphs: an empty text has one line, and "a\n"
        // has two.
        end_line();
        float width = 0.0f;
        for (const TextLine& l : out_.lines) width = std::max(width, l.width);
        out_.size = {width, out_.line_height * static_cast<float>(out_.lines.size())};
    }

private:
    FontStyle style() const { return bold_ > 0 ? FontStyle::bold : o_.style; }

    void apply(const Tag& tag) {
        switch (tag.kind) {
            case Tag::Kind::bold_on: ++bold_; break;
            // A stray closing tag must not push the count below zero, or the next `<b>` would have
            // no effect.
            case Tag::Kind::bold_off: bold_ = std::max(0, bold_ - 1); break;
            case Tag::Kind::colour_on:
                // Colours beyond the eighth are counted but not stored, so closing tags still pair
                // up; a ninth nested colour is drawn with the eighth.
                if (colours_ < colour_stack_.size()) colour_stack_[colours_] = tag.colour;
                ++colours_;
                break;
            case Tag::Kind::colour_off: colours_ = colours_ > 0 ? colours_ - 1 : 0; break;
            case Tag::Kind::picture: place(0, tag.name); break;
            case Tag::Kind::none: break;
        }
    }

    float advance_of(char32_t c, FontStyle s) const {
        const Typeface& face = faces_.face(s);
        // Code 0 stands for a picture, one em wide and never kerned.
        float a = c == 0 ? 1.0f : face.advance(c);
        // Kerning needs two neighbours from the same style; prev_ is 0 after a picture or a
        // finished line.
        if (c != 0 && prev_ != 0 && prev_style_ == s) a += face.kerning(prev_, c);
        return a * o_.pixels;
    }

    void place(char32_t c, std::string_view picture) {
        const FontStyle s = style();
        float a = advance_of(c, s);
        const std::size_t in_line = out_.glyphs.size() - line_start_;
        // Spaces may hang past the width, and the first glyph of a line is placed however wide it
        // is, so a narrow width still makes progress.
        if (o_.max_width > 0.0f && c != U' ' && in_line > 0 && x_ + a > o_.max_width) {
            if (last_space_ != kNone && last_space_ >= line_start_) wrap_after_space();
            else end_line();
            // end_line forgets the previous character, so the advance may no longer include
            // kerning.
            a = advance_of(c, s);
        }
        PlacedGlyph g;
        g.code = c;
        g.picture = picture;
        g.style = s;
        g.pen = {x_, baseline()};
        g.advance = a;
        if (colours_ > 0) {
            g.coloured = true;
            g.colour = colour_stack_[std::min(colours_, colour_stack_.size()) - 1];
        }
        out_.glyphs.push_back(g);
        if (c == U' ') last_space_ = out_.glyphs.size() - 1;
        x_ += a;
        prev_ = c;
        prev_style_ = s;
    }

    // Counts the lines already closed: with ascent 16 and line height 20, the third line's
    // baseline is at 56.
    float baseline() const { return out_.ascent + out_.line_height * static_cast<float>(out_.lines.size()); }

    /// Ends the line after its last space and carries the glyphs after it to the next line.
    void wrap_after_space() {
        const std::size_t carried_from = last_space_ + 1;
        const std::size_t end = out_.glyphs.size();
        // Closing first adds the line, so baseline() below already gives the next line's position.
        close_line(carried_from);
        // With glyphs 10 wide and a limit of 45, "ab cd" overflows at 'd': 'c' moves from 30 to 0,
        // the pen from 40 to 10. If nothing follows the space, the pen itself is the shift and
        // returns to 0.
        const float shift = carried_from < end ? out_.glyphs[carried_from].pen.x : x_;
        for (std::size_t k = carried_from; k < end; ++k) {
            out_.glyphs[k].pen.x -= shift;
            out_.glyphs[k].pen.y = baseline();
        }
        line_start_ = carried_from;
        x_ -= shift;
        last_space_ = kNone;
    }

    /// Closes the current line at glyph `end` (exclusive).
    void close_line(std::size_t end) {
        // Trailing spaces stay in the line's count but not in its width.
        std::size_t last = end;
        while (last > line_start_ && out_.glyphs[last - 1].code == U' ') --last;
        const float width = last > line_start_ ? out_.glyphs[last - 1].pen.x + out_.glyphs[last - 1].advance : 0.0f;
        out_.lines.push_back({static_cast<std::uint32_t>(line_start_), static_cast<std::uint32_t>(end - line_start_), width});
    }

    void end_line() {
        close_line(out_.glyphs.size());
        line_start_ = out_.glyphs.size();
        x_ = 0.0f;
        last_space_ = kNone;
        prev_ = 0;
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1) / 2;

    const FaceSet& faces_;
    const LayoutOptions& o_;
    TextLayout& out_;
    std::size_t line_start_ = 0;
    std::size_t last_space_ = kNone;
    float x_ = 0.0f;
    char32_t prev_ = 0;
    FontStyle prev_style_ = FontStyle::regular;
    int bold_ = 0;
    std::array<glm::vec4, 8> colour_stack_{};
    std::size_t colours_ = 0;
};

bool fits(const TextLayout& layout, glm::vec2 box) {
    // Absorbs float rounding, so a layout scaled to just fill the box still counts as fitting.
    constexpr float slack = 0.01f;
    return layout.size.x <= box.x + slack && layout.size.y <= box.y + slack;
}

}  // namespace

void layout_text(const FaceSet& faces, std::string_view text, const LayoutOptions& options, TextLayout& out) {
    Builder(faces, options, out).run(text);
}

glm::vec2 measure_line(const FaceSet& faces, std::string_view text, float pixels, FontStyle style, bool rich) {
    static TextLayout scratch;  // the engine runs on one thread; reused, so measuring allocates nothing
    layout_text(faces, text, {.pixels = pixels, .style = style, .rich = rich}, scratch);
    return scratch.size;
}

float fit_text(const FaceSet& faces, std::string_view text, LayoutOptions options, glm::vec2 box, float min_pixels,
               TextLayout& out) {
    const bool wrap = options.max_width > 0.0f;
    // A positive max_width only turns wrapping on; the box gives the actual width.
    if (wrap) options.max_width = std::max(box.x, 1.0f);
    min_pixels = std::min(min_pixels, options.pixels);
    layout_text(faces, text, options, out);
    if (fits(out, box) || options.pixels <= min_pixels) return options.pixels;
    if (!wrap) {
        // Metrics scale linearly with the size: one step reaches the size that fits.
        const float scale = std::min(out.size.x > 0.0f ? box.x / out.size.x : 1.0f, out.size.y > 0.0f ? box.y / out.size.y : 1.0f);
        // A 200 by 20 layout at 20 pixels in a 100 by 40 box has scales 0.5 and 2; the smaller
        // gives 10 pixels.
        options.pixels = std::max(min_pixels, options.pixels * std::max(scale, 0.0f));
        layout_text(faces, text, options, out);
        return options.pixels;
    }
    // Line breaks move as the size changes, so no single scale gives the answer. The size drops 8
    // percent at a time instead: 20, 18.4, 16.93.
    while (options.pixels > min_pixels) {
        options.pixels = std::max(min_pixels, options.pixels * 0.92f);
        layout_text(faces, text, options, out);
        if (fits(out, box)) break;
    }
    return options.pixels;
}

}  // namespace eng::text
