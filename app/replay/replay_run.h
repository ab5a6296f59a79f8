#pragma once
// Recording a run's input and state (`--record FILE`) and playing a record back (`--replay FILE`),
// a frame at a time. A recording run writes each injected input with its frame (a window
// session also the real frame time of each frame it stepped) and, after every frame that starts a
// new game minute, the state hash (state_hash.h). A replay
// starts the same scene from the save and preferences the record carries, in a data folder of its
// own, feeds each input back at its frame (input of a driver, such as the bot, from the same place
// in the frame the driver gave it) and compares every minute's hash: the first that differs stops
// it with a message naming the minute, the frame and both hashes.
#include <cstdint>
#include <memory>
#include <string>

#include "app/replay/input_record.h"

namespace eng {
class World;
class SceneObject;
}  // namespace eng
namespace Tarnwick::SaveSystem {
class Save;
}

namespace app::replay {

/// Exit code of a replay whose state left the record's.
inline constexpr int exit_replay_differs = 6;

/// Writes the record of the run being played. Install it before the first frame.
class RunRecording : public eng::input::InjectionListener {
  public:
    /// Throws std::runtime_error naming the file when it cannot be written.
    RunRecording(const std::string& path, const RecordHeader& header);
    ~RunRecording() override;
    /// Call before each frame is stepped; `pump` marks input given before the frame.
    void begin_frame(std::uint64_t frame) { frame_ = frame; }
    /// Writes the frame time the frame is stepped with (a window session's frames each have their own).
    void step_time(double dt);
    /// Call after each frame: writes the hash of a minute that just began.
    void end_frame(const eng::World& world, const Tarnwick::SaveSystem::Save* store);
    void finish(std::uint64_t frames);
    void on_injection(const eng::input::Injection& injection) override;
    /// Input given outside a frame (a window's events before the frame is stepped).
    void set_pumping(bool pumping) { pumping_ = pumping; }

  private:
    RecordWriter writer_;
    std::uint64_t frame_ = 0;
    bool pumping_ = false;
    int minute_ = 0;
};

/// The files of a data folder as a record carries them.
void ReadDataFolder(const std::string& folder, RecordHeader& header);
/// Writes a record's files into `folder` (which holds no others).
void WriteDataFolder(const std::string& folder, const RecordHeader& header);

/// Plays a record back into `world`, whose scene has been built from the record's content and
/// scene, with `driver` (the "Autoplay" object, or null when the record has none).
class RunReplay {
  public:
    explicit RunReplay(RecordReader& reader) : reader_(reader) {}
    /// Steps every frame of the record. Returns 0, or exit_replay_differs after printing the first
    /// minute whose hash differs.
    int play(eng::World& world, eng::SceneObject* driver, const Tarnwick::SaveSystem::Save* store);
    int minutes_checked() const { return checked_; }

  private:
    RecordReader& reader_;
    int checked_ = 0;
};

}  // namespace app::replay
