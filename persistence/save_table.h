#pragma once
/// The save store's table: text keys to text values, enumerated in insertion order (a rewritten
/// key keeps its place; a deleted key leaves the order of the others unchanged).
///
/// The entries live in one vector in enumeration order (the form the file is written from); an
/// open-addressing index of positions into it finds keys, so a lookup neither allocates nor copies
/// a key, and loading a file allocates no more than the texts themselves.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/string_pairs.h"

namespace Tarnwick::SaveSystem {

class SaveTable {
public:
    /// The value under `key`, or null.
    const std::string* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    /// Stores `value` under `key`, replacing an earlier value.
    void Set(std::string_view key, std::string_view value);
    /// The same, taking over `key` for a new entry (no allocation while the table has room).
    void SetTakingKey(std::string&& key, std::string_view value);
    /// Removes `key`; false when it was not there.
    bool Remove(std::string_view key);
    void Clear();
    std::size_t Count() const { return pairs_.size(); }
    /// The entries in enumeration order.
    const eng::nrbf::string_pairs& Pairs() const { return pairs_; }
    /// Replaces the table by `pairs` in their order. False (table left unchanged) when a key repeats;
    /// `repeated` then receives it.
    bool Assign(eng::nrbf::string_pairs pairs, std::string* repeated = nullptr);

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    /// The slot holding `key`, or the empty slot where it would go.
    std::size_t Probe(std::string_view key) const;
    /// Rebuilds the index for the current entries; false when a key repeats (index then undefined).
    bool Reindex(std::string* repeated);
    template <class Key>
    void SetEntry(Key&& key, std::string_view value);

    eng::nrbf::string_pairs pairs_;
    /// Positions into `pairs_`; a power-of-two size kept at most half full.
    std::vector<std::uint32_t> slots_;
};

}  // namespace Tarnwick::SaveSystem
