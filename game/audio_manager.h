#pragma once
/// The farm's sounds: one-shots for the game's events on `mainSource`, bleating while the player
/// is in the herding area and footsteps while his character walks. The master volume is kept in
/// the preference store ("Woldkeep.MasterVolume") and applied on creation. Every sound requested is
/// announced (`OnAnySoundPlayed`, with the clip field's name), so runs can count them.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "engine/platform/random.h"

namespace eng::ui {
class Slider;
}
namespace eng::audio {
class AudioClip;
class AudioSource;
}  // namespace eng::audio

namespace Tarnwick::Woldkeep {

class AudioManager : public eng::Component {
  public:
    static constexpr const char* volumeKey = "Woldkeep.MasterVolume";
    /// A sound was started: the name of the clip field ("woolGrab", ..., "sheepBaah", "footsteps").
    inline static eng::StaticEvent<const char*> OnAnySoundPlayed;

    eng::Ref<eng::audio::AudioSource> mainSource;
    eng::Ref<eng::audio::AudioSource> ambienceSource;
    eng::Ref<eng::audio::AudioSource> sheepBaahSource;
    eng::Ref<eng::audio::AudioSource> dogFootstepsSource;
    eng::Ref<eng::audio::AudioClip> woolGrab;
    eng::Ref<eng::audio::AudioClip> woolClient;
    eng::Ref<eng::audio::AudioClip> costumerArrival;
    eng::Ref<eng::audio::AudioClip> coin;
    std::vector<eng::Ref<eng::audio::AudioClip>> dogBark;
    eng::Ref<eng::audio::AudioClip> shearing;
    eng::Ref<eng::audio::AudioClip> buttonClick;
    eng::Ref<eng::audio::AudioClip> upgrade;
    /// The settings slider that shows the master volume (set to the stored volume on the first frame).
    eng::Ref<eng::ui::Slider> volumeSlider;

    void PlayOneShotEvent(eng::audio::AudioClip* clip);
    void Start_sheepBaah();
    void Stop_sheepBaah();
    void Start_FootstepsSource();
    void Stop_FootstepsSource();
    /// Sets and stores the master volume (0..1).
    void SetMasterVolume(float volume);
    /// The index of the bark clip to play: uniform in [0, number of clips).
    int BarkIndex();

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

  private:
    void OneShot(const eng::Ref<eng::audio::AudioClip>& clip, const char* what);
    void WoolGrab() { OneShot(woolGrab, "woolGrab"); }
    void WoolClient() { OneShot(woolClient, "woolClient"); }
    void CustomerArrival(eng::SceneObject*) { OneShot(costumerArrival, "costumerArrival"); }
    void Coin() { OneShot(coin, "coin"); }
    void Bark();
    void Shearing() { OneShot(shearing, "shearing"); }
    void ButtonClick() { OneShot(buttonClick, "buttonClick"); }
    void Upgrade() { OneShot(upgrade, "upgrade"); }
    eng::Random random_{11, 43};
};

}  // namespace Tarnwick::Woldkeep
