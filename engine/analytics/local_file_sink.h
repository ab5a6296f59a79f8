#pragma once
/// The scene's way to record analytics locally: while enabled, a `JsonLinesFile` in the persistent
/// data folder receives every event, and (with `startSession`) the analytics session runs.
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace eng::analytics {

class JsonLinesFile;

class LocalFileSink : public Component {
public:
    /// File name in the persistent data folder.
    std::string file_name = "analytics.jsonl";
    /// Start the analytics session on enable (initialising it) and end it on disable.
    bool start_session = true;

    ~LocalFileSink() override;
    void on_enable() override;
    void on_disable() override;

    /// The file being written while enabled, or null.
    const JsonLinesFile* file() const { return file_.get(); }

private:
    std::unique_ptr<JsonLinesFile> file_;
    bool started_ = false;
};

}  // namespace eng::analytics
