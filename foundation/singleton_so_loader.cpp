/*
 * Keeps the data-asset services of a table running and hands them out by type. Lookups and hook
 * walks both go through the surviving loader's table and settle an entry the same way: a
 * persistent one is used as it stands, another through its copy in singletonSOInstances. The Awake
 * walk already asks for those copies, so later lookups usually find them made. Empty slots are
 * skipped; a missing table ends a walk silently but makes a lookup log an error.
 */
#include "foundation/singleton_so_loader.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"

namespace Tarnwick::Utils {

eng::DataAsset* GetSingletonSO(const eng::TypeInfo& type) { return SingletonSOLoader::GetSO(type); }

eng::DataAsset* SingletonSOLoader::GetSO(const eng::TypeInfo& type) {
    SingletonSOLoader* loader = Instance();
    const std::string_view typeName = type.full_name.empty() ? std::string_view("(an unregistered type)")
                                                             : std::string_view(type.full_name);
    if (loader == nullptr) {
        eng::log::error("[SingletonSOLoader] No SingletonSOLoader is loaded: cannot find " + std::string(typeName));
        return nullptr;
    }
    // A type without an is_instance test can match nothing, so it goes straight to the error at
    // the end.
    if (SingletonSOTable* table = loader->singletonSOTable.get(); table != nullptr && type.is_instance != nullptr) {
        for (const eng::Ref<eng::DataAsset>& ref : table->singletonSOs) {
            eng::DataAsset* entry = ref.get();
            if (entry == nullptr || !type.is_instance(entry)) continue;
            if (loader->debugLogs) eng::log::info(entry->type_name());
            auto* so = dynamic_cast<ISingletonSO*>(entry);
            if (so == nullptr) continue;  // refused by the table's validation
            return so->IsPersistent() ? entry : loader->GetSOInstance(*entry);
        }
    }
    eng::log::error("No class of type " + std::string(typeName));
    return nullptr;
}

eng::DataAsset* SingletonSOLoader::GetSOInstance(eng::DataAsset& asset) {
    // typeid on a reference gives the asset's run-time type, not DataAsset, so each concrete type
    // has its own key. Two entries of one type would share a copy; the table's validation rules
    // that out.
    const std::type_index key(typeid(asset));
    // A copy destroyed in the meantime leaves a dead reference under its key; it counts as missing
    // and is replaced below.
    if (auto it = singletonSOInstances.find(key); it != singletonSOInstances.end() && it->second)
        return it->second.get();
    eng::AssetDatabase* db = eng::AssetDatabase::current_or_null();
    if (db == nullptr) {
        eng::log::error("[SingletonSOLoader] No asset database to copy " + asset.describe() + " into");
        return nullptr;
    }
    // A failed clone stores nothing, so the caller gets null and the next request tries again.
    try {
        eng::DataAsset& copy = db->clone(asset);
        singletonSOInstances[key] = eng::Ref<eng::DataAsset>(copy);
        return &copy;
    } catch (const std::exception& e) {
        eng::log::error("[SingletonSOLoader] Cannot copy " + asset.describe() + ": " + e.what());
        return nullptr;
    }
}

void SingletonSOLoader::WalkTable(Walk walk) {
    SingletonSOLoader* loader = Instance();
    if (loader == nullptr) return;
    SingletonSOTable* table = loader->singletonSOTable.get();
    if (table == nullptr) return;
    // Indexed: a hook may not change the table, but stay safe if it does.
    for (std::size_t i = 0; i < table->singletonSOs.size(); ++i) {
        eng::DataAsset* entry = table->singletonSOs[i].get();
        if (entry == nullptr) continue;
        auto* so = dynamic_cast<ISingletonSO*>(entry);
        if (so == nullptr) continue;
        if (!so->IsPersistent()) {
            // From here on the hook runs on the copy, not on the authored asset. If no copy can be
            // made, the cast of null is null and just this entry is passed over for this walk.
            so = dynamic_cast<ISingletonSO*>(loader->GetSOInstance(*entry));
            if (so == nullptr) continue;
        }
        switch (walk) {
            case Walk::Awake: so->SceneAwake(); break;
            case Walk::Update: so->SceneUpdate(); break;
            case Walk::LateUpdate: so->SceneLateUpdate(); break;
            case Walk::Destroy: so->SceneDestroy(); break;
        }
    }
}

bool SingletonSOLoader::InitializeSingleton() {
    WalkTable(Walk::Awake);
    return Singleton::InitializeSingleton();
}

void SingletonSOLoader::on_frame() { WalkTable(Walk::Update); }

void SingletonSOLoader::on_late_frame() { WalkTable(Walk::LateUpdate); }

void SingletonSOLoader::on_destroy() { WalkTable(Walk::Destroy); }

}  // namespace Tarnwick::Utils

// Created before every other component of its batch: the save store loads before any read.
WK_COMPONENT_ORDERED(Tarnwick::Utils::SingletonSOLoader, "Tarnwick.Utils.SingletonSOLoader", -1000) {
    f.field("dontDestroyOnLoad", &Tarnwick::Utils::SingletonSOLoader::dontDestroyOnLoad);
    f.field("singletonSOTable", &Tarnwick::Utils::SingletonSOLoader::singletonSOTable);
    f.field("debugLogs", &Tarnwick::Utils::SingletonSOLoader::debugLogs);
}
