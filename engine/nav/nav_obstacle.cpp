/*
 * Lets data files name the obstacle component and fill its `center` and `size`, inherited from the
 * box base class.
 */
#include "engine/nav/nav_obstacle.h"

#include "engine/data/fields.h"

WK_COMPONENT(eng::nav::NavObstacle, "Engine.Nav.NavObstacle") {
    eng::nav::NavObstacle::describe_fields(f);
}

namespace eng::nav {

void NavObstacle::describe_fields(Fields<NavObstacle>& f) {
    f.field("center", &NavObstacle::center_);
    f.field("size", &NavObstacle::size_);
}

}  // namespace eng::nav
