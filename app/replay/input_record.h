#pragma once
// The file `--record` writes and `--replay` reads: JSON Lines, one object per line.
//
//   {"record": "woldkeep", "version": 1, "seed": 1, "scene": "Farm", "content": "/abs/content",
//    "date": 20240307, "frame_time": 0.0333…, "driver": true, "screen": [1080, 1920],
//    "mouse_mirror": true, "save": "<base64 or null>", "prefs": "<base64 or null>"}
//   {"f": 12, "pump": true, "in": "pointer_down", "feed": 0, "id": 7001, "x": 270, "y": 480}
//   {"f": 12, "dt": 0.0351}
//   {"f": 1800, "minute": 1, "hash": "0123456789abcdef"}
//   {"end": 36000}
//
//   {"f": 40, "pump": true, "in": "pointer_scroll", "feed": 1, "id": -1, "x": 270, "y": 480, "dy": 1}
//   {"f": 41, "pump": true, "in": "console_command", "code": 2}
//
// The header says how the run started: seed, scene, content folder, the date it played on, the
// frame time of a headless run (0 for a window session, whose frames each have a "dt" line with
// the real time the window stepped that frame by; a paused window steps none), whether
// the app's "Autoplay" object existed, the input screen size and mouse mirroring, and the save
// file and preference store the data folder held. Input lines ("in") carry the frame they belong
// to: "pump" input came in before that frame was stepped (a window's events), other input while it
// ran (the bot's fingers, from its frame hook). Every game minute has a hash line (state_hash.h),
// and a finished run ends with its frame count.
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/input/injection_journal.h"

namespace app::replay {

/// What a record says about the run's start.
struct RecordHeader {
    std::uint64_t seed = 1;
    std::string scene;
    std::string content;
    std::int64_t date = 0;
    /// Seconds per frame of a headless run; 0 when every frame has its own "dt" line.
    double frame_time = 0;
    /// The app's "Autoplay" object existed (the bot, the run recorder): the replay makes it too.
    bool driver = false;
    glm::ivec2 screen{0};
    bool mouse_mirror = true;
    /// The data folder's files at the start; none when there was no such file.
    std::optional<std::string> save, prefs;
};

/// One line after the header.
struct RecordLine {
    enum class Kind { input, frame_time, hash, end } kind = Kind::input;
    std::uint64_t frame = 0;
    bool pump = false;                // input: before the frame was stepped
    eng::input::Injection injection;  // input
    double dt = 0;                    // frame_time
    int minute = 0;                   // hash
    std::string hash;                 // hash
};

/// Writes a record line by line (each line is flushed, so a session cut short keeps its lines).
class RecordWriter {
  public:
    /// Opens `path` and writes the header. Throws std::runtime_error naming the file.
    RecordWriter(const std::string& path, const RecordHeader& header);
    void write(const RecordLine& line);
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::ofstream out_;
};

/// Reads a record, a frame at a time.
class RecordReader {
  public:
    /// Opens `path` and reads the header. Throws std::runtime_error naming the file, the line and
    /// the problem.
    explicit RecordReader(const std::string& path);
    const RecordHeader& header() const { return header_; }
    /// The lines of `frame`, in file order (empty when the record has none for it). Frames are
    /// asked in increasing order; lines of skipped frames are dropped. Throws like the constructor.
    std::vector<RecordLine> take_frame(std::uint64_t frame);
    /// The frame count of the end line, once read; none for a record cut short.
    std::optional<std::uint64_t> end() const { return end_; }
    /// The last frame any line names (the length of a record cut short).
    std::uint64_t last_frame() const { return last_frame_; }
    /// True when every line has been read.
    bool done() const { return !pending_ && in_.eof(); }
    const std::string& path() const { return path_; }

  private:
    std::optional<RecordLine> next_line();
    RecordLine read_line(const nlohmann::json& j);
    std::string path_;
    std::ifstream in_;
    std::size_t line_number_ = 1;
    RecordHeader header_;
    std::optional<RecordLine> pending_;
    std::optional<std::uint64_t> end_;
    std::uint64_t last_frame_ = 0;
};

}  // namespace app::replay
