#pragma once
/// A sink that keeps every call in memory, for tests.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/analytics.h"

namespace eng::analytics {

class MemorySink final : public Sink {
public:
    struct Stored {
        double time = 0;
        std::string name;
        std::vector<Param> params;
        /// The parameter called `name`, or null.
        const Value* param(std::string_view name) const;
    };

    void initialise() override { ++initialised_; }
    void start(double) override { ++starts_; }
    void end(double) override { ++ends_; }
    void send(const Record& record) override;

    const std::vector<Stored>& events() const { return events_; }
    /// Events called `name`.
    std::size_t count(std::string_view name) const;
    int initialise_count() const { return initialised_; }
    int start_count() const { return starts_; }
    int end_count() const { return ends_; }
    void clear() {
        events_.clear();
        initialised_ = starts_ = ends_ = 0;
    }

private:
    std::vector<Stored> events_;
    int initialised_ = 0, starts_ = 0, ends_ = 0;
};

}  // namespace eng::analytics
