#pragma once
// What the bot reads off the farm's parts to choose a task: which sheep can be herded, what a
// machine needs, what a pad costs, and which station upgrades it would buy now.
#include <vector>

#include "app/autoplay/farm_view.h"

namespace eng {
class Collider;
class Component;
}  // namespace eng
namespace Tarnwick::Woldkeep {
class SheepManager;
class SplineQueue;
}

namespace app::autoplay {

/// A sheep worth herding: on the field, neither queued nor moved by something else, with wool on it.
bool Herdable(const Tarnwick::Woldkeep::Sheep& sheep);
/// How near the herder may come before the sheep notices it (its trigger sphere, in world units).
float AwarenessRadius(const Tarnwick::Woldkeep::Sheep& sheep);
/// The volume of the pen to herd towards, where sheep join that pen's queue: the one whose queue
/// holds the fewest sheep, the nearest to `at` of equals; null without pens.
eng::Collider* PenToFill(const FarmView& view, glm::vec3 at);

/// Sheep stand in the machine's intake and wait for energy.
bool SheepAreWaiting(const Tarnwick::Woldkeep::SheepMachine& machine);
/// The manager whose pen feeds the machine now: its active queue's spline ends in the intake.
const Tarnwick::Woldkeep::SheepManager* ManagerInto(const FarmView& view, const Tarnwick::Woldkeep::SheepMachine& machine);
/// Sheep in a queue that leads into the machine: they will stand at its intake soon.
bool SheepOnTheWay(const FarmView& view, const Tarnwick::Woldkeep::SheepMachine& machine);
/// The machine's wool plate is nearly bare: its converter has room for what running would make.
bool PlateWantsWool(const Tarnwick::Woldkeep::SheepMachine& machine);
/// The most energy the machine holds (0 when it has no energy holder).
int EnergyCapacity(const Tarnwick::Woldkeep::SheepMachine& machine);

/// The price of a pad's next purchase; 0 when it is not a pad or has nothing left to sell.
int PadCost(eng::Component* pad);
/// The volume a pad is paid in, if it is a pad and its volume is live.
eng::Collider* PadVolume(eng::Component* pad);

/// While a pen's queue ends at a machine and that pen has a queue upgrade (which leads to the
/// shearers), that upgrade: nothing as dear is bought before it.
Tarnwick::Upgrades::Upgrade* LongerQueueFirst(const FarmView& view);
/// Pads cost less than this to be bought now (the price of `LongerQueueFirst`, when offered).
int PadCeiling(const FarmView& view);
/// The station's offers the bot would buy now, in the order it buys them.
FarmView::Offers WantedOffers(const FarmView& view);

}  // namespace app::autoplay
