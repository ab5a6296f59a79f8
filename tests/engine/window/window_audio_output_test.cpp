/*
 * Plays one clip through an audio source, looped and as a one-shot, and watches the device's
 * playing count and the output's clip count to see what got through. The output must be installed
 * as the global one before the first play.
 */
#include "engine/window/window_audio_output.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/testing/harness.h"

namespace {

using eng::audio::AudioClip;

TEST(WindowAudioOutput, SourcesPlayAndStopLoopsOnTheDeviceWithClipsMadeOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // as the test runner sets it
    eng::testing::Harness h;
    eng::window::Audio audio;
    ASSERT_TRUE(audio.is_open());
    eng::window::WindowAudioOutput output(audio);
    eng::audio::set_output(&output);
    eng::audio::set_master_volume(0.4f);
    EXPECT_FLOAT_EQ(audio.master_volume(), 0.4f);

    AudioClip hum;
    hum.set_name("hum");
    hum.frequency = 110;
    hum.duration = 1;
    auto& source = h.world().create_object("Source").add_component<eng::audio::AudioSource>();
    source.clip = &hum;
    source.loop = true;
    source.play();
    EXPECT_EQ(audio.playing_count(), 1);
    source.play_one_shot(hum);
    EXPECT_EQ(audio.playing_count(), 2);
    source.stop();
    EXPECT_EQ(audio.playing_count(), 1) << "the one-shot plays on";
    // The looped play and the one-shot share one made clip, so a second play of the same clip adds
    // nothing here.
    EXPECT_EQ(output.clip_count(), 1u);

    AudioClip broken;
    broken.set_name("broken");
    broken.vibrato_depth = 3;
    source.play_one_shot(broken);
    EXPECT_EQ(output.clip_count(), 1u) << "refused before the device";
    // The global output points at a local, so it is cleared before output and audio go out of
    // scope.
    eng::audio::set_output(nullptr);

    const eng::window::ToneSpec tone = eng::window::to_tone(hum);
    EXPECT_EQ(tone.start_hz, 110.0f);
    EXPECT_EQ(tone.end_hz, 110.0f) << "no end frequency: a steady pitch";
    EXPECT_EQ(eng::window::tone_problem(tone), "");
}

}  // namespace
