#pragma once
/// A sink that appends one JSON object per line to a file:
///
///   {"t":12.5,"event":"level_start","params":{"level":3,"mode":"story"}}
///
/// Sessions are lines too ("session_start", "session_end"). A kill of the process never leaves a
/// half line: each line goes to the file in one unbuffered append, and a line never crosses a 4 KiB
/// boundary of the file (blanks before it fill the rest of the page), because an append the kernel
/// cuts short ends on such a boundary; the blanks a cut append leaves are completed by the next line.
/// A torn tail from anything else (a power cut, another writer) is cut off when the file is opened,
/// with a warning. A line longer than 4 KiB is refused with an error naming the event.
#include <cstddef>
#include <string>

#include "engine/analytics/analytics.h"

namespace eng::analytics {

class JsonLinesFile final : public Sink {
public:
    static constexpr std::size_t page = 4096;

    /// Appends to `path`; the file and its folder are made on the first write.
    explicit JsonLinesFile(std::string path);
    ~JsonLinesFile() override;
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    const std::string& path() const { return path_; }
    /// Opens the file now (it opens on first use otherwise); false when it cannot be written, which
    /// is logged once.
    bool open();

    void initialise() override { open(); }
    void start(double time) override;
    void end(double time) override;
    void send(const Record& record) override;

private:
    void append(const std::string& line);
    void repair_tail();
    void fail(const std::string& what);

    std::string path_;
    std::string out_;
    std::string line_;  // the line being written, kept between records
    int fd_ = -1;
    bool failed_ = false;
};

}  // namespace eng::analytics
