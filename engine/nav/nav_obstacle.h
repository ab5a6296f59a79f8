#pragma once
/// An obstacle carried by a scene object: a fence, a building, a machine.
#include "engine/nav/nav_box_component.h"

namespace eng {
template <class T>
class Fields;
}

namespace eng::nav {

/// A box that cuts a hole into the ground: every column it touches is unwalkable, top included,
/// and the walkable area keeps the mesh's agent radius from it.
///
/// Authored fields: `center`, `size` (object space).
class NavObstacle : public NavBoxComponent {
  public:
    NavObstacle() : NavBoxComponent(NavBoxKind::obstacle) {}

    /// Lists the authored fields for data files.
    static void describe_fields(Fields<NavObstacle>& f);
};

}  // namespace eng::nav
