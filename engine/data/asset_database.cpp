/*
 * Reads a content folder of JSON files into data assets, object templates and scene documents, and
 * hands them out by id, name or resource path. Loading runs from `load_folder` through
 * `load_overridden` to `load_texts`, which creates everything first, then reads fields, then
 * test-builds the scenes, and undoes its objects if a step throws. Scenes stay as JSON and become
 * live objects in `build_scene`, which the world reaches through the loader set by
 * `install_scene_loader`. That loader has to be installed before the world applies a scene
 * request. Assets and run-time copies are owned here, while template objects live in the world.
 */
#include "engine/data/asset_database.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/type_info.h"
#include "engine/core/world.h"
#include "engine/data/field_codec.h"
#include "engine/data/object_builder.h"
#include "engine/platform/json_text.h"
#include "engine/platform/log.h"

namespace eng {

using json = nlohmann::ordered_json;

namespace {
// Not owning. The first database constructed holds this slot until it is destroyed.
AssetDatabase* g_current = nullptr;
}

// The single route in these functions for setting an asset's id and copy flag: `adopt` marks
// loaded assets, `clone` marks copies.
struct AssetAccess {
    static void set(DataAsset& a, std::string id, bool copy) {
        a.asset_id_ = std::move(id);
        a.is_copy_ = copy;
    }
};

// The lookup tables hold plain pointers beside the owning list, so removing a loaded asset means
// clearing `by_id`, `id_files` and `ordered` as well as `owned`, as the rollback in `load_texts`
// does.
struct AssetDatabase::Impl {
    // The whole parsed document is kept because each `build_scene` call builds from it again. The
    // file path serves error messages.
    struct SceneDoc {
        std::string file;
        json doc;
    };
    // Loaded assets and run-time copies together. Copies appear in no other table here.
    std::vector<std::unique_ptr<DataAsset>> owned;
    // Loaded assets only, in the order they were adopted, which for a folder load is the sorted
    // file order.
    std::vector<DataAsset*> ordered;
    std::unordered_map<std::string, DataAsset*> by_id;
    // Roots only, not owned: the objects are created in the world and given back with
    // `World::discard`.
    std::unordered_map<std::string, SceneObject*> templates;
    std::unordered_map<std::string, std::string> id_files;  // id -> file, for duplicate messages
    // `std::less<>` lets `has_scene` search with a string_view without building a string, which
    // the unordered maps here need.
    std::map<std::string, SceneDoc, std::less<>> scenes;
    std::unordered_map<std::string, std::string> resources;  // path -> id
};

// A second database made while one is current works on its own but does not become the current
// one.
AssetDatabase::AssetDatabase(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    if (!g_current) g_current = this;
}

// Only the current database clears the slot. Another one still alive is not promoted in its place.
AssetDatabase::~AssetDatabase() {
    if (g_current == this) g_current = nullptr;
}

AssetDatabase& AssetDatabase::current() {
    if (!g_current) throw std::logic_error("no asset database exists");
    return *g_current;
}
AssetDatabase* AssetDatabase::current_or_null() {
    return g_current;
}

DataAsset* AssetDatabase::find(std::string_view id) const {
    auto it = impl_->by_id.find(std::string(id));
    return it == impl_->by_id.end() ? nullptr : it->second;
}

const std::vector<DataAsset*>& AssetDatabase::assets_in_order() const {
    return impl_->ordered;
}

SceneObject* AssetDatabase::find_template(std::string_view id) const {
    auto it = impl_->templates.find(std::string(id));
    return it == impl_->templates.end() ? nullptr : it->second;
}

// Goes from path to id, then tries assets before templates. Target ids are not checked when the
// project file is read, so null means either an unknown path or an id that names nothing loaded.
Object* AssetDatabase::load_resource(std::string_view path) const {
    auto it = impl_->resources.find(std::string(path));
    if (it == impl_->resources.end()) return nullptr;
    if (DataAsset* a = find(it->second)) return a;
    return find_template(it->second);
}

bool AssetDatabase::has_scene(std::string_view name) const {
    return impl_->scenes.find(name) != impl_->scenes.end();
}

// Takes ownership and registers the asset. An empty id leaves it out of `by_id`, so it is
// reachable only through the ordered list. A repeated id would replace the earlier entry, which is
// why `load_texts` calls its `claim` check first.
void AssetDatabase::adopt(std::unique_ptr<DataAsset> asset, std::string id, std::string name) {
    asset->set_name(std::move(name));
    AssetAccess::set(*asset, id, false);
    if (!id.empty()) impl_->by_id[id] = asset.get();
    impl_->ordered.push_back(asset.get());
    // Has to come last: the move empties `asset`, and the lines above still read its pointer.
    impl_->owned.push_back(std::move(asset));
}

// Makes a new object of the same registered type, copies the fields by their type description and
// runs `on_loaded` on the result. The copy has an empty id and is in neither `by_id` nor
// `ordered`, so lookups keep returning the original. It lives until `release_copy` or the end of
// the database.
DataAsset& AssetDatabase::clone(const DataAsset& original) {
    const TypeInfo* type = original.type_info();
    if (!type || !type->create)
        throw std::logic_error("cannot copy an asset of an unregistered type: " + original.name());
    std::unique_ptr<DataAsset> copy(static_cast<DataAsset*>(type->create()));
    CopyContext ctx;
    // The const_cast is there because the same `from_object` call serves source and target. The
    // original is passed as the source.
    detail::copy_fields(*type, type->from_object(copy.get()),
                        type->from_object(const_cast<DataAsset*>(&original)), ctx);
    copy->set_name(original.name() + "(Clone)");
    AssetAccess::set(*copy, "", true);
    // Taken before the move below, after which `copy` is null.
    DataAsset& ref = *copy;
    impl_->owned.push_back(std::move(copy));
    ref.on_loaded();
    return ref;
}

// Counts run-time copies too, so it can exceed the size of `assets_in_order`.
std::size_t AssetDatabase::owned_count() const {
    return impl_->owned.size();
}

// Destroys the copy, so the reference and any pointer to it are dead afterwards. Loaded assets are
// refused because the lookup tables still point at them.
void AssetDatabase::release_copy(DataAsset& copy) {
    if (!copy.is_copy()) throw std::logic_error("only run-time copies can be released: " + copy.name());
    // Copies come and go most often at the end: search from there.
    for (auto it = impl_->owned.rbegin(); it != impl_->owned.rend(); ++it)
        if (it->get() == &copy) {
            // A reverse iterator's `base()` is one past its element, so one further step is needed
            // to erase the right one. With three entries and a match on the last, `it.base()` is
            // index 3 (the end) and `next(it).base()` is index 2.
            impl_->owned.erase(std::next(it).base());
            return;
        }
    throw std::logic_error("not a copy of this database: " + copy.name());
}

// ---- loading ---------------------------------------------------------------------------------

namespace {

// One parsed file. The jobs in `load_texts` point at these, so the vector holding them must not
// grow once jobs exist.
struct Doc {
    std::string file;
    json value;
};

// Fills a local settings object from defaults and assigns it to the world only at the end, so a
// setting refused halfway leaves the world's project settings as they were. Unknown keys are
// refused, which catches misspellings.
void read_project(const Doc& d, World& world, std::unordered_map<std::string, std::string>& resources) {
    LoadContext ctx(d.file, nullptr);
    ProjectSettings settings;
    const json& j = d.value;
    if (!j.is_object()) ctx.fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope s(ctx, it.key());
        const json& v = it.value();
        if (it.key() == "layers") {
            if (!v.is_object()) ctx.fail("expected an object of layer index to name");
            for (auto l = v.begin(); l != v.end(); ++l) {
                PathScope sl(ctx, l.key());
                // A key that `stoi` cannot parse leaves this at -1, so the range check below
                // refuses it along with numbers that are too large.
                int index = -1;
                try {
                    index = std::stoi(l.key());
                } catch (...) {
                }
                if (index < 0 || index > 31) ctx.fail("layer index must be 0..31");
                if (!l->is_string()) ctx.fail("expected a layer name");
                settings.layers[static_cast<std::size_t>(index)] = l->get<std::string>();
            }
        } else if (it.key() == "ignoreCollisions") {
            if (!v.is_array()) ctx.fail("expected a list of layer-name pairs");
            for (std::size_t i = 0; i < v.size(); ++i) {
                PathScope si(ctx, i);
                const json& p = v[i];
                if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
                    ctx.fail("expected a pair of layer names");
                // Names are looked up in the settings gathered so far, and ordered_json keeps the
                // file's member order. Layers named under "layers" are therefore known here only
                // if that member comes first.
                const int a = settings.layer_index(p[0].get<std::string>());
                const int b = settings.layer_index(p[1].get<std::string>());
                if (a < 0 || b < 0) ctx.fail("unknown layer in " + p.dump());
                settings.set_collides(a, b, false);
            }
        } else if (it.key() == "scenes") {
            if (!v.is_array()) ctx.fail("expected a list of scene names");
            for (auto& s2 : v) {
                if (!s2.is_string()) ctx.fail("expected a scene name");
                // The position in this list is the scene's build index: the first name is 0.
                settings.build_scenes.push_back(s2.get<std::string>());
            }
        } else if (it.key() == "fixedDeltaTime") {
            // Below a tenth of a millisecond a frame would run thousands of physics steps: the game hangs.
            if (!v.is_number() || !(v.get<double>() >= 0.0001))
                ctx.fail("expected a number of seconds of at least 0.0001");
            settings.fixed_delta_time = v.get<float>();
        } else if (it.key() == "fonts") {
            if (!v.is_object()) ctx.fail("expected an object with \"regular\" and \"bold\" font file paths");
            // Relative font paths count from the project file's folder, not the working directory.
            // With the project at `data/project.json`, `../fonts/a.ttf` becomes `fonts/a.ttf`. The
            // normalising is purely textual and does not look at the disk.
            const std::filesystem::path folder = std::filesystem::path(d.file).parent_path();
            for (auto f = v.begin(); f != v.end(); ++f) {
                PathScope sf(ctx, f.key());
                if (f.key() != "regular" && f.key() != "bold") ctx.fail("unknown font style (expected regular or bold)");
                if (!f->is_string() || f->get<std::string>().empty()) ctx.fail("expected a font file path");
                const std::filesystem::path path = f->get<std::string>();
                (f.key() == "regular" ? settings.font_regular : settings.font_bold) =
                    (path.is_absolute() ? path : folder / path).lexically_normal().string();
            }
            settings.fonts_file = d.file;
        } else if (it.key() == "resources") {
            if (!v.is_object()) ctx.fail("expected an object of resource path to asset id");
            for (auto r = v.begin(); r != v.end(); ++r) {
                if (!r->is_string()) ctx.fail("expected an asset id");
                resources[r.key()] = r->get<std::string>();
            }
        } else {
            ctx.fail("unknown project setting '" + it.key() + "'");
        }
    }
    world.project() = settings;
    // The clock keeps its own step length, so assigning the project settings alone would not
    // change the physics rate.
    world.clock().set_fixed_delta_time(settings.fixed_delta_time);
}

// A missing key is reported at the enclosing object, as it has no path of its own. A wrong type or
// an empty string is reported at the key itself. The code after each `fail` relies on it not
// returning.
std::string required_string(const json& j, const char* key, LoadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) ctx.fail(std::string("missing \"") + key + "\"");
    if (!it->is_string() || it->get<std::string>().empty()) {
        PathScope s(ctx, key);
        ctx.fail("expected a non-empty string");
    }
    return it->get<std::string>();
}

}  // namespace

// Collects the files whose extension is exactly `.json` from all subfolders and reads every text
// into memory before any is parsed, since overrides work on the texts.
void AssetDatabase::load_folder(const std::string& folder, const std::vector<DataOverride>& overrides) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw DataError(folder, "$", "the content folder does not exist");
    std::vector<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") paths.push_back(it->path().string());
    // A listing error ends the loop early, so without this check a partly listed folder would load
    // as if it were complete.
    if (ec) throw DataError(folder, "$", "cannot list the content folder: " + ec.message());
    // Directory iteration has no defined order. Sorting fixes the asset order, the order of
    // `on_loaded` calls and which file a duplicate id is blamed on.
    std::sort(paths.begin(), paths.end());
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& p : paths) {
        std::ifstream in(p, std::ios::binary);
        if (!in) throw DataError(p, "$", "cannot read the file");
        std::stringstream ss;
        ss << in.rdbuf();
        files.emplace_back(p, ss.str());
    }
    load_overridden(files, folder, overrides);
}

// Changes `files` in place. Load errors are rethrown with the overrides noted, because the faulty
// value may come from an override and not from the file. Errors from `apply_overrides` itself pass
// through unchanged.
void AssetDatabase::load_overridden(std::vector<std::pair<std::string, std::string>>& files, const std::string& folder,
                                    const std::vector<DataOverride>& overrides) {
    if (overrides.empty()) return load_texts(files);
    apply_overrides(files, folder, overrides);
    try {
        load_texts(files);
    } catch (const DataError& e) {
        throw note_overrides(e, folder, overrides);
    }
}

// Parses every text before touching any table, so malformed JSON in the last file is refused
// before the first asset is made.
void AssetDatabase::load_texts(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<Doc> docs;
    for (const auto& [file, text] : files) {
        try {
            docs.push_back({file, parse_json<json>(text)});
        } catch (const JsonTextError& e) {
            throw DataError(file, e.path(), "invalid JSON: " + e.problem());
        }
    }

    // Everything made by this load, so that a refused load leaves nothing behind.
    std::vector<DataAsset*> made_assets;
    std::vector<SceneObject*> made_templates;
    std::vector<std::string> made_scenes;
    // Uses the lists of what this load made, so content from earlier loads stays.
    auto rollback = [&] {
        for (SceneObject* t : made_templates)
            world_.discard(*t);
        for (const auto& s : made_scenes)
            impl_->scenes.erase(s);
        // The id is read from the asset itself, so the erase from `owned`, which destroys it, must
        // be the last step.
        for (DataAsset* a : made_assets) {
            impl_->by_id.erase(a->asset_id());
            impl_->id_files.erase(a->asset_id());
            std::erase(impl_->ordered, a);
            std::erase_if(impl_->owned, [&](auto& p) { return p.get() == a; });
        }
        // Compares addresses only: the objects were already deleted by the discard above.
        for (SceneObject* t : made_templates)
            std::erase_if(impl_->templates, [&](auto& kv) { return kv.second == t; });
    };

    // Carries a template from pass 1 to pass 2. The context sits on the heap so its address holds
    // when the job moves into the vector, since the builder was made from it. Being declared
    // first, it is also destroyed after the builder.
    struct TemplateJob {
        const Doc* doc;
        std::unique_ptr<LoadContext> ctx;
        std::unique_ptr<ObjectBuilder> builder;
    };
    struct AssetJob {
        const Doc* doc;
        DataAsset* asset;
    };
    std::vector<TemplateJob> template_jobs;
    std::vector<AssetJob> asset_jobs;
    try {
        // Project files go first whatever their place in the sort order, so the settings stand
        // before any object is built. Each one found, in any folder, replaces the settings whole,
        // so the last wins, while resource entries accumulate.
        for (const Doc& d : docs)
            if (std::filesystem::path(d.file).filename() == "project.json")
                read_project(d, world_, impl_->resources);

        // Assets and templates share one id space, also across loads, as `id_files` persists
        // between calls. Scenes are keyed by name in their own map and do not take part.
        auto claim = [&](const std::string& id, const std::string& file, LoadContext& ctx) {
            if (auto it = impl_->id_files.find(id); it != impl_->id_files.end())
                ctx.fail("duplicate id '" + id + "' (also used by " + it->second + ")");
            impl_->id_files[id] = file;
        };

        // Pass 1: create every asset and template structure.
        for (const Doc& d : docs) {
            if (std::filesystem::path(d.file).filename() == "project.json") continue;
            LoadContext ctx(d.file, this);
            const json& j = d.value;
            if (!j.is_object()) ctx.fail("expected an object (an asset, a template or a scene)");
            // The members decide the kind of file: "scene" is tested first, then "template", and
            // anything else must be an asset. A file with both "scene" and "template" is refused
            // below as having an unknown member.
            if (j.contains("scene")) {
                const std::string name = required_string(j, "scene", ctx);
                for (auto it = j.begin(); it != j.end(); ++it)
                    if (it.key() != "scene" && it.key() != "objects") {
                        PathScope s(ctx, it.key());
                        ctx.fail("unknown member '" + it.key() + "' of a scene");
                    }
                // `emplace` leaves an existing scene alone. The name is recorded for rollback only
                // after success, so a refused duplicate does not remove the scene loaded earlier.
                if (!impl_->scenes.emplace(name, Impl::SceneDoc{d.file, j}).second)
                    ctx.fail("duplicate scene '" + name + "'");
                made_scenes.push_back(name);
            } else if (j.contains("template")) {
                const std::string id = required_string(j, "id", ctx);
                for (auto it = j.begin(); it != j.end(); ++it)
                    if (it.key() != "id" && it.key() != "template") {
                        PathScope s(ctx, it.key());
                        ctx.fail("unknown member '" + it.key() + "' of a template file");
                    }
                claim(id, d.file, ctx);
                TemplateJob job{&d, std::make_unique<LoadContext>(d.file, this), nullptr};
                job.builder = std::make_unique<ObjectBuilder>(world_, *job.ctx, true);
                SceneObject& root = job.builder->build(j["template"], nullptr, ".template");
                made_templates.push_back(&root);
                // Registered before its fields are read, so that other files can refer to it in
                // pass 2.
                impl_->templates[id] = &root;
                template_jobs.push_back(std::move(job));
            } else {
                const std::string id = required_string(j, "id", ctx);
                const std::string type_name = required_string(j, "type", ctx);
                const std::string name = required_string(j, "name", ctx);
                for (auto it = j.begin(); it != j.end(); ++it)
                    if (it.key() != "id" && it.key() != "type" && it.key() != "name" &&
                        it.key() != "fields") {
                        PathScope s(ctx, it.key());
                        ctx.fail("unknown member '" + it.key() + "' of an asset");
                    }
                // The kind check is what makes the cast to DataAsset further down valid.
                const TypeInfo* type = types::find(type_name);
                if (!type || type->kind != TypeKind::asset || !type->create) {
                    PathScope s(ctx, "type");
                    ctx.fail("unknown asset type '" + type_name + "'");
                }
                claim(id, d.file, ctx);
                std::unique_ptr<DataAsset> a(static_cast<DataAsset*>(type->create()));
                DataAsset* raw = a.get();
                adopt(std::move(a), id, name);
                made_assets.push_back(raw);
                asset_jobs.push_back({&d, raw});
            }
        }

        // Pass 2: fields, now that every id exists.
        for (const AssetJob& job : asset_jobs) {
            LoadContext ctx(job.doc->file, this);
            auto f = job.doc->value.find("fields");
            if (f == job.doc->value.end()) {
                // An asset without "fields" goes through the same reader with an empty object. It
                // is static because the view holds a pointer to it.
                static const json empty = json::object();
                detail::read_fields(*job.asset->type_info(), job.asset->type_info()->from_object(job.asset),
                                    JsonView(&empty), ctx);
                continue;
            }
            PathScope s(ctx, "fields");
            const TypeInfo* type = job.asset->type_info();
            detail::read_fields(*type, type->from_object(job.asset), JsonView(&*f), ctx);
        }
        for (TemplateJob& job : template_jobs)
            job.builder->read_fields();

        // Validate scenes now, so a broken scene is refused at load time, not at play time.
        for (const auto& name : made_scenes) {
            // Builds each new scene completely, then throws the objects away. This comes after
            // pass 2, when the assets and templates a scene may refer to have their fields.
            const auto& sd = impl_->scenes.at(name);
            LoadContext ctx(sd.file, this);
            ObjectBuilder probe(world_, ctx, true);
            try {
                if (auto o = sd.doc.find("objects"); o != sd.doc.end()) {
                    PathScope s(ctx, "objects");
                    if (!o->is_array()) ctx.fail("expected a list of objects");
                    for (std::size_t i = 0; i < o->size(); ++i)
                        probe.build((*o)[i], nullptr, "[" + std::to_string(i) + "]");
                }
                probe.read_fields();
            } catch (...) {
                // The probe's objects are in none of the rollback lists, so they have to be
                // discarded here before the error travels on.
                probe.discard_all();
                throw;
            }
            probe.discard_all();
        }
    } catch (...) {
        rollback();
        throw;
    }
    // Runs only once the whole load has succeeded, so an `on_loaded` can rely on the fields of
    // other assets from the same load. Templates get no such call here.
    for (const AssetJob& job : asset_jobs)
        job.asset->on_loaded();
}

// ---- scenes ----------------------------------------------------------------------------------

void AssetDatabase::build_scene(const std::string& name) {
    auto it = impl_->scenes.find(name);
    if (it == impl_->scenes.end()) throw DataError(name, "$", "no scene named '" + name + "' is loaded");
    const auto& sd = it->second;
    // Stays -1 for a scene missing from the project's list. With the list `menu`, `level`,
    // building `level` gives 1.
    int build_index = -1;
    const auto& build = world_.project().build_scenes;
    if (auto b = std::find(build.begin(), build.end(), name); b != build.end())
        build_index = static_cast<int>(b - build.begin());
    LoadContext ctx(sd.file, this);
    // Must precede the building, so that the new objects go into the fresh active scene and not
    // the previous one.
    world_.begin_scene(name, build_index);
    ObjectBuilder builder(world_, ctx, false);
    try {
        if (auto o = sd.doc.find("objects"); o != sd.doc.end()) {
            PathScope s(ctx, "objects");
            for (std::size_t i = 0; i < o->size(); ++i)
                builder.build((*o)[i], nullptr, "[" + std::to_string(i) + "]");
        }
        builder.read_fields();
    } catch (...) {
        // Discarding is allowed here because no hook has run yet: the objects wait for the commit
        // below.
        builder.discard_all();
        throw;
    }
    // All objects are committed together after their fields are read, so a creation hook can reach
    // any other object of the scene fully set up. It stays outside the try because `discard` is
    // meant only for objects that never ran hooks.
    world_.commit(builder.roots());
}

// The loader captures this database, so it must outlive any scene load the world applies.
void AssetDatabase::install_scene_loader() {
    world_.set_scene_loader([this](World& w, const SceneRequest& request) {
        std::string name = request.name;
        if (name.empty()) {
            const auto& build = w.project().build_scenes;
            // The index is used only when the request has no name. With two build scenes, 0 and 1
            // are valid, while 2 or the default -1 is logged and nothing is built.
            if (request.build_index < 0 || request.build_index >= static_cast<int>(build.size())) {
                log::error("[SceneManager] no scene with build index " + std::to_string(request.build_index));
                return;
            }
            name = build[static_cast<std::size_t>(request.build_index)];
        }
        try {
            build_scene(name);
        } catch (const DataError& e) {
            // A content error is logged and does not leave the frame loop. Other exceptions, such
            // as one thrown by a hook during commit, pass through.
            log::error(std::string("[SceneManager] cannot load scene: ") + e.what());
        }
    });
}

}  // namespace eng
