#pragma once
/// A once-only analytics flag whose storage is made ahead (`KPIManager::PrepareFlag`): setting it
/// the first time allocates nothing (play-time milestones are first reached in the middle of play).
#include <map>
#include <string>

namespace Tarnwick::KPI {

struct PreparedFlag {
    std::string key;    ///< the stored key: the manager's `uniqueLogPrefix` and the flag's name
    std::string spare;  ///< a copy of `key` for the save store to take over
    std::map<std::string, int>::node_type node;  ///< the per-run entry, ready to go in
    bool persistent = false;
};

}  // namespace Tarnwick::KPI
