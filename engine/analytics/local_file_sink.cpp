/*
 * Ties a JSON-lines sink to the time the component is enabled: enabling registers it before
 * starting a session, and disabling ends that session before unregistering and freeing it.
 */
#include "engine/analytics/local_file_sink.h"

#include "engine/analytics/json_lines_file.h"
#include "engine/data/fields.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace eng::analytics {

LocalFileSink::~LocalFileSink() {
    if (file_) remove_sink(*file_);
}

void LocalFileSink::on_enable() {
    try {
        file_ = std::make_unique<JsonLinesFile>(files::join(persistent_data_path(), file_name));
    } catch (const files::FileError& e) {
        log::error(std::string("[Analytics] no data folder for ") + file_name + ": " + e.what());
        return;
    }
    add_sink(*file_);
    // A session that is already running is left alone; started_ stays false, so on_disable will
    // not end it.
    if (start_session && !in_session()) {
        start();
        started_ = true;
    }
}

void LocalFileSink::on_disable() {
    if (started_) end();
    started_ = false;
    // Unregister first, because the reset below destroys the sink.
    if (file_) remove_sink(*file_);
    file_.reset();
}

}  // namespace eng::analytics

WK_COMPONENT(eng::analytics::LocalFileSink, "Engine.Analytics.LocalFileSink") {
    f.field("fileName", &eng::analytics::LocalFileSink::file_name);
    f.field("startSession", &eng::analytics::LocalFileSink::start_session);
}
