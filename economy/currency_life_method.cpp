/*
 * Makes a fresh copy of a template for each request and passes finished objects to the current
 * world for removal, with no reuse in between.
 */
#include "economy/currency_life_method.h"

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/data/instantiate.h"
#include "engine/platform/log.h"

namespace Tarnwick::Bank {

eng::SceneObject* CurrencyLifeMethod::Instantiate(eng::SceneObject* original, const glm::vec3& position,
                                                  const glm::quat& rotation) {
    // Tested before the dereference below, so a missing template yields nullptr, which callers
    // must handle.
    if (!eng::is_alive(original)) {
        eng::log::error("[CurrencyLifeMethod] " + name() + ": no template to instantiate.");
        return nullptr;
    }
    return &eng::instantiate(*original, position, rotation);
}

void CurrencyLifeMethod::Destroy(eng::SceneObject* object) {
    if (eng::is_alive(object)) eng::World::current().destroy(*object);
}

}  // namespace Tarnwick::Bank

WK_ASSET(Tarnwick::Bank::CurrencyLifeMethod, "Tarnwick.Bank.CurrencyLifeMethod") {}
