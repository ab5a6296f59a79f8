#pragma once
/// One (resource kind, quantity) entry of a resource pack. Pairs are objects: a pack holds
/// references to its pairs, and pack operations change `quantity` in place.
#include "engine/core/object.h"

namespace Tarnwick::Bank {
class Currency;
}

namespace Tarnwick::ForgewellFramework {

struct ResourceQuantityPair {
    eng::Ref<Bank::Currency> resource;
    int quantity = 0;

    ResourceQuantityPair() = default;
    ResourceQuantityPair(eng::Ref<Bank::Currency> kind, int amount) : resource(kind), quantity(amount) {}
};

}  // namespace Tarnwick::ForgewellFramework
