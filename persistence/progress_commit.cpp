#include "persistence/progress_commit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/number_format.h"
#include "engine/platform/prefs.h"
#include "engine/platform/static_registry.h"
#include "persistence/save_table.h"

namespace Tarnwick::SaveSystem::ProgressCommit {
namespace {

struct State {
    bool attached = false;
    /// The number of the last commit written (or found on loading).
    int commit = 0;
    /// The preference keys whose copies the save file carries.
    std::vector<std::string> tracked;
    /// The last stamp's number, given to the preference store once the save file holds it.
    int stamped = 0;
    /// A tracked preference changed since the last flush.
    bool changed = false;
};

State& state() {
    static State s = [] {
        eng::static_registry::add([] { state() = State{}; });
        return State{};
    }();
    return s;
}

void Track(std::string_view key) {
    std::vector<std::string>& tracked = state().tracked;
    if (std::find(tracked.begin(), tracked.end(), key) == tracked.end()) tracked.emplace_back(key);
}

int StoredInt(const SaveTable& table, std::string_view key) {
    const std::string* text = table.Find(key);
    if (text == nullptr) return 0;
    return eng::text::parse_int(*text).value_or(0);
}

}  // namespace

void SetPreferenceInt(std::string_view key, int value) {
    State& s = state();
    if (!eng::prefs::has_key(key) || eng::prefs::get_int(key, 0) != value) s.changed = true;
    eng::prefs::set_int(key, value);
    Track(key);
    if (!s.attached) FlushPreferences();
}

bool Attached() { return state().attached; }

bool PreferencesChanged() { return state().changed; }

void FlushPreferences() {
    state().changed = false;
    eng::prefs::flush();
}

void Attach(SaveTable* table) {
    State& s = state();
    s.attached = true;
    if (table == nullptr) return;
    const int saved = StoredInt(*table, CommitKey);
    const int preferred = eng::prefs::get_int(CommitKey, 0);
    s.commit = std::max(saved, preferred);
    // Every copy the save carries is stamped afresh with each commit, not only those this run
    // has changed: a stale copy under a newer commit number would win over the preference store
    // after a kill between the two writes.
    for (const auto& [key, value] : table->Pairs())
        if (key.size() > CopyPrefix.size() && key.compare(0, CopyPrefix.size(), CopyPrefix) == 0)
            Track(std::string_view(key).substr(CopyPrefix.size()));
    if (saved <= preferred) return;
    // The save was written and the preference store was not: the save's copies are the truth.
    int restored = 0;
    for (const auto& [key, value] : table->Pairs()) {
        if (key.size() <= CopyPrefix.size() || key.compare(0, CopyPrefix.size(), CopyPrefix) != 0) continue;
        const std::optional<int> number = eng::text::parse_int(value);
        if (!number) continue;
        const std::string_view preference = std::string_view(key).substr(CopyPrefix.size());
        eng::prefs::set_int(preference, *number);
        Track(preference);
        ++restored;
    }
    eng::prefs::set_int(CommitKey, saved);
    eng::prefs::flush();
    eng::log::warning("[SaveSystem] The preferences were older than the save (commit " + std::to_string(preferred) +
                      " against " + std::to_string(saved) + "); " + std::to_string(restored) +
                      " balances and levels were taken from the save.");
}

void Detach() { state().attached = false; }

void Stamp(SaveTable& table) {
    State& s = state();
    s.stamped = 0;
    if (s.tracked.empty()) return;
    thread_local std::string copyKey;  // kept: stamping every save allocates nothing
    for (const std::string& key : s.tracked)
        if (eng::prefs::has_key(key)) {
            copyKey.assign(CopyPrefix).append(key);
            table.Set(copyKey, eng::text::format_int(eng::prefs::get_int(key, 0)));
        }
    s.stamped = s.commit + 1;
    table.Set(CommitKey, eng::text::format_int(s.stamped));
}

void Written() {
    State& s = state();
    if (s.stamped > 0) {
        s.commit = std::max(s.commit, s.stamped);
        eng::prefs::set_int(CommitKey, s.commit);
    }
    FlushPreferences();
}

}  // namespace Tarnwick::SaveSystem::ProgressCommit
