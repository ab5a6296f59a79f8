#pragma once
/// The loader of the data-asset singletons. On creation it runs `SceneAwake` on every table entry
/// (before its own singleton step), every frame `SceneUpdate`, at the end of every frame
/// `SceneLateUpdate`, and on destruction `SceneDestroy`, in table order. It is created before every other component of its batch, so the save store has
/// read its file before any persistent value is read. The scene must contain exactly one loader
/// (in the boot scene; it survives scene loads).
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/data_asset.h"
#include "engine/core/object.h"
#include "foundation/singleton.h"
#include "foundation/singleton_so.h"
#include "foundation/singleton_so_table.h"

namespace Tarnwick::Utils {

class SingletonSOLoader : public Singleton<SingletonSOLoader> {
public:
    eng::Ref<SingletonSOTable> singletonSOTable;
    /// Log the type of every entry that a lookup resolves.
    bool debugLogs = false;
    /// Run-time copies of the non-persistent entries, one per entry type.
    std::unordered_map<std::type_index, eng::Ref<eng::DataAsset>> singletonSOInstances;

    /// The object to use for the first table entry of `type` or a derived type: the entry itself
    /// when persistent, otherwise its run-time copy. Null (with an error log) when none matches.
    static eng::DataAsset* GetSO(const eng::TypeInfo& type);
    template <class T>
    static T* GetSO() {
        return dynamic_cast<T*>(GetSO(eng::type_info_of<T>()));
    }

    /// The run-time copy of a non-persistent entry, made on first use and kept while the loader
    /// lives.
    eng::DataAsset* GetSOInstance(eng::DataAsset& asset);

    void on_frame() override;
    void on_late_frame() override;
    void on_destroy() override;

protected:
    bool InitializeSingleton() override;

private:
    enum class Walk { Awake, Update, LateUpdate, Destroy };
    /// Calls one hook on every entry of the surviving loader's table, in order.
    static void WalkTable(Walk walk);
};

}  // namespace Tarnwick::Utils
