/*
 * Converts between the pair table and indented JSON through an ordered JSON tree. Writing builds
 * the tree and dumps it; reading parses the text, then checks the shape of each level before going
 * deeper, from the root to Pairs to the members of each pair. The first mismatch ends the reading
 * with an error result, and the pairs read so far are dropped.
 */
#include "engine/nrbf/readable_json.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/platform/json_text.h"

namespace eng::nrbf {
namespace {

using eng::JsonTextError;
using eng::parse_json;

using json = nlohmann::ordered_json;

/// "an object", "a string", "null"... for messages.
std::string_view describe(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return "a string";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::binary:
            return "binary data";
        case json::value_t::discarded:
            return "discarded";
        default:
            return "a number";
    }
}

// Syntax errors pass a byte offset. Shape errors are found in the parsed tree, so they leave it
// empty and name the place in the message.
decode_result refuse(std::string message, std::optional<std::size_t> offset = std::nullopt) {
    decode_result r;
    r.error = decode_error{std::move(message), offset};
    return r;
}

}  // namespace

std::string to_readable_json(const string_pairs& pairs) {
    // Made an array explicitly, so that an empty table gives [] and not null.
    json list = json::array();
    // A braced list of pairs that each start with a string becomes a JSON object; the ordered type
    // keeps Key ahead of Value.
    for (const auto& [key, value] : pairs)
        list.push_back(json{{"Key", key}, {"Value", value}});
    const json root{{"Pairs", std::move(list)}};
    // Without the replace handler, dump throws on invalid UTF-8. The false keeps non-ASCII
    // characters as they are instead of escaping them.
    return root.dump(4, ' ', false, json::error_handler_t::replace);
}

decode_result from_readable_json(std::string_view text) {
    json root;
    try {
        root = parse_json<json>(text);
    } catch (const JsonTextError& e) {
        return refuse(fmt::format("the readable save is not valid JSON: {}: {}", e.path(), e.problem()), e.offset());
    }
    if (!root.is_object())
        return refuse(fmt::format("the readable save's root is {}, expected an object", describe(root)));
    decode_result out;
    const auto pairs = root.find("Pairs");
    // This is a success with the flag still false, which tells it from an empty array, where the
    // flag is set.
    if (pairs == root.end() || pairs->is_null()) return out;
    if (!pairs->is_array()) return refuse(fmt::format("Pairs is {}, expected an array", describe(*pairs)));
    out.has_pairs_array = true;
    out.pairs.reserve(pairs->size());
    for (std::size_t i = 0; i < pairs->size(); ++i) {
        const json& pair = (*pairs)[i];
        if (!pair.is_object())
            return refuse(fmt::format("Pairs[{}] is {}, expected an object", i, describe(pair)));
        const auto key = pair.find("Key");
        if (key == pair.end()) return refuse(fmt::format("Pairs[{}] has no Key", i));
        if (!key->is_string())
            return refuse(fmt::format("Pairs[{}].Key is {}, expected a string", i, describe(*key)));
        const auto value = pair.find("Value");
        if (value == pair.end()) return refuse(fmt::format("Pairs[{}] has no Value", i));
        if (!value->is_string() && !value->is_null())
            return refuse(fmt::format("Pairs[{}].Value is {}, expected a string", i, describe(*value)));
        string_pair& p = out.pairs.emplace_back();
        // The parser accepts only valid UTF-8, so the text is taken as it is.
        p.first = key->get<std::string>();
        // A null leaves the text as emplace_back made it, empty.
        if (value->is_string()) p.second = value->get<std::string>();
    }
    return out;
}

}  // namespace eng::nrbf
