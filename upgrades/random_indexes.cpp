/*
 * Keeps a shuffled order of list positions as text in the preference store and looks up single
 * entries in it. The object itself holds only the key and the expected length, so a lookup with an
 * unchanged length reads and parses the stored text again. A changed length, a missing key or text
 * that is not a permutation leads to a fresh draw, which overwrites what the key held.
 */
#include "upgrades/random_indexes.h"

#include <charconv>

#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "engine/platform/random.h"

namespace Tarnwick::Upgrades::Utils {
namespace {

// Checks length, range and duplicates. With n = 3, the order 2, 0, 1 passes, while 2, 0 is too
// short, 3, 0, 1 is out of range and 2, 2, 1 repeats an entry.
bool IsPermutation(const std::vector<int>& order, int n) {
    if (static_cast<int>(order.size()) != n) return false;
    std::vector<bool> seen(order.size(), false);
    for (int v : order) {
        if (v < 0 || v >= n || seen[static_cast<std::size_t>(v)]) return false;
        seen[static_cast<std::size_t>(v)] = true;
    }
    return true;
}

}  // namespace

std::vector<int> RandomIndexes::DrawPermutation(int n) {
    std::vector<int> remaining;
    std::vector<int> result;
    if (n <= 0) return result;
    remaining.reserve(static_cast<std::size_t>(n));
    result.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) remaining.push_back(i);
    // Each pick is erased from the pool, so no entry can come twice. For n = 4, picks at 2, 0, 1,
    // 0 give 2, 0, 3, 1.
    for (int i = 0; i < n; ++i) {
        const int at = eng::random::range_int(0, static_cast<int>(remaining.size()));
        result.push_back(remaining[static_cast<std::size_t>(at)]);
        remaining.erase(remaining.begin() + at);
    }
    return result;
}

std::string RandomIndexes::ToText(const std::vector<int>& order) {
    std::string text;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0) text += SplitCharacter;
        text += std::to_string(order[i]);
    }
    return text;
}

std::vector<int> RandomIndexes::Parse(const std::string& text) {
    std::vector<int> order;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(SplitCharacter, start);
        const std::string_view piece(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        int value = 0;
        const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The whole piece must be consumed, so "2x" gives 0 and not 2.
        order.push_back(ec == std::errc() && ptr == piece.data() + piece.size() ? value : 0);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return order;
}

std::vector<int> RandomIndexes::GenerateNewOrder() {
    std::vector<int> order = DrawPermutation(amount);
    eng::prefs::set_string(saveKey, ToText(order));
    return order;
}

void RandomIndexes::SetCount(int value) {
    if (value == amount) return;
    amount = value;
    GenerateNewOrder();
}

// The length is kept, so the next GetIndex with the same count finds no key and draws again.
void RandomIndexes::Clear() { eng::prefs::delete_key(saveKey); }

int RandomIndexes::GetIndex(int index, int count) {
    std::vector<int> order;
    // Tested before the store is read, because an order drawn for another length is of no use
    // here.
    if (count != amount) {
        amount = count;
        order = GenerateNewOrder();
    } else if (eng::prefs::has_key(saveKey)) {
        order = Parse(eng::prefs::get_string(saveKey));
        // A stored order that does not fit the list (edited, or written for another length) is
        // replaced rather than read out of range.
        if (!IsPermutation(order, amount)) {
            eng::log::warning("[RandomIndexes] Stored order \"" + eng::prefs::get_string(saveKey) + "\" under \"" +
                              saveKey + "\" is not an order of " + std::to_string(amount) +
                              " entries; drawing a new one.");
            order = GenerateNewOrder();
        }
    } else {
        order = GenerateNewOrder();
    }
    // Also covers the empty order that a count of 0 or less produces.
    if (index < 0 || index >= static_cast<int>(order.size())) return 0;
    return order[static_cast<std::size_t>(index)];
}

}  // namespace Tarnwick::Upgrades::Utils
