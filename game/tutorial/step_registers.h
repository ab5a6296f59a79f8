#pragma once
/// Components that complete or count steps from game events, and the holders they watch.
///   SellWoolStepRegister      first customer served → `sellWoolStep`; first pile collected →
///   `collectCoinsStep` CollectWoolStepRegister   each addition to the herder's holder counts one on
///   `collectWoolStep` BuyTileStepRegister       every tile built → `buyTileStep` StepFinisherTrigger every
///   collider entering `trigger` → `step` (or one progress) TimedStep                 `time` seconds after
///   its step starts → `step` StepTarget                raises `OnStepStarted(its transform)` when its step
///   starts SendEventOnHolderChanged  `OnAnyHolderFull` / `OnHolderFull` / `OnAnyChanged` for `holder`
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "tutorial/tutorial.h"

namespace eng {
class Collider;
class SceneObject;
class Transform;
}  // namespace eng
namespace Tarnwick::ForgewellFramework {
class ResourceHolder;
class ResourcePack;
class Tile;
class TriggerEventSender;
}  // namespace Tarnwick::ForgewellFramework

namespace Tarnwick::Woldkeep {

class SellWoolStepRegister : public eng::Component {
  public:
    eng::Ref<Tutorials::Step> sellWoolStep;
    eng::Ref<Tutorials::Step> collectCoinsStep;
    void on_create() override;
    void on_destroy() override;

  private:
    void ConsumerFull(eng::SceneObject* consumer);
    void AllCoinsGrabbed();
    bool listeningFull_ = false;
    bool listeningCoins_ = false;
};

class CollectWoolStepRegister : public eng::Component {
  public:
    eng::Ref<Tutorials::Step> collectWoolStep;
    eng::Ref<ForgewellFramework::ResourceHolder> woldkeepHolder;
    void on_create() override;
    void on_destroy() override;

  private:
    void Added(ForgewellFramework::ResourceHolder* holder);
};

class BuyTileStepRegister : public eng::Component {
  public:
    eng::Ref<Tutorials::Step> buyTileStep;
    void on_create() override;
    void on_destroy() override;

  private:
    void TileBuilt(ForgewellFramework::Tile* tile);
};

class StepFinisherTrigger : public eng::Component {
  public:
    eng::Ref<ForgewellFramework::TriggerEventSender> trigger;
    eng::Ref<Tutorials::Step> step;
    bool countProgressInsteadOfStepNext = false;
    void on_create() override;
    void on_destroy() override;

  private:
    void Entered(eng::Collider& other);
    eng::Ref<ForgewellFramework::TriggerEventSender> subscribed_;
};

class TimedStep : public eng::Component {
  public:
    eng::Ref<Tutorials::Step> step;
    float time = 3.0f;
    void on_create() override;
    void on_destroy() override;

  private:
    void Started();
    eng::Ref<Tutorials::Step> subscribed_;
};

class StepTarget : public eng::Component {
  public:
    inline static eng::StaticEvent<eng::Transform*> OnStepStarted;
    eng::Ref<Tutorials::Step> step;
    void on_create() override;
    void on_destroy() override;

  private:
    void Started();
    eng::Ref<Tutorials::Step> subscribed_;
};

class SendEventOnHolderChanged : public eng::Component {
  public:
    inline static eng::StaticEvent<ForgewellFramework::ResourceHolder*> OnAnyHolderFull;
    inline static eng::StaticEvent<ForgewellFramework::ResourceHolder*> OnAnyChanged;
    eng::Event<ForgewellFramework::ResourceHolder*> OnHolderFull;
    eng::Ref<ForgewellFramework::ResourceHolder> holder;
    void on_start() override;
    void on_destroy() override;

  private:
    void Changed(ForgewellFramework::ResourceHolder* changed);
    eng::Ref<ForgewellFramework::ResourceHolder> subscribed_;
};

}  // namespace Tarnwick::Woldkeep
