#pragma once
// A player that plays the farm by itself: it looks at the scene and acts only through the touch
// joystick a player's finger drives. In order of urgency it runs on the treadmill when a machine
// has sheep waiting and no energy, and stays there while the pen's queue still brings sheep to
// that machine (and now and then to fill the machine's wool plate), delivers carried wool where it
// is taken, picks up the coins customers left on a pile, collects wool from where it piles up,
// pays for the cheapest thing it can afford (a pad, or an upgrade at the station, bought by
// tapping its buy button on the screen the station opens; while the queue ends at a machine, the
// queue upgrade goes before anything as dear), and otherwise herds sheep into the pen,
// approaching each from the side away from the pen. During the tutorial it first follows the
// ground arrow (into the kennel, onto the treadmill, onto the pad it points at), walks the dog back
// to the kennel, and watches while the camera shows the first customer.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay/farm_view.h"
#include "app/autoplay/path_walker.h"
#include "app/autoplay/touch_steering.h"
#include "engine/core/component.h"

namespace eng {
class Collider;
}
namespace eng::ui {
class Button;
}
namespace Tarnwick::Woldkeep {
class UpgraderScreen;
class PathArrow;
class ClientFocusedCamera;
class PlayerControlChanger;
}

namespace app::autoplay {

class AutoplayBot : public eng::Component {
public:
    enum class Task { None, Herd, Charge, Collect, Serve, Coins, Pay, Upgrade, Guide, Dog, Watch };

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
    /// Whether the current task still has something to do.
    bool Continue();
    // The tasks, most urgent first: each begins when it has something to do.
    bool StartCharge();
    bool StartServe();
    bool StartCoins();
    bool StartCollect();
    bool StartPay();
    bool StartHerd();
    // The tutorial, as its arrow shows it (tutorial_guide.cpp).
    /// While the dog has control: walks him out of the kennel and back in, which hands control back.
    bool GuideDog();
    /// While the tutorial's camera shows the first customer: stands still and watches.
    bool Watch();
    /// Follows the ground arrow: into the volume it points at (the kennel, the treadmill); at a pad,
    /// only that pad is paid for while the arrow is on it.
    bool StartGuide();
    /// Begins standing in `volume` (of `target`) while the arrow points into it.
    bool StandIn(eng::Component* target, eng::Collider* volume);
    /// The object at the tip of the visible tutorial arrow, or null.
    const eng::SceneObject* ArrowTip(glm::vec3& tip) const;
    /// Begins `task` on `target` towards `goal` with `seconds` to finish it (the clock keeps
    /// running when the same task goes on); false, and nothing begun, when there is no target.
    bool Begin(Task task, eng::Component* target, glm::vec3 goal, float seconds);
    /// The target given up on, while it is left alone; otherwise null.
    const eng::Component* Shunned() const;
    /// The volume the current task's target is reached in, if any.
    eng::Collider* TargetVolume() const;

    /// The steering for this frame towards the current goal.
    glm::vec2 SteerForTask();
    /// On the station with its screen up: taps the buy button of the cheapest affordable upgrade
    /// (first its tab, when the row is on the tab not shown).
    void TapStationButton();
    /// A tab of the screen other than the one shown (of two), or null.
    static eng::ui::Button* OtherTab(const Tarnwick::Woldkeep::UpgraderScreen& screen);

    FarmView view_;
    TouchSteering steering_;
    PathWalker walker_;
    StuckWatch watch_;
    Task task_ = Task::None;
    eng::Ref<eng::Component> target_;
    glm::vec3 goal_{0.0f};
    double taskEnd_ = 0;
    double taskStart_ = 0;
    /// A pad's price when paying it began.
    int taskCost_ = 0;
    double nextDecision_ = 0;
    double nextWoolCharge_ = 0;
    // A target given up on is left alone for a while.
    eng::Ref<eng::Component> shunned_;
    double shunnedUntil_ = 0;
    // The station's screen: when it was first seen up, and the earliest next tap.
    double screenSeen_ = -1;
    double nextTap_ = 0;
    // The tutorial: the pad the arrow is on (only it is paid for), the dog's walk out and back.
    eng::Ref<eng::Component> guidePad_;
    /// The volume the arrow points into, while the bot stands in it.
    eng::Ref<eng::Collider> guideVolume_;
    /// The tutorial's arrow was showing at the last decision.
    bool arrowShown_ = false;
    /// The arrow points at a pile: carried wool is kept rather than delivered.
    bool guideHold_ = false;
    bool dogLeft_ = false;
};

}  // namespace app::autoplay
