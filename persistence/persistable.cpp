/*
 * Registers text names for the persistency types, in enum value order.
 */
#include "persistence/persistable.h"

#include "engine/data/fields.h"

WK_ENUM_NAMES(Tarnwick::Utils::PersistencyType, "FullPersistent", "ScenePersistent", "NonPersistent");
