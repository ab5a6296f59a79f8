/*
 * Turns a live run into record lines and plays such lines back into a world. While recording,
 * injected input is stamped with the frame number and pump flag the caller set last, so both must
 * be set before the input arrives. While replaying, the loop takes one frame's lines, applies
 * window input and the frame time, steps the world, and then compares hashes. Driver input waits
 * in a component on the driver object, which applies it from its frame hook. Both directions find
 * the game minute's state through the same hash function, so a match means the hashed state
 * agrees.
 */
#include "app/replay/replay_run.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

#include "app/replay/state_hash.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/devices.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/input/screen.h"
#include "engine/platform/prefs.h"
#include "engine/time/headless_driver.h"
#include "engine/ui/debug_console_model.h"
#include "engine/ui/pointer_feed.h"
#include "engine/ui/ui_tree.h"
#include "persistence/json_binary_save_system.h"

namespace app::replay {
namespace {

namespace fs = std::filesystem;
using eng::input::Injection;
using eng::input::InjectionKind;

// Game time is a sum of frame times: 5400 frames of 1/30 s may add up to a hair below 180 s.
int minute_of(const eng::World& world) {
    // The tolerance is in minutes: a clock at 179.99999999 s gives 2.9999999998, and adding 1e-9
    // lifts it to just over 3, so the minute counts as begun.
    return static_cast<int>(std::floor(world.clock().time_precise() / 60.0 + 1e-9));
}

/// Gives a frame's input back from the driver's place in the frame (its frame hook), through
/// pointer feeds of its own standing for the recorded ones.
class ReplayFeeder : public eng::Component {
  public:
    // Filled by play() before a step and emptied by on_frame(), in recorded order.
    std::vector<Injection> pending;
    void on_frame() override {
        for (const Injection& in : pending)
            Apply(in, feeds_, eng::World::current());
        pending.clear();
    }
    // Static, with the feeds passed in, so that play() can apply window input through a map of its
    // own without a driver object.
    static void Apply(const Injection& in, std::map<int, std::unique_ptr<eng::ui::PointerFeed>>& feeds,
                      eng::World& world) {
        // Creates the feed on the first input that names its number and reuses it afterwards, so a
        // down, its moves and its up go through the same object even when they lie frames apart.
        auto feed = [&]() -> eng::ui::PointerFeed& {
            auto& f = feeds[in.feed];
            if (!f) f = std::make_unique<eng::ui::PointerFeed>();
            return *f;
        };
        using eng::input::Key;
        using eng::input::MouseButton;
        switch (in.kind) {
            case InjectionKind::pointer_down:
                feed().down(in.pointer, in.at);
                break;
            case InjectionKind::pointer_move:
                feed().move(in.pointer, in.at);
                break;
            case InjectionKind::pointer_up:
                feed().up(in.pointer, in.at);
                break;
            case InjectionKind::pointers_cancelled:
                feed().cancel_all();
                break;
            case InjectionKind::pointer_scroll:
                feed().scroll(in.pointer, in.at, in.delta);
                break;
            case InjectionKind::key_press:
                eng::input::keyboard().press(static_cast<Key>(in.code));
                break;
            case InjectionKind::key_release:
                eng::input::keyboard().release(static_cast<Key>(in.code));
                break;
            case InjectionKind::keys_released:
                eng::input::keyboard().release_all();
                break;
            case InjectionKind::mouse_move:
                eng::input::mouse().move_to(in.at);
                break;
            case InjectionKind::mouse_press:
                eng::input::mouse().press(static_cast<MouseButton>(in.code));
                break;
            case InjectionKind::mouse_release:
                eng::input::mouse().release(static_cast<MouseButton>(in.code));
                break;
            case InjectionKind::screen_size:
                eng::input::screen().set_size(static_cast<int>(in.at.x), static_cast<int>(in.at.y));
                break;
            case InjectionKind::mouse_mirror:
                eng::input::set_mouse_drives_primary_touch(in.code != 0);
                break;
            case InjectionKind::application_pause:
                // A window's pause: the world heard it and stepped no frame until the resume.
                world.set_application_paused(in.code != 0);
                break;
            case InjectionKind::console_command: {
                eng::ui::debug::ConsoleModel& console = eng::ui::debug::console();
                // The code is an index into the console's current command list, so both ends are
                // checked before it is used.
                if (in.code >= 0 && static_cast<std::size_t>(in.code) < console.commands().size()) {
                    // A copy, so the name does not point into the command list while the command
                    // runs.
                    const std::string name = console.commands()[static_cast<std::size_t>(in.code)].name;
                    console.run(name);
                }
                break;  // a command the farm no longer offers: the hashes tell where that leads
            }
        }
    }

  private:
    std::map<int, std::unique_ptr<eng::ui::PointerFeed>> feeds_;
};

// Returns none when the path is no regular file, including when the check itself fails. An empty
// file gives an empty string instead, so a record can tell the two apart.
std::optional<std::string> read_file(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// The writer is built before the listener is installed: if opening the file throws, this object
// never becomes the listener.
RunRecording::RunRecording(const std::string& path, const RecordHeader& header) : writer_(path, header) {
    eng::input::set_injection_listener(this);
}

RunRecording::~RunRecording() {
    // Injections must stop coming here before the writer is destroyed.
    eng::input::set_injection_listener(nullptr);
}

void RunRecording::on_injection(const Injection& injection) {
    RecordLine line;
    line.kind = RecordLine::Kind::input;
    line.frame = frame_;
    line.pump = pumping_;
    line.injection = injection;
    writer_.write(line);
}

void RunRecording::step_time(double dt) {
    RecordLine line;
    line.kind = RecordLine::Kind::frame_time;
    line.frame = frame_;
    line.dt = dt;
    writer_.write(line);
}

void RunRecording::end_frame(const eng::World& world, const Tarnwick::SaveSystem::Save* store) {
    const int minute = minute_of(world);
    // minute_ starts at 0, so minute 0 gets no hash and the first one comes at 60 s. A frame that
    // jumps from minute 1 to minute 3 writes one line, for minute 3.
    if (minute <= minute_) return;
    minute_ = minute;
    RecordLine line;
    line.kind = RecordLine::Kind::hash;
    // Taken from the world's clock, the same count play() numbers its frames by, so the hash is
    // compared after the same step.
    line.frame = world.clock().frame_count();
    line.minute = minute;
    line.hash = HashText(StateHash(world, store));
    writer_.write(line);
}

void RunRecording::finish(std::uint64_t frames) {
    RecordLine line;
    line.kind = RecordLine::Kind::end;
    line.frame = frames;
    writer_.write(line);
}

void ReadDataFolder(const std::string& folder, RecordHeader& header) {
    header.save = read_file(fs::path(folder) / Tarnwick::SaveSystem::JsonBinarySaveSystem::FileName);
    header.prefs = read_file(fs::path(folder) / eng::prefs::file_name);
}

void WriteDataFolder(const std::string& folder, const RecordHeader& header) {
    fs::create_directories(folder);
    // A file the record does not have is not created, so the replay also starts without it.
    if (header.save)
        std::ofstream(fs::path(folder) / Tarnwick::SaveSystem::JsonBinarySaveSystem::FileName,
                      std::ios::binary)
            << *header.save;
    if (header.prefs)
        std::ofstream(fs::path(folder) / eng::prefs::file_name, std::ios::binary) << *header.prefs;
}

int RunReplay::play(eng::World& world, eng::SceneObject* driver, const Tarnwick::SaveSystem::Save* store) {
    const RecordHeader& h = reader_.header();
    // A header without a usable size leaves the screen as it is.
    if (h.screen.x > 0 && h.screen.y > 0) eng::input::screen().set_size(h.screen.x, h.screen.y);
    eng::input::set_mouse_drives_primary_touch(h.mouse_mirror);
    ReplayFeeder* feeder = driver ? &driver->add_component<ReplayFeeder>() : nullptr;
    std::map<int, std::unique_ptr<eng::ui::PointerFeed>> outside;  // feeds of input given before a frame
    // The 1/30 s is a starting value for records without a fixed frame time; their "dt" lines
    // replace it before the step they belong to.
    eng::HeadlessDriver step(world, h.frame_time > 0 ? h.frame_time : 1.0 / 30.0);
    // Begins with the frame after those the clock has already counted.
    for (std::uint64_t frame = world.clock().frame_count() + 1;; ++frame) {
        // The end line names the last frame to play: with 36000, frame 36000 is stepped and 36001
        // leaves the loop. The reader knows the end only once it has read that line.
        if (reader_.end() && frame > *reader_.end()) break;
        const std::vector<RecordLine> lines = reader_.take_frame(frame);
        if (lines.empty() && reader_.done() && !reader_.end()) break;  // a record cut short
        // Hash lines describe the state after the frame, so they are set aside until the step is
        // done. The pointers stay valid because lines is not changed in this pass.
        std::vector<const RecordLine*> hashes;
        for (const RecordLine& line : lines) {
            switch (line.kind) {
                case RecordLine::Kind::input:
                    // Window input takes effect here, before the step. Driver input is queued for
                    // the feeder's hook, or applied here too when there is no driver.
                    if (line.pump || !feeder)
                        ReplayFeeder::Apply(line.injection, outside, world);
                    else
                        feeder->pending.push_back(line.injection);
                    break;
                case RecordLine::Kind::frame_time:
                    step.set_frame_time(line.dt);
                    break;
                case RecordLine::Kind::hash:
                    hashes.push_back(&line);
                    break;
                case RecordLine::Kind::end:
                    break;
            }
        }
        step.step(1);
        for (const RecordLine* line : hashes) {
            const std::string now = HashText(StateHash(world, store));
            if (now != line->hash) {
                std::cerr << "woldkeep: --replay " << reader_.path() << ": game minute " << line->minute
                          << " (frame " << frame << ") differs from the record: state hash " << now
                          << ", recorded " << line->hash << "\n";
                return exit_replay_differs;
            }
            // Reached after a match, so a differing minute is not counted.
            ++checked_;
        }
        // A window lays its UI out as it draws each frame, moving what its layouts place; the
        // replay does the same, so the next frame starts from the state the window's did.
        if (h.frame_time == 0) eng::ui::update_drawn_layouts(world);
    }
    return 0;
}

}  // namespace app::replay
