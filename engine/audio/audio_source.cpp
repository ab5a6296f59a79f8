/*
 * Plays one tracked sound per source and judges from the clock, not from the back end, whether it
 * still runs. play stores the id, loop flag and end time that stop and is_playing read.
 */
#include "engine/audio/audio_source.h"

#include "engine/core/world.h"
#include "engine/data/fields.h"

namespace eng::audio {
namespace {

double now() {
    World* w = World::current_or_null();
    return w ? w->clock().real_time_precise() : 0.0;
}

}  // namespace

void AudioSource::play() {
    // Must precede the new start, which overwrites the old id.
    stop();
    const AudioClip* c = clip.get();
    if (!c) return;
    playing_ = audio::play(*c, volume, loop);
    playing_loop_ = loop;
    ends_at_ = now() + c->duration;
}

void AudioSource::stop() {
    if (!playing_) return;
    // A clip of 2 s started at 10 has ended by 13, so no stop is sent or recorded then.
    if (playing_loop_ || now() < ends_at_) audio::stop(playing_);
    playing_ = {};
}

bool AudioSource::is_playing() const {
    if (!playing_) return false;
    return playing_loop_ || now() < ends_at_;
}

void AudioSource::play_one_shot(const AudioClip& one_shot, float volume_scale) {
    audio::play_one_shot(one_shot, volume * volume_scale);
}

void AudioSource::on_enable() {
    if (play_on_create) play();
}

}  // namespace eng::audio

WK_COMPONENT(eng::audio::AudioSource, "Engine.Audio.AudioSource") {
    f.field("clip", &eng::audio::AudioSource::clip);
    f.field("volume", &eng::audio::AudioSource::volume);
    f.field("loop", &eng::audio::AudioSource::loop);
    f.field("playOnCreate", &eng::audio::AudioSource::play_on_create);
}
