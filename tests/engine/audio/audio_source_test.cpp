/*
 * Checks when an AudioSource counts as playing and what it asks of the audio output. Sources are
 * observed in two ways: through the counters in eng::audio::record(), and through Speaker, a fake
 * output that logs its calls. The fixture loads two clips from JSON before each test, and source()
 * creates an object that plays one of them. The output and the master volume are set through free
 * functions and not per source, so a test that installs an output must also remove it.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"

namespace {

using eng::audio::AudioClip;
using eng::audio::AudioSource;
using eng::audio::PlaybackId;

/// A back end that remembers what it was asked, standing in for the sound card.
class Speaker : public eng::audio::AudioOutput {
public:
    std::vector<std::string> log;
    // Starts outside the 0 to 1 range, so a volume that was really delivered can be told apart.
    float master = -1;
    // Writes the volume as a whole percentage, which keeps the log comparable as plain text.
    void play_one_shot(const AudioClip& clip, float volume) override {
        log.push_back("once " + clip.name() + " " + std::to_string(int(volume * 100)));
    }
    PlaybackId play(const AudioClip& clip, float, bool loop) override {
        log.push_back((loop ? "loop " : "play ") + clip.name());
        // The first id is 101; finding it again in a "stop" line proves that the source passes
        // back the id it was given.
        return {++serial};
    }
    void stop(PlaybackId id) override { log.push_back("stop " + std::to_string(id.value)); }
    void set_master_volume(float v) override { master = v; }
    std::uint64_t serial = 100;
};

const char* kClips = R"({"id": "bleat", "type": "Engine.Audio.AudioClip", "name": "Bleat",
  "fields": {"waveform": "square", "frequency": 400, "endFrequency": 300, "duration": 0.5}})";
const char* kHum = R"({"id": "hum", "type": "Engine.Audio.AudioClip", "name": "Hum", "fields": {"duration": 1}})";

struct Audio : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    void SetUp() override { db.load_texts({{"bleat.json", kClips}, {"hum.json", kHum}}); }
    // The id must already be loaded, since the result is dereferenced unchecked.
    AudioClip& clip(const char* id) { return *db.get<AudioClip>(id); }
    AudioSource& source(const char* clip_id, bool loop = false) {
        auto& s = h.world().create_object("Source").add_component<AudioSource>();
        s.clip = &clip(clip_id);
        s.loop = loop;
        return s;
    }
};

TEST_F(Audio, APlayLastsItsClipInRealTimeAndAStopEndsIt) {
    AudioSource& s = source("bleat");
    EXPECT_EQ(clip("bleat").waveform, eng::audio::Waveform::square);
    s.play();
    EXPECT_TRUE(s.is_playing());
    // 0.4 s of the 0.5 s clip are over here. The 0.2 s below pass with game time frozen and still
    // carry it past its end.
    h.run_seconds(0.4);
    EXPECT_TRUE(s.is_playing());
    h.world().clock().set_time_scale(0);  // the sound plays on in a paused game
    h.run_seconds(0.2);
    EXPECT_FALSE(s.is_playing());
    s.stop();
    EXPECT_EQ(eng::audio::record().stops, 0) << "nothing left to stop";

    AudioSource& looping = source("hum", true);
    looping.play();
    h.run_seconds(3);
    EXPECT_TRUE(looping.is_playing());
    looping.play();  // a restart stops the running sound first
    looping.stop();
    EXPECT_FALSE(looping.is_playing());
    const auto& r = eng::audio::record();
    // One play of the bleat and two of the hum make 3; the restart and the final stop make 2.
    EXPECT_EQ(r.plays, 3);
    EXPECT_EQ(r.stops, 2);
    EXPECT_EQ(r.last_clip, "Hum");
}

TEST_F(Audio, RequestsReachTheInstalledOutputWithTheMasterVolume) {
    Speaker speaker;
    eng::audio::set_master_volume(0.5f);
    // Installing an output hands it the master volume set earlier.
    eng::audio::set_output(&speaker);
    EXPECT_FLOAT_EQ(speaker.master, 0.5f);
    AudioSource& s = source("hum", true);
    s.volume = 0.8f;
    // The source's 0.8 times the call's 0.5 is logged as 40. The master's 0.5 is not mixed in, or
    // it would read 20; the output receives it separately.
    s.play_one_shot(clip("bleat"), 0.5f);
    s.play();
    s.scene_object().set_active(false);  // disabling stops the source's sound
    eng::audio::set_master_volume(7);
    EXPECT_FLOAT_EQ(eng::audio::master_volume(), 1);
    EXPECT_FLOAT_EQ(speaker.master, 1);
    eng::audio::set_master_volume(-1);
    EXPECT_FLOAT_EQ(eng::audio::master_volume(), 0);
    // The speaker is a local, so it has to be uninstalled before it goes out of scope.
    eng::audio::set_output(nullptr);
    EXPECT_EQ(speaker.log, (std::vector<std::string>{"once Bleat 40", "loop Hum", "stop 101"}));
    EXPECT_EQ(eng::audio::record().one_shots, 1);
}

TEST_F(Audio, PlayOnCreateStartsWithTheSourceAndAgainWhenReEnabled) {
    auto& o = h.world().create_object_deferred("Ambience", nullptr, true);
    auto& s = o.add_component<AudioSource>();
    s.clip = &clip("hum");
    s.loop = true;
    s.play_on_create = true;
    // The object comes to life at this commit, so the clip and play_on_create must be set before
    // it.
    h.world().commit({&o});
    EXPECT_TRUE(s.is_playing());
    s.set_enabled(false);
    EXPECT_FALSE(s.is_playing());
    s.set_enabled(true);
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(eng::audio::record().plays, 2);
}

TEST_F(Audio, UnplayableClipsAreReportedAtLoadAndRefusedSilently) {
    db.load_texts({{"bad.json", R"({"id": "bad", "type": "Engine.Audio.AudioClip", "name": "Bad",
                                    "fields": {"duration": 0, "volume": 2}})"}});
    EXPECT_TRUE(h.log().contains("clip 'bad' (Bad): duration must be in (0, 60] seconds", eng::log::Level::error));
    AudioSource& s = source("bad");
    s.play();
    s.play();
    s.play_one_shot(clip("bad"));
    EXPECT_FALSE(s.is_playing());
    // Both plays and the one-shot count as refused, but repeated refusals log no further error.
    EXPECT_EQ(eng::audio::record().refused, 3);
    EXPECT_EQ(eng::audio::record().plays, 0);
    EXPECT_EQ(h.log().count(eng::log::Level::error), 2u) << "one at load, one at the first refused play";

    clip("bad").duration = 0.2f;
    clip("bad").volume = 1;
    // problem() judges the current field values, so correcting them makes the clip playable
    // without a reload.
    EXPECT_EQ(clip("bad").problem(), "");
    clip("bad").vibrato_depth = 1;
    EXPECT_NE(clip("bad").problem().find("vibratoDepth"), std::string::npos);
}

}  // namespace
