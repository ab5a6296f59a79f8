#pragma once
/// Small components that show the farm's state where the player looks:
/// - `HolderCountText`: a holder's count (optionally "count/capacity") on a world label;
/// - `HolderFillBar`: a holder's count of one kind over its capacity as an image's fill;
/// - `PaymentRing`: over the pad being paid, the remaining price and a ring filling as coins land;
/// - `LevelUpEffect`: particles, a sound and a punch of the herder for every purchase.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace eng::audio {
class AudioClip;
class AudioSource;
}  // namespace eng::audio
namespace eng::fx {
class ParticleSystem;
}
namespace eng::ui {
class Image;
class TextLabel;
class WorldLabel;
}  // namespace eng::ui
namespace Tarnwick::Bank {
class Currency;
}
namespace Tarnwick::ForgewellFramework {
class Buyable;
class ResourceHolder;
class Tile;
}  // namespace Tarnwick::ForgewellFramework

namespace Tarnwick::Woldkeep {

class HolderCountText : public eng::Component {
  public:
    eng::Ref<ForgewellFramework::ResourceHolder> holder;
    eng::Ref<eng::ui::WorldLabel> label;
    /// Show "count/capacity" rather than the count alone.
    bool showCapacity = true;
    /// Words after the number ("wool").
    std::string suffix;
    /// Hide the label while the holder is empty.
    bool hideWhenEmpty = true;
    void on_late_frame() override;

  private:
    int shownCount_ = -1;
    int shownCapacity_ = -1;
};

class HolderFillBar : public eng::Component {
  public:
    eng::Ref<ForgewellFramework::ResourceHolder> holder;
    eng::Ref<Bank::Currency> resource;
    eng::Ref<eng::ui::Image> fill;
    /// The number shown beside the bar, when set.
    eng::Ref<eng::ui::TextLabel> amountText;
    void on_late_frame() override;

  private:
    int shown_ = -1;
};

class PaymentRing : public eng::Component {
  public:
    /// The object placed over the pad being paid (a world canvas holding the ring).
    eng::Ref<eng::SceneObject> ringObject;
    eng::Ref<eng::ui::Image> ring;
    eng::Ref<eng::ui::TextLabel> priceText;
    glm::vec3 offset{0, 0.08f, 0};

    void on_start() override;
    void on_late_frame() override;

  private:
    struct Seen {
        eng::Ref<ForgewellFramework::Buyable> pad;
        int price = 0;
    };
    std::vector<eng::Ref<ForgewellFramework::Buyable>> pads_;
    std::vector<Seen> prices_;
    int shownCost_ = -1;
};

class LevelUpEffect : public eng::Component {
  public:
    /// Moved to the herder and burst on every purchase.
    eng::Ref<eng::fx::ParticleSystem> particles;
    eng::Ref<eng::audio::AudioSource> source;
    eng::Ref<eng::audio::AudioClip> clip;
    /// Punched (scaled up and back) on every purchase, and where the particles burst.
    eng::Ref<eng::SceneObject> target;
    float punchScale = 0.35f;
    float punchTime = 0.4f;
    int burst = 40;

    void on_create() override;
    void on_destroy() override;
    void on_frame() override;
    /// Plays the effect now.
    void Play();
    int Played() const { return played_; }

  private:
    void LevelChanged(int oldLevel, int newLevel);
    void TileBought(ForgewellFramework::Tile*) { Play(); }
    void MachineUpgraded(int) { Play(); }
    float punchUntil_ = -1;
    glm::vec3 restScale_{1};
    bool restKnown_ = false;
    int played_ = 0;
    int playedFrame_ = -1;
};

}  // namespace Tarnwick::Woldkeep
