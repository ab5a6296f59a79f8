#pragma once
/// A tap on a sheep makes it hop and bleat. Listens to the 3D touch input: a touch that ends within
/// `maxTapTime` on a point of the sheep layer picks the sheep there.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "engine/physics/layer_table.h"
#include "engine/routine/routine.h"

namespace eng::audio {
class AudioClip;
class AudioSource;
}  // namespace eng::audio

namespace Tarnwick::Woldkeep {

class Sheep;

class SheepTap : public eng::Component {
  public:
    /// A sheep was tapped (before its hop starts).
    inline static eng::StaticEvent<Sheep*> OnSheepTapped;

    float maxTapTime = 0.25f;
    /// How far from the touched point a sheep's collider may be.
    float pickRadius = 0.4f;
    eng::physics::LayerMask sheepLayer = eng::physics::all_layers;
    float hopHeight = 0.4f;
    float hopDuration = 0.35f;
    eng::Ref<eng::audio::AudioSource> source;
    eng::Ref<eng::audio::AudioClip> bleat;

    void on_create() override;
    void on_destroy() override;

  private:
    void TouchEnded();
    eng::Routine Hop(eng::Ref<Sheep> sheep);
    std::vector<eng::Ref<Sheep>> hopping_;
};

}  // namespace Tarnwick::Woldkeep
