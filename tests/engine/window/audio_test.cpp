/*
 * Exercises the audio device through SDL's driver choice, so that the tests need no sound
 * hardware. One test plays clips on the dummy driver, one asks for a driver that does not exist
 * and expects silent calls, and one checks which misuse throws. The driver variable is set before
 * the Audio object is built and restored after it is destroyed, which the order of the
 * declarations ensures.
 */
#include "engine/window/audio.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/window/error.h"

namespace {

using eng::window::Audio;

/// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the string
    // literals used here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string, because the text getenv points to may change with the setenv
            // below.
            old_ = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            // A variable that was not set before is removed again, not left empty.
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Audio, DummyDriverOpensAndPlaysSilently) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Audio audio;
    ASSERT_TRUE(audio.is_open());
    const auto pop = audio.add_clip("pop", eng::window::tones::pop());
    const auto hum = audio.add_clip("hum", eng::window::tones::hum());
    EXPECT_NEAR(audio.clip_seconds(pop), 0.08, 1e-3);

    audio.play_one_shot(pop, 0.5f);
    eng::window::LoopHandle loop = audio.play_loop(hum, 0.3f);
    EXPECT_TRUE(audio.is_playing(loop));
    // Only a lower bound, since the short one-shot may already have ended; the loop alone keeps
    // the count at 1.
    EXPECT_GE(audio.playing_count(), 1);

    // Volumes above 1 are clamped to 1.
    audio.set_master_volume(2.0f);
    EXPECT_EQ(audio.master_volume(), 1.0f);
    audio.set_master_volume(0.25f);
    EXPECT_EQ(audio.master_volume(), 0.25f);

    // The one-shot ends by itself while the loop keeps going.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls because the clip ends in real time; the deadline keeps a stuck clip from hanging the
    // test, and the count below then fails.
    while (audio.playing_count() > 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(audio.playing_count(), 1);
    EXPECT_TRUE(audio.is_playing(loop));

    audio.stop_loop(loop);
    EXPECT_FALSE(audio.is_playing(loop));
    EXPECT_EQ(audio.playing_count(), 0);
    audio.stop_loop(loop);  // stale: nothing happens
}

TEST(Audio, WithoutADeviceEveryCallIsAQuietNoOp) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    // Starts capturing before the device is opened, so that a line logged by the constructor
    // counts too.
    eng::log::Capture capture;
    Audio audio;
    EXPECT_FALSE(audio.is_open());
    const auto clip = audio.add_clip("pop", eng::window::tones::pop());
    audio.play_one_shot(clip);
    auto loop = audio.play_loop(clip);
    EXPECT_FALSE(audio.is_playing(loop));
    audio.stop_loop(loop);
    audio.stop_all();
    audio.set_master_volume(0.5f);
    EXPECT_EQ(audio.playing_count(), 0);
    // One line for the whole series of calls; the assertion also guards the index used next.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, eng::log::Level::info);
    EXPECT_TRUE(capture.contains("sound is off"));
}

TEST(Audio, BadClipsAndUnknownClipsAreRefusedByName) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Audio audio;
    try {
        audio.add_clip("broken", {.seconds = -1.0f});
        ADD_FAILURE() << "a negative duration was accepted";
    } catch (const eng::window::Error& error) {
        EXPECT_NE(std::string(error.what()).find("'broken'"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("duration"), std::string::npos) << error.what();
    }
    EXPECT_THROW(audio.play_one_shot(eng::window::ClipId{42}), eng::window::Error);
    EXPECT_THROW(audio.play_loop(eng::window::ClipId{}), eng::window::Error);
    // A second Audio is refused while the first one is alive.
    EXPECT_THROW(Audio second, eng::window::Error);
}

}  // namespace
