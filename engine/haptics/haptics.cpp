/*
 * Turns haptic requests into `Haptic` records, logs them and passes them to the installed device.
 * The public calls share one `State`, holding the recorder, the device pointer and whether that
 * device was initialised. Requests are recorded with or without a device.
 */
#include "engine/haptics/haptics.h"

#include <algorithm>
#include <cmath>

#include "engine/haptics/recorder.h"
#include "engine/platform/static_registry.h"
#include "engine/time/clock.h"

namespace eng::haptics {
namespace {

struct State {
    Recorder recorder;
    Device* device = nullptr;
    bool device_initialised = false;
};

State& state() {
    static State s;
    // A static initialiser runs once, so the reset is registered a single time however often
    // `state()` is called.
    static const bool reset_registered [[maybe_unused]] = [] {
        static_registry::add([] {
            state().recorder.clear();
            state().device = nullptr;
            state().device_initialised = false;
        });
        return true;
    }();
    return s;
}

// NaN is handled apart because `std::clamp` would hand it back unchanged.
float unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void play(const Haptic& h) {
    State& s = state();
    s.recorder.play(h);
    if (s.device) s.device->play(h);
}

}  // namespace

void play_preset(Preset preset, bool fall_back_to_vibration, bool rumble) {
    Haptic h;
    h.kind = Kind::preset;
    h.preset = preset;
    h.fall_back_to_vibration = fall_back_to_vibration;
    h.rumble = rumble;
    play(h);
}

void play_transient(float intensity, float sharpness, bool rumble) {
    Haptic h;
    h.kind = Kind::transient;
    h.intensity = unit(intensity);
    h.sharpness = unit(sharpness);
    h.rumble = rumble;
    play(h);
}

// A default `Haptic` is already a plain vibration with no preset.
void vibrate() { play(Haptic{}); }

void initialise() {
    State& s = state();
    if (s.device && !s.device_initialised) s.device->initialise();
    // Stays false without a device, so one installed later is still initialised by the next call.
    s.device_initialised = s.device != nullptr;
}

void set_device(Device* d) {
    State& s = state();
    // Setting the same device again keeps its flag; a different one needs `initialise` again. The
    // pointer is borrowed and not deleted here.
    if (s.device != d) s.device_initialised = false;
    s.device = d;
}

Device* device() { return state().device; }

Recorder& recorder() { return state().recorder; }

// ---- Recorder --------------------------------------------------------------------------------

void Recorder::play(const Haptic& haptic) {
    // Once the ring is full this overwrites the oldest entry: request 65 lands in slot 0.
    Entry& e = ring_[next_];
    e.haptic = haptic;
    const bool clock = time::has_running_clock();
    e.frame = clock ? time::frame_count() : 0;
    e.time = clock ? time::running_clock().time_precise() : 0.0;
    next_ = (next_ + 1) % capacity;
    size_ = std::min(size_ + 1, capacity);
    ++total_;
    ++by_kind_[static_cast<std::size_t>(haptic.kind)];
    // Other kinds carry `Preset::none` by default and would inflate its count.
    if (haptic.kind == Kind::preset) ++by_preset_[static_cast<std::size_t>(haptic.preset)];
}

const Recorder::Entry* Recorder::last() const {
    // Adding `capacity` first keeps the unsigned subtraction from wrapping: with `next_` at 0 the
    // latest entry is slot 63.
    return size_ == 0 ? nullptr : &ring_[(next_ + capacity - 1) % capacity];
}

std::vector<Recorder::Entry> Recorder::recent() const {
    std::vector<Entry> out;
    out.reserve(size_);
    // Starts `size_` slots behind `next_`: after 3 requests at slot 0, after 67 at slot 3.
    for (std::size_t i = 0; i < size_; ++i) out.push_back(ring_[(next_ + capacity - size_ + i) % capacity]);
    return out;
}

// Old entries stay in the ring, but a size of 0 hides them from `last` and `recent`.
void Recorder::clear() {
    next_ = size_ = 0;
    total_ = 0;
    by_kind_.fill(0);
    by_preset_.fill(0);
}

}  // namespace eng::haptics
