#pragma once
// A player that plays the farm by itself: it looks at the scene and acts only through the touch
// joystick a player's finger drives. In order of urgency it runs on the treadmill when a machine
// has sheep waiting and no energy, and stays there while the pen's queue still brings sheep to
// that machine (and now and then to fill the machine's wool plate), delivers carried wool where it
// is taken, picks up the coins customers left on a pile, collects wool from where it piles up,
// pays for the cheapest thing it can afford (a pad, or an upgrade at the station, bought by
// tapping its buy button on the screen the station opens; while the queue ends at a machine, the
// queue upgrade goes before anything as dear), and otherwise herds sheep into the pen,
// approaching each from the side away from the pen.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay/farm_view.h"
#include "app/autoplay/touch_steering.h"
#include "engine/core/component.h"

namespace eng {
class Collider;
}

namespace app::autoplay {

class AutoplayBot : public eng::Component {
public:
    enum class Task { None, Herd, Charge, Collect, Serve, Coins, Pay, Upgrade };

    /// Seconds of game time between two decisions.
    float decisionInterval = 0.2f;
    /// Game seconds between two runs on the treadmill made only to fill the machine's wool plate.
    float woolChargeInterval = 180.0f;
    /// Longest run on the treadmill once no sheep is on its way to the machine (it also ends when
    /// the machine's energy is full).
    float topUpSeconds = 20.0f;

    Task CurrentTask() const { return task_; }
    static std::string_view TaskName(Task task);

    void on_frame() override;
    void on_disable() override;

private:
    void Decide();
    bool Continue();
    bool StartCharge();
    bool StartServe();
    bool StartCollect();
    bool StartCoins();
    bool StartPay();
    /// The volume the current task's target is reached in, if any.
    eng::Collider* TargetVolume() const;
    bool StartHerd();
    void Begin(Task task, eng::Component* target, glm::vec3 goal, float seconds);

    /// The steering for this frame towards the current goal.
    glm::vec2 SteerForTask();
    glm::vec2 HerdSteer();
    /// Towards `goal`, around obstacles on the navigation mesh where it covers both ends; zero
    /// once within `arrive`.
    glm::vec2 WalkTo(glm::vec3 goal, float arrive);
    glm::vec2 Unstick(glm::vec2 wanted);
    /// On the station with its screen up: taps the buy button of the cheapest affordable upgrade.
    void TapStationButton();
    /// While the pen's queue ends at a machine (which makes no wool of the sheep), the queue
    /// upgrade that leads to the shearers: nothing as dear is bought before it.
    Tarnwick::Upgrades::Upgrade* LongerQueueFirst() const;
    /// Pads cost less than this to be bought now (the price of `LongerQueueFirst`, when offered).
    int PadCeiling() const;
    /// The station's offers the bot would buy now, in the order it buys them.
    std::vector<FarmView::Offer> WantedOffers() const;

    FarmView view_;
    TouchSteering steering_;
    Task task_ = Task::None;
    eng::Ref<eng::Component> target_;
    glm::vec3 goal_{0.0f};
    double taskEnd_ = 0;
    double taskStart_ = 0;
    double nextDecision_ = 0;
    double nextWoolCharge_ = 0;
    // Progress watch: a herder who does not move while steering sidesteps for a moment.
    glm::vec3 watchPosition_{0.0f};
    double watchTime_ = 0;
    double sidestepUntil_ = 0;
    float sidestepSign_ = 1.0f;
    // A target given up on is left alone for a while.
    eng::Ref<eng::Component> shunned_;
    double shunnedUntil_ = 0;
    // The path being walked.
    glm::vec3 pathGoal_{1e9f};
    glm::vec3 corners_[16]{};
    int cornerCount_ = 0;
    int nextCorner_ = 0;
    double pathTime_ = -1;
    // The station's screen: when it was first seen up, and the earliest next tap.
    double screenSeen_ = -1;
    double nextTap_ = 0;
};

}  // namespace app::autoplay
