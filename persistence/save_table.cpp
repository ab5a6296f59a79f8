/*
 * Keeps the entries in a vector and finds them through an index of hashed slots with linear
 * probing. Lookups, writes and removals go through `Probe`, which needs a non-empty index, so
 * callers check `slots_` first. Whenever positions shift or the index gets too full, `Reindex`
 * rebuilds it from the entries.
 */
#include "persistence/save_table.h"

#include <functional>
#include <utility>

namespace Tarnwick::SaveSystem {
namespace {

std::size_t HashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }

/// The smallest power of two that keeps `count` entries at most half full (at least 16).
std::size_t SlotsFor(std::size_t count) {
    // 8 entries fit 16 slots; 9 need 18, so the size doubles to 32.
    std::size_t n = 16;
    while (n < count * 2) n *= 2;
    return n;
}

}  // namespace

std::size_t SaveTable::Probe(std::string_view key) const {
    const std::size_t mask = slots_.size() - 1;
    // The mask replaces a modulo because the size is a power of two. The loop ends because at
    // least half the slots are empty.
    for (std::size_t i = HashOf(key) & mask;; i = (i + 1) & mask) {
        const std::uint32_t at = slots_[i];
        // The empty test comes first, since `kEmpty` is no valid position in `pairs_`.
        if (at == kEmpty || pairs_[at].first == key) return i;
    }
}

const std::string* SaveTable::Find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const std::uint32_t at = slots_[Probe(key)];
    return at == kEmpty ? nullptr : &pairs_[at].second;
}

template <class Key>
void SaveTable::SetEntry(Key&& key, std::string_view value) {
    if (!slots_.empty()) {
        const std::size_t slot = Probe(key);
        if (slots_[slot] != kEmpty) {
            pairs_[slots_[slot]].second.assign(value);
            return;
        }
        // With 16 slots the eighth entry still fits (8 * 2 = 16); the ninth falls through to the
        // rebuild.
        if ((pairs_.size() + 1) * 2 <= slots_.size()) {
            slots_[slot] = static_cast<std::uint32_t>(pairs_.size());
            pairs_.emplace_back(std::string(std::forward<Key>(key)), std::string(value));
            return;
        }
    }
    pairs_.emplace_back(std::string(std::forward<Key>(key)), std::string(value));
    Reindex(nullptr);
}

void SaveTable::Set(std::string_view key, std::string_view value) { SetEntry(key, value); }
void SaveTable::SetTakingKey(std::string&& key, std::string_view value) { SetEntry(std::move(key), value); }

bool SaveTable::Remove(std::string_view key) {
    if (slots_.empty()) return false;
    const std::uint32_t at = slots_[Probe(key)];
    if (at == kEmpty) return false;
    pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(at));
    // Emptying just the one slot would also cut the probe chains that run through it.
    Reindex(nullptr);  // positions after the removed entry have moved
    return true;
}

void SaveTable::Clear() {
    pairs_.clear();
    slots_.clear();
}

bool SaveTable::Reindex(std::string* repeated) {
    slots_.assign(SlotsFor(pairs_.size()), kEmpty);
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        const std::size_t slot = Probe(pairs_[i].first);
        if (slots_[slot] != kEmpty) {
            if (repeated) *repeated = pairs_[i].first;
            return false;
        }
        slots_[slot] = static_cast<std::uint32_t>(i);
    }
    // Room for as many entries as the index takes before it grows: a new entry until then moves
    // no other.
    pairs_.reserve(slots_.size() / 2);
    return true;
}

bool SaveTable::Assign(eng::nrbf::string_pairs pairs, std::string* repeated) {
    // Built apart, so a repeated key leaves the current entries and index untouched.
    SaveTable next;
    next.pairs_ = std::move(pairs);
    if (!next.Reindex(repeated)) return false;
    *this = std::move(next);
    return true;
}

}  // namespace Tarnwick::SaveSystem
