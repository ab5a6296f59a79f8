// Composite formatting: "{0} of {1}".
#include <charconv>

#include "engine/platform/number_format.h"

namespace eng::text {
namespace {

// The position reported is a byte offset into the pattern; for a faulty item it is that of its
// opening brace.
[[noreturn]] void bad(std::string_view pattern, std::size_t at, std::string_view problem) {
    throw FormatError("composite pattern \"" + std::string(pattern) + "\", at " + std::to_string(at) + ": " +
                      std::string(problem));
}

// A letter followed by digits only, like "F2" or "D": a standard specifier we do not offer.
bool is_standard_specifier(std::string_view spec) {
    if (spec.empty() || !((spec[0] >= 'A' && spec[0] <= 'Z') || (spec[0] >= 'a' && spec[0] <= 'z'))) return false;
    for (char c : spec.substr(1)) {
        if (c < '0' || c > '9') return false;
    }
    // A letter with at most two digits counts, so "F2" and "D10" are refused here, while "F100"
    // goes on to the custom formatter.
    return spec.size() <= 3;
}

// Code points of UTF-8 text, for alignment.
std::size_t characters(std::string_view text) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte "é" adds
    // one.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// Picks the formatter by the type the argument holds. Numbers use their default form when the
// specifier is empty; text is copied as it is and ignores the specifier.
std::string render(const FormatArg& arg, std::string_view spec) {
    struct Visit {
        std::string_view spec;
        std::string operator()(std::int64_t v) const { return spec.empty() ? format_int(v) : format_custom(v, spec); }
        std::string operator()(float v) const { return spec.empty() ? format_float_g7(v) : format_custom(v, spec); }
        std::string operator()(double v) const { return spec.empty() ? format_double(v) : format_custom(v, spec); }
        std::string operator()(std::string_view v) const { return std::string(v); }
    };
    return std::visit(Visit{spec}, arg.value);
}

}  // namespace

std::string format_composite(std::string_view pattern, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            bad(pattern, i, "'}' without '{' (write \"}}\" for a brace)");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // The first closing brace ends the item, so a specifier cannot contain one.
        const std::size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) bad(pattern, i, "'{' without '}'");
        std::string_view item = pattern.substr(i + 1, close - i - 1);
        std::string_view spec;
        // The specifier is cut off before the width is looked for, so a comma inside it, as in
        // "{0:#,0}", is not taken for the start of a width.
        if (auto colon = item.find(':'); colon != std::string_view::npos) {
            spec = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int width = 0;
        if (auto comma = item.find(','); comma != std::string_view::npos) {
            std::string_view w = item.substr(comma + 1);
            // The whole text must be a number: from_chars takes a minus sign but no plus sign or
            // leading space, so "{0, 5}" is refused.
            auto res = std::from_chars(w.data(), w.data() + w.size(), width);
            if (w.empty() || res.ec != std::errc{} || res.ptr != w.data() + w.size()) bad(pattern, i, "bad width");
            item = item.substr(0, comma);
        }
        // The type is unsigned, so from_chars rejects "{-1}" and only the upper bound is left to
        // check.
        std::size_t index = 0;
        auto res = std::from_chars(item.data(), item.data() + item.size(), index);
        if (item.empty() || res.ec != std::errc{} || res.ptr != item.data() + item.size()) {
            bad(pattern, i, "an item needs an argument index, like {0}");
        }
        if (index >= args.size()) {
            bad(pattern, i, "index " + std::to_string(index) + " but " + std::to_string(args.size()) + " argument(s)");
        }
        // This comes before the argument's type is known, so "{0:F2}" throws for a text argument
        // too.
        if (is_standard_specifier(spec)) bad(pattern, i, "standard specifier \"" + std::string(spec) + "\" is not supported; use a custom pattern such as 0.00");
        std::string text = render(args.begin()[index], spec);
        // A positive width pads on the left and a negative one on the right: "abc" becomes "  abc"
        // with {0,5} and "abc  " with {0,-5}. Text longer than the width is never cut.
        const std::size_t pad = static_cast<std::size_t>(width < 0 ? -width : width);
        const std::size_t shown = characters(text);
        if (shown < pad && width > 0) out.append(pad - shown, ' ');
        out += text;
        if (shown < pad && width < 0) out.append(pad - shown, ' ');
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return out;
}

}  // namespace eng::text
