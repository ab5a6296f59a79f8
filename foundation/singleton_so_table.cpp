/*
 * Checks a loaded table in one forward pass, so that the loader, which keeps its copies by
 * concrete type, meets each such type once. A rejected slot is emptied, not erased, so later
 * entries keep their index and their place in the hook order.
 */
#include "foundation/singleton_so_table.h"

#include <typeindex>
#include <typeinfo>

#include "engine/core/type_info.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "foundation/singleton_so.h"

namespace Tarnwick::Utils {

void SingletonSOTable::Validate() {
    for (std::size_t i = 0; i < singletonSOs.size(); ++i) {
        eng::DataAsset* entry = singletonSOs[i].get();
        if (entry == nullptr) continue;
        if (dynamic_cast<ISingletonSO*>(entry) == nullptr) {
            eng::log::error("[SingletonSOTable] " + entry->describe() + " in " + describe() +
                            " is no data-asset singleton; the entry is emptied");
            singletonSOs[i].reset();
            continue;
        }
        for (std::size_t j = 0; j < i; ++j) {
            eng::DataAsset* earlier = singletonSOs[j].get();
            if (earlier == nullptr) continue;
            const eng::TypeInfo* earlierType = earlier->type_info();
            // The test runs one way. With a base type in slot 0 and a derived one in slot 1, slot
            // 1 is emptied; in the reverse order both stay, because the base entry is no instance
            // of the earlier derived type.
            const bool sameOrDerived = typeid(*earlier) == typeid(*entry) ||
                                       (earlierType != nullptr && earlierType->is_instance != nullptr &&
                                        earlierType->is_instance(entry));
            if (sameOrDerived) {
                eng::log::error("Can't add two SOs with the same type!");
                singletonSOs[i].reset();
                break;
            }
        }
    }
}

}  // namespace Tarnwick::Utils

WK_ASSET(Tarnwick::Utils::SingletonSOTable, "Tarnwick.Utils.SingletonSOTable") {
    f.field("singletonSOs", &Tarnwick::Utils::SingletonSOTable::singletonSOs);
}
