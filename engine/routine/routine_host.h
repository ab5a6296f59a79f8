#pragma once
/// What hosts routines (a component). The scheduler keeps the number of live routines on the host,
/// so stopping the routines of a host that has none costs nothing.
#include <cstdint>

namespace eng {

class RoutineHost {
protected:
    RoutineHost() = default;
    ~RoutineHost() = default;

private:
    friend class RoutineScheduler;
    std::uint32_t routine_count_ = 0;
};

}  // namespace eng
