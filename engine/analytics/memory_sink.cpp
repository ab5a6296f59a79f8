/*
 * Appends a copy of each record to a list that is then searched linearly by name.
 */
#include "engine/analytics/memory_sink.h"

#include <algorithm>

namespace eng::analytics {

// The first match wins; the pointer leads into params and dies with them.
const Value* MemorySink::Stored::param(std::string_view name) const {
    for (const Param& p : params)
        if (p.name == name) return &p.value;
    return nullptr;
}

void MemorySink::send(const Record& record) {
    events_.push_back({record.time, std::string(record.name), {record.params.begin(), record.params.end()}});
}

std::size_t MemorySink::count(std::string_view name) const {
    return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(), [&](const Stored& e) { return e.name == name; }));
}

}  // namespace eng::analytics
