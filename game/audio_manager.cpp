/*
 * Plays the farm's sounds in answer to static game events. Creation routes the framework's volume
 * to the audio engine, applies the starting volume and subscribes the handlers; destruction takes
 * the same handlers off again. Single clips share mainSource and pass through OneShot, while
 * bleating and footsteps each have a source of their own that is started by one event and stopped
 * by another. An announcement on OnAnySoundPlayed follows the play call, so a sound skipped for
 * lack of a clip or source is not announced.
 */
#include "game/audio_manager.h"

#include "characters/character_visual_by_input.h"
#include "characters/consumer_spawner.h"
#include "economy/coin_spawner.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/platform/prefs.h"
#include "engine/ui/slider.h"
#include "foundation/master_volume.h"
#include "game/button_click_event_sender.h"
#include "game/consumer.h"
#include "game/dog_bark.h"
#include "game/player_area_changer.h"
#include "game/shearing_group.h"
#include "game/woldkeep.h"
#include "upgrades/upgrader_screen.h"

namespace Tarnwick::Woldkeep {

using ForgewellFramework::CharacterVisualByInput;
using ForgewellFramework::ConsumerSpawner;

// The setter is installed first because it is the link by which the framework's volume reaches the
// audio engine. With no stored value the framework's current volume goes straight to the engine,
// and nothing is written to the preferences.
void AudioManager::on_create() {
    ForgewellFramework::InstallMasterVolumeSetter([](float v) { eng::audio::set_master_volume(v); });
    if (eng::prefs::has_key(volumeKey))
        ForgewellFramework::SetMasterVolume(eng::prefs::get_float(volumeKey, 1.0f));
    else
        eng::audio::set_master_volume(ForgewellFramework::MasterVolume());
    // These events are static and outlive the component, so a subscription added here needs its
    // matching removal in on_destroy; otherwise the event would keep a handler bound to a
    // destroyed object.
    PlayerAreaChanger::OnEnterManagementArea.add(this, &AudioManager::Stop_sheepBaah);
    PlayerAreaChanger::OnEnterHerdingArea.add(this, &AudioManager::Start_sheepBaah);
    Woldkeep::OnWoldkeepGetWool.add(this, &AudioManager::WoolGrab);
    Consumer::OnAddedResourceToConsumer.add(this, &AudioManager::WoolClient);
    ConsumerSpawner::OnConsumerSpawned.add(this, &AudioManager::CustomerArrival);
    CharacterVisualByInput::OnPlayerCharacterStartWalking.add(this, &AudioManager::Start_FootstepsSource);
    CharacterVisualByInput::OnPlayerCharacterStopWalking.add(this, &AudioManager::Stop_FootstepsSource);
    CoinSpawner::OnCoinGrabbed.add(this, &AudioManager::Coin);
    DogBark::OnDogBarked.add(this, &AudioManager::Bark);
    ShearingGroup::OnShearerBeganWorking.add(this, &AudioManager::Shearing);
    UpgraderScreen::OnAnyUpgradeBought.add(this, &AudioManager::Upgrade);
    ButtonClickEventSender::OnAnyButtonClicked.add(this, &AudioManager::ButtonClick);
}

// Reads the volume back from the engine, which on_create has already set, so the slider shows the
// level in effect. Setting it without notification keeps this first positioning from being handled
// as a change made by the player.
void AudioManager::on_start() {
    if (volumeSlider) volumeSlider->set_value_without_notify(eng::audio::master_volume());
}

void AudioManager::on_destroy() {
    PlayerAreaChanger::OnEnterManagementArea.remove(this, &AudioManager::Stop_sheepBaah);
    PlayerAreaChanger::OnEnterHerdingArea.remove(this, &AudioManager::Start_sheepBaah);
    Woldkeep::OnWoldkeepGetWool.remove(this, &AudioManager::WoolGrab);
    Consumer::OnAddedResourceToConsumer.remove(this, &AudioManager::WoolClient);
    ConsumerSpawner::OnConsumerSpawned.remove(this, &AudioManager::CustomerArrival);
    CharacterVisualByInput::OnPlayerCharacterStartWalking.remove(this, &AudioManager::Start_FootstepsSource);
    CharacterVisualByInput::OnPlayerCharacterStopWalking.remove(this, &AudioManager::Stop_FootstepsSource);
    CoinSpawner::OnCoinGrabbed.remove(this, &AudioManager::Coin);
    DogBark::OnDogBarked.remove(this, &AudioManager::Bark);
    ShearingGroup::OnShearerBeganWorking.remove(this, &AudioManager::Shearing);
    UpgraderScreen::OnAnyUpgradeBought.remove(this, &AudioManager::Upgrade);
    ButtonClickEventSender::OnAnyButtonClicked.remove(this, &AudioManager::ButtonClick);
}

// Shared path of the single-clip handlers. A missing clip or source ends the call before the
// announcement, so a count of announcements matches the clips handed to the source.
void AudioManager::OneShot(const eng::Ref<eng::audio::AudioClip>& clip, const char* what) {
    if (!clip || !mainSource) return;
    mainSource->play_one_shot(*clip);
    OnAnySoundPlayed.raise(what);
}

// Variant for callers that bring their own clip. Listeners receive the fixed name "oneShot"
// whichever clip was played.
void AudioManager::PlayOneShotEvent(eng::audio::AudioClip* clip) {
    if (clip == nullptr || !mainSource) return;
    mainSource->play_one_shot(*clip);
    OnAnySoundPlayed.raise("oneShot");
}

// The upper bound is exclusive: three clips give 0, 1 or 2. The list must not be empty, which Bark
// checks before it calls.
int AudioManager::BarkIndex() {
    return random_.range_int(0, static_cast<int>(dogBark.size()));
}

// The empty check has to precede BarkIndex, as no index is valid in an empty list. If the chosen
// entry holds no clip, OneShot stays silent.
void AudioManager::Bark() {
    if (dogBark.empty()) return;
    OneShot(dogBark[static_cast<std::size_t>(BarkIndex())], "dogBark");
}

// Unlike the footsteps there is no test for a source already playing, so a repeated call plays and
// announces again.
void AudioManager::Start_sheepBaah() {
    if (!sheepBaahSource) return;
    sheepBaahSource->play();
    OnAnySoundPlayed.raise("sheepBaah");
}

void AudioManager::Stop_sheepBaah() {
    if (sheepBaahSource) sheepBaahSource->stop();
}

// The is_playing test makes repeated starts harmless to the loop: footsteps already sounding are
// neither restarted nor announced a second time.
void AudioManager::Start_FootstepsSource() {
    if (!dogFootstepsSource || dogFootstepsSource->is_playing()) return;
    dogFootstepsSource->play();
    OnAnySoundPlayed.raise("footsteps");
}

void AudioManager::Stop_FootstepsSource() {
    if (dogFootstepsSource) dogFootstepsSource->stop();
}

void AudioManager::SetMasterVolume(float volume) {
    ForgewellFramework::SetMasterVolume(volume);
    // Stores what the engine reports after the change, not the raw argument, so the next start
    // restores the level that was really in effect. This is why the framework call comes first.
    eng::prefs::set_float(volumeKey, eng::audio::master_volume());
    eng::prefs::flush();
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::AudioManager;
// Each string ties a data name to a member. The spelling "costumerArrival" is part of that name,
// and also of the announcement made in the header, so the places have to change together.
WK_COMPONENT(AudioManager, "Tarnwick.Woldkeep.AudioManager") {
    f.field("mainSource", &AudioManager::mainSource);
    f.field("ambienceSource", &AudioManager::ambienceSource);
    f.field("sheepBaahSource", &AudioManager::sheepBaahSource);
    f.field("dogFootstepsSource", &AudioManager::dogFootstepsSource);
    f.field("woolGrab", &AudioManager::woolGrab);
    f.field("woolClient", &AudioManager::woolClient);
    f.field("costumerArrival", &AudioManager::costumerArrival);
    f.field("coin", &AudioManager::coin);
    f.field("dogBark", &AudioManager::dogBark);
    f.field("shearing", &AudioManager::shearing);
    f.field("buttonClick", &AudioManager::buttonClick);
    f.field("upgrade", &AudioManager::upgrade);
    f.field("volumeSlider", &AudioManager::volumeSlider);
}
WK_EXPOSE(AudioManager, Start_sheepBaah);
WK_EXPOSE(AudioManager, Stop_sheepBaah);
WK_EXPOSE(AudioManager, Start_FootstepsSource);
WK_EXPOSE(AudioManager, Stop_FootstepsSource);
WK_EXPOSE(AudioManager, SetMasterVolume);
