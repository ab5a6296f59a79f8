#pragma once
/// Parsing JSON text with one kind of failure. The JSON library reports syntax errors and numbers
/// beyond a double's range (`1e999`) as different exceptions; `parse_json` turns both into
/// `JsonTextError`, which carries the JSON path of the value being read ("$.fields.speed",
/// "$.Pairs[3].Value") and, for syntax errors, the byte offset.
///
/// Include only from .cpp files: it brings in the JSON library.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class JsonTextError : public std::runtime_error {
public:
    JsonTextError(std::string problem, std::string path, std::optional<std::size_t> offset)
        : std::runtime_error(path + ": " + problem), problem_(std::move(problem)), path_(std::move(path)),
          offset_(offset) {}
    /// "number out of range: 1e999", or the parser's syntax message.
    const std::string& problem() const { return problem_; }
    /// "$" followed by members and indices down to the value being read.
    const std::string& path() const { return path_; }
    /// Byte offset of a syntax error.
    std::optional<std::size_t> offset() const { return offset_; }

private:
    std::string problem_;
    std::string path_;
    std::optional<std::size_t> offset_;
};

namespace detail {

/// Follows the parser's events to know the path of the value being read.
class JsonPathTracker {
public:
    template <class Json>
    bool operator()(int, typename Json::parse_event_t event, Json& parsed) {
        using E = typename Json::parse_event_t;
        switch (event) {
            case E::object_start: levels_.push_back({false, 0, {}}); break;
            case E::array_start: levels_.push_back({true, 0, {}}); break;
            case E::key:
                if (!levels_.empty() && parsed.is_string()) levels_.back().key = parsed.template get<std::string>();
                break;
            case E::object_end:
            case E::array_end:
                if (!levels_.empty()) levels_.pop_back();
                value_done();
                break;
            case E::value: value_done(); break;
        }
        return true;
    }

    std::string path() const {
        std::string out = "$";
        for (const Level& l : levels_) {
            if (l.array) out += "[" + std::to_string(l.count) + "]";
            else if (!l.key.empty()) out += "." + l.key;
        }
        return out;
    }

private:
    struct Level {
        bool array;
        std::size_t count;
        std::string key;
    };
    void value_done() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().count;
    }
    std::vector<Level> levels_;
};

/// The literal the lexer stopped on, for a number that overflowed ("1e999").
inline std::string literal_in(const std::string& message) {
    const auto open = message.find('\'');
    const auto close = open == std::string::npos ? std::string::npos : message.find('\'', open + 1);
    if (close == std::string::npos) return {};
    return message.substr(open + 1, close - open - 1);
}

}  // namespace detail

/// Parses `text` as JSON. Throws `JsonTextError` on a syntax error or a number out of range.
template <class Json = nlohmann::json>
Json parse_json(std::string_view text) {
    detail::JsonPathTracker tracker;
    typename Json::parser_callback_t callback = [&tracker](int depth, typename Json::parse_event_t event,
                                                           Json& parsed) {
        return tracker.template operator()<Json>(depth, event, parsed);
    };
    try {
        return Json::parse(text.begin(), text.end(), callback);
    } catch (const typename Json::parse_error& e) {
        throw JsonTextError(e.what(), tracker.path(), e.byte > 0 ? e.byte - 1 : 0);
    } catch (const typename Json::out_of_range& e) {
        const std::string literal = detail::literal_in(e.what());
        throw JsonTextError("number out of range" + (literal.empty() ? std::string() : ": " + literal),
                            tracker.path(), std::nullopt);
    } catch (const typename Json::exception& e) {
        throw JsonTextError(e.what(), tracker.path(), std::nullopt);
    }
}

}  // namespace eng
