#pragma once
/// Coins and the progress bought with them reach disk in the same step.
///
/// Balances and global upgrade levels live in the preference store ("prefs.json"); remaining pad
/// prices, tile states and per-owner levels in the save file ("SaveGame.json"). Two files cannot
/// be replaced in one step, so the save file carries the commit: while a save store is attached,
/// the preferences that go with the progress (written through `SetPreferenceInt`) are not flushed
/// as they change but at the end of the frame; when the save's table changed too in that frame (a
/// payment lowered a pad's price, a tile was built), the save file is written first. Every write of
/// the save file carries copies of those preferences ("Prefs/" + key) and a commit number
/// ("Tarnwick.SaveSystem.Commit", also given to the preference store when it is flushed next). On loading, a save file whose commit
/// number is later than the preference store's (the process died between the two writes) puts its
/// copies back into the preference store. Either way coins and progress come back as one pair.
#include <string_view>

namespace Tarnwick::SaveSystem {

class SaveTable;

namespace ProgressCommit {

/// The key of the commit number, in the save table and in the preference store.
inline constexpr std::string_view CommitKey = "Tarnwick.SaveSystem.Commit";
/// The prefix of the save table's copies of preference entries.
inline constexpr std::string_view CopyPrefix = "Prefs/";

/// Stores an int in the preference store that goes with the save's progress (a currency balance,
/// a global upgrade level): flushed at once without an attached store, else at the end of the frame.
void SetPreferenceInt(std::string_view key, int value);

/// Whether a save store is attached (then preferences are flushed at the end of each frame).
bool Attached();
/// A preference written through `SetPreferenceInt` changed since the last flush.
bool PreferencesChanged();
/// The end of a frame without a save write: flushes the preference store.
void FlushPreferences();
/// A save store starts committing. With a table (the save file's store, just loaded): a later
/// commit in the table than in the preference store puts the table's copies back into it, and
/// commit numbers go on from the later of the two. Without one (the store is the preference store
/// itself), flushes are only deferred to the end of the frame.
void Attach(SaveTable* table);
/// The store stops committing; later preference writes are flushed at once again.
void Detach();
/// Before the save file is written: the copies of the tracked preferences and the next commit
/// number go into the table (nothing when no such preference was ever written).
void Stamp(SaveTable& table);
/// After the save file was written: the preference store takes its commit number and is flushed.
void Written();

}  // namespace ProgressCommit
}  // namespace Tarnwick::SaveSystem
