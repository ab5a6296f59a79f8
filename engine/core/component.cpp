/*
 * Implements the parts of a component that need the world: enabling, hosting routines and finding
 * the exact registered type. All but the type lookup go through object_, which must be set first.
 */
#include "engine/core/component.h"

#include <typeinfo>

#include "engine/core/type_info.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/routine/routine.h"

namespace eng {

Component::~Component() = default;

void Component::find_exact_type() const {
    const TypeInfo* type = registered_type();
    // typeid gives the dynamic class, so an object whose base alone is registered gets null. The
    // separate flag lets that null be remembered too.
    exact_ = type && type->cpp_type && *type->cpp_type == typeid(*this) ? type : nullptr;
    exact_looked_up_ = true;
}

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the call, so the world sees the new value.
    enabled_ = enabled;
    object_->world_->on_component_enabled_changed(*this);
}

RoutineHandle Component::start_routine(Routine routine) {
    if (!routine.valid()) return {};
    if (!object_->active_in_hierarchy()) {
        log::error("[Routine] cannot start a routine on '" + object_->name() + "': its scene object is inactive");
        return {};
    }
    return object_->world_->routines().start(*this, std::move(routine));
}

void Component::stop_routine(const RoutineHandle& handle) { object_->world_->routines().stop(handle); }

void Component::stop_all_routines() { object_->world_->routines().stop_host(*this); }

}  // namespace eng
