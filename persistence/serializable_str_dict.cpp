/*
 * Converts a save table to and from the list of key/value pairs that a save file holds. A missing
 * list is kept apart from an empty one when a table is built, and both ToDict overloads go through
 * TableOf, which rejects repeated keys.
 */
#include "persistence/serializable_str_dict.h"

#include <stdexcept>

namespace Tarnwick::Utils {

SerializableStrDict::SerializableStrDict(const SaveSystem::SaveTable& table) : Pairs(std::in_place) {
    Pairs->reserve(table.Count());
    for (const auto& [key, value] : table.Pairs()) Pairs->emplace_back(key, value);
}

SerializableStrDict::SerializableStrDict(eng::nrbf::decode_result decoded) {
    // Without a pairs array `Pairs` stays nullopt, so ToDict later gives no table instead of an
    // empty one.
    if (!decoded.has_pairs_array) return;
    Pairs.emplace();
    Pairs->reserve(decoded.pairs.size());
    for (auto& [key, value] : decoded.pairs) Pairs->emplace_back(std::move(key), std::move(value));
}

namespace {
SaveSystem::SaveTable TableOf(eng::nrbf::string_pairs pairs) {
    SaveSystem::SaveTable table;
    std::string repeated;
    if (!table.Assign(std::move(pairs), &repeated))
        throw std::invalid_argument("the key \"" + repeated + "\" appears more than once");
    return table;
}
}  // namespace

std::optional<SaveSystem::SaveTable> SerializableStrDict::ToDict() const& {
    if (!Pairs) return std::nullopt;
    return TableOf(ToStringPairs());
}

std::optional<SaveSystem::SaveTable> SerializableStrDict::ToDict() && {
    if (!Pairs) return std::nullopt;
    eng::nrbf::string_pairs pairs;
    pairs.reserve(Pairs->size());
    for (StrKeyValuePair& p : *Pairs) pairs.emplace_back(std::move(p.Key), std::move(p.Value));
    // Comes before TableOf, which can throw: even after a repeated key this object is left without
    // a list, not with moved-from strings.
    Pairs.reset();
    return TableOf(std::move(pairs));
}

eng::nrbf::string_pairs SerializableStrDict::ToStringPairs() const {
    eng::nrbf::string_pairs out;
    if (!Pairs) return out;
    out.reserve(Pairs->size());
    for (const StrKeyValuePair& p : *Pairs) out.emplace_back(p.Key, p.Value);
    return out;
}

}  // namespace Tarnwick::Utils
