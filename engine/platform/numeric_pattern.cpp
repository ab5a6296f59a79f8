// Custom numeric patterns ("0.0M", "#,0", "00.0"...).
#include <array>
#include <cmath>

#include "engine/platform/culture.h"
#include "engine/platform/decimal_digits.h"
#include "engine/platform/number_format.h"

namespace eng::text {
namespace {

using detail::DecimalDigits;

// What one section of a pattern asks for, found in a first pass over it.
struct SectionShape {
    int int_placeholders = 0;
    int min_int_digits = 0;  // placeholders from the first '0' to the end of the whole part
    int dec_placeholders = 0;
    int min_dec_digits = 0;  // up to the last '0' of the fractional part
    bool grouping = false;
    int scale_shift = 0;     // powers of ten: +2 per '%', -3 per scaling ','
};

// At most three sections (positive; negative; zero), kept in place: formatting allocates only its
// result.
struct Sections {
    std::array<std::string_view, 3> part{};
    std::size_t count = 0;
    std::size_t size() const { return count; }
    std::string_view operator[](std::size_t i) const { return part[i]; }
    void push_back(std::string_view s) { part[count++] = s; }
};

// Splits off the sections at ';' outside quotes and escapes.
Sections split_sections(std::string_view pattern) {
    Sections sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(start));
    return sections;
}

// Calls `literal(text)`, `placeholder(c)`, `point()`, `comma()` and `percent()` for the section's
// pieces in order; quotes and escapes come out as literal text.
template <class Visitor>
void walk(std::string_view section, Visitor&& v) {
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        switch (c) {
            case '0':
            case '#': v.placeholder(c); break;
            case '.': v.point(); break;
            case ',': v.comma(); break;
            case '%': v.percent(); break;
            case '\\':
                if (i + 1 < section.size()) v.literal(section.substr(++i, 1));
                break;
            case '\'':
            case '"': {
                std::size_t close = section.find(c, i + 1);
                if (close == std::string_view::npos) close = section.size();
                v.literal(section.substr(i + 1, close - i - 1));
                i = close;
                break;
            }
            default: v.literal(section.substr(i, 1));
        }
    }
}

SectionShape shape_of(std::string_view section) {
    struct Scan {
        SectionShape s;
        bool in_fraction = false;
        int first_zero = -1;  // index of the first '0' among the whole-part placeholders
        int comma_at = -1;    // placeholders seen when the latest run of commas began
        int comma_run = 0;
        void placeholder(char c) {
            if (in_fraction) {
                ++s.dec_placeholders;
                if (c == '0') s.min_dec_digits = s.dec_placeholders;
            } else {
                if (c == '0' && first_zero < 0) first_zero = s.int_placeholders;
                ++s.int_placeholders;
            }
        }
        void point() {
            if (!in_fraction) end_whole_part();
            in_fraction = true;
        }
        void comma() {
            if (in_fraction || s.int_placeholders == 0) return;
            if (comma_at == s.int_placeholders) {
                ++comma_run;
                return;
            }
            if (comma_at >= 0) s.grouping = true;
            comma_at = s.int_placeholders;
            comma_run = 1;
        }
        void percent() { s.scale_shift += 2; }
        void literal(std::string_view) {}
        // Commas right before the point (or the end) scale; commas between placeholders group.
        void end_whole_part() {
            if (comma_at >= 0) {
                if (comma_at == s.int_placeholders) s.scale_shift -= 3 * comma_run;
                else s.grouping = true;
            }
            if (first_zero >= 0) s.min_int_digits = s.int_placeholders - first_zero;
        }
    } scan;
    walk(section, scan);
    if (!scan.in_fraction) scan.end_whole_part();
    return scan.s;
}

// Second pass: writes the section with the rounded digits.
std::string render(std::string_view section, const SectionShape& shape, const DecimalDigits& d, bool minus) {
    const Culture& culture = current_culture();
    // Whole digits, zero-padded on the left to the minimum.
    std::string whole;
    for (int i = 0; i < d.scale; ++i) whole += i < d.count ? d.digits[i] : '0';
    if (static_cast<int>(whole.size()) < shape.min_int_digits) {
        whole.insert(0, static_cast<std::size_t>(shape.min_int_digits) - whole.size(), '0');
    }
    // Fractional digits, zero-padded on the right to the minimum.
    std::string fraction;
    for (int i = d.scale; i < d.count; ++i) fraction += i < 0 ? '0' : d.digits[i];
    if (static_cast<int>(fraction.size()) < shape.min_dec_digits) {
        fraction.append(static_cast<std::size_t>(shape.min_dec_digits) - fraction.size(), '0');
    }

    struct Out {
        const SectionShape& shape;
        const Culture& culture;
        const std::string& whole;
        const std::string& fraction;
        std::string text;
        bool in_fraction = false;
        int int_index = 0;
        int dec_index = 0;
        void put_whole_digit(int k) {
            const int last = static_cast<int>(whole.size()) - 1;
            text += whole[static_cast<std::size_t>(k)];
            if (shape.grouping && k < last && (last - k) % 3 == 0) text += culture.group_separator;
        }
        void placeholder(char) {
            if (in_fraction) {
                if (dec_index < static_cast<int>(fraction.size())) text += fraction[static_cast<std::size_t>(dec_index)];
                ++dec_index;
                return;
            }
            // Digits align to the right; the first placeholder takes any extra leading digits.
            const int k = static_cast<int>(whole.size()) - shape.int_placeholders + int_index;
            if (int_index == 0) {
                for (int j = 0; j < k; ++j) put_whole_digit(j);
            }
            if (k >= 0) put_whole_digit(k);
            ++int_index;
        }
        void point() {
            if (!in_fraction && !fraction.empty()) text += culture.decimal_separator;
            in_fraction = true;
        }
        void comma() {}
        void percent() { text += '%'; }
        void literal(std::string_view t) { text += t; }
    } out{shape, culture, whole, fraction, {}};
    if (minus) out.text += '-';
    walk(section, out);
    return out.text;
}

std::string format_digits(DecimalDigits d, std::string_view pattern, double sign_source) {
    if (pattern.empty()) return detail::general_form(d, 15);
    const auto sections = split_sections(pattern);
    std::string_view section = sections[0];
    bool own_sign = false;  // the chosen section writes no sign of its own
    if (sign_source < 0 && sections.size() >= 2 && !sections[1].empty()) {
        section = sections[1];
        own_sign = true;
    } else if (sign_source == 0 && sections.size() >= 3 && !sections[2].empty()) {
        section = sections[2];
    }
    const SectionShape shape = shape_of(section);
    d.scale += d.is_zero() ? 0 : shape.scale_shift;
    detail::round_to_decimals(d, shape.dec_placeholders);
    const bool minus = d.negative && !d.is_zero() && !own_sign;
    return render(section, shape, d, minus);
}

}  // namespace

std::string format_custom(double value, std::string_view pattern) {
    if (auto t = detail::non_finite_text(value); !t.empty()) return std::string(t);
    return format_digits(detail::digits_of(value, 15), pattern, value);
}

std::string format_custom(float value, std::string_view pattern) {
    if (auto t = detail::non_finite_text(value); !t.empty()) return std::string(t);
    if (pattern.empty()) return format_float_g7(value);
    return format_digits(detail::digits_of(static_cast<double>(value), 7), pattern, value);
}

std::string format_custom(std::int64_t value, std::string_view pattern) {
    if (pattern.empty()) return format_int(value);
    return format_digits(detail::digits_of(value), pattern, static_cast<double>(value));
}

}  // namespace eng::text
