#pragma once
/// The asset database: every data file under content/ loaded once per run. Data files are JSON:
///
///   asset     {"id": "coins", "type": "Tarnwick.Bank.Currency", "name": "Coins", "fields": {...}}
///   template  {"id": "sheep", "template": <object>}
///   scene     {"scene": "Farm", "objects": [<object>, ...]}
///   project   project.json: {"layers": {...}, "ignoreCollisions": [...], "scenes": [...], ...}
///   <object>  {"id": "herder", "name": "Herder", "tag": "Player", "layer": "Player",
///              "active": true, "position": [x,y,z], "rotation": [x,y,z] | [x,y,z,w],
///              "scale": [x,y,z], "components": [{"type": "...", "enabled": true, "fields": {...}}],
///              "children": [<object>, ...]}
///
/// A file with an unknown type, an unknown field, a missing required field, a value of the wrong
/// type or a dangling reference is refused with one DataError naming the file, the JSON path and
/// the problem; nothing of a refused load stays or runs.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/scene_object.h"
#include "engine/data/data_error.h"
#include "engine/data/data_override.h"

namespace eng {

class World;

class AssetDatabase {
  public:
    explicit AssetDatabase(World& world);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    /// The database of the running world.
    static AssetDatabase& current();
    static AssetDatabase* current_or_null();

    /// Loads every .json file under `folder` (sorted by path), with `overrides` applied to the
    /// files' JSON first. Throws DataError (OverrideError for an override that does not apply).
    void load_folder(const std::string& folder, const std::vector<DataOverride>& overrides = {});
    /// Loads files given as (file name, JSON text), as if read from disk. Throws DataError.
    void load_texts(const std::vector<std::pair<std::string, std::string>>& files);

    DataAsset* find(std::string_view id) const;
    template <class T>
    T* get(std::string_view id) const {
        return dynamic_cast<T*>(find(id));
    }
    /// First asset of type T (or derived) with that name.
    template <class T>
    T* find_by_name(std::string_view name) const {
        for (DataAsset* a : assets_in_order())
            if (a->name() == name)
                if (T* t = dynamic_cast<T*>(a)) return t;
        return nullptr;
    }
    template <class T>
    void all_of_type(std::vector<T*>& out) const {
        for (DataAsset* a : assets_in_order())
            if (T* t = dynamic_cast<T*>(a)) out.push_back(t);
    }
    const std::vector<DataAsset*>& assets_in_order() const;
    /// The root of a template by id, or nullptr.
    SceneObject* find_template(std::string_view id) const;
    /// The asset registered under a resources path (project.json "resources"), or nullptr.
    Object* load_resource(std::string_view path) const;

    bool has_scene(std::string_view name) const;
    /// Builds a loaded scene into the world as its new active scene and runs its creation hooks.
    /// Throws DataError (and builds nothing) when the scene is broken or unknown.
    void build_scene(const std::string& name);
    /// Lets `World::request_scene_load` build scenes from this database (by name or build index).
    void install_scene_loader();

    /// A run-time copy of an asset: authored fields copied (records deep, references shared),
    /// run-time state fresh, named "<name>(Clone)", `on_loaded` called. Owned by the database.
    DataAsset& clone(const DataAsset& asset);
    template <class T>
    T& clone_as(const T& asset) {
        return dynamic_cast<T&>(clone(asset));
    }
    /// Destroys a run-time copy made by `clone` (references to it test false from now on), for
    /// copies that belong to something short-lived, such as a spawned character. Throws
    /// std::logic_error for an asset that is no copy of this database.
    void release_copy(DataAsset& copy);
    /// How many assets the database holds: loaded, made in code and run-time copies alive.
    std::size_t owned_count() const;
    /// An asset made in code (tests, tools). Owned by the database.
    template <class T>
    T& create(std::string id, std::string name) {
        auto a = std::make_unique<T>();
        T& ref = *a;
        adopt(std::move(a), std::move(id), std::move(name));
        return ref;
    }

  private:
    struct Impl;
    void adopt(std::unique_ptr<DataAsset> asset, std::string id, std::string name);
    void load_overridden(std::vector<std::pair<std::string, std::string>>& files, const std::string& folder,
                         const std::vector<DataOverride>& overrides);
    World& world_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
