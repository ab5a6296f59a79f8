/*
 * Reads the JSON of a content folder and lists values that parse but would not work in play, each
 * as one line with file and JSON path. Texts are collected in path order, altered by overrides and
 * parsed, then handed to a checker that first indexes assets by id, so that one file's check can
 * follow a reference into another. Each document then goes through a check by its type, a walk
 * over its object tree and a search for curves, all adding to one shared problem list. Scene names
 * are checked separately, against an already loaded world, and full validation joins both with a
 * trial load of the models.
 */
#include "app/content_checks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/content_loading.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/mesh/gltf.h"
#include "engine/platform/json_text.h"
#include "engine/platform/log.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct File {
    std::string path;
    Json doc;
};

std::string number_text(const Json& v) {
    std::ostringstream out;
    if (v.is_number_integer())
        out << v.get<long long>();
    else
        out << v.get<double>();
    return out.str();
}

class Checker {
  public:
    // The index is built from the member files_, not from the moved-from parameter, since it keeps
    // the addresses of its elements.
    explicit Checker(std::vector<File> files) : files_(std::move(files)) {
        // Only documents with a string id and a type can be the target of a reference. When two
        // files share an id the later one in the list replaces the earlier. The contains tests
        // must come first, because operator[] on a const document may not be asked for a missing
        // key.
        for (const File& f : files_)
            if (f.doc.is_object() && f.doc.contains("id") && f.doc["id"].is_string() &&
                f.doc.contains("type"))
                assets_[f.doc["id"].get<std::string>()] = &f;
    }

    // Hands the problem list over by moving it out, so a Checker is meant for a single run.
    std::vector<std::string> run() {
        for (const File& f : files_) {
            if (!f.doc.is_object()) continue;
            const Json& d = f.doc;
            if (d.contains("type") && d["type"].is_string()) check_asset(f, d["type"].get<std::string>());
            if (d.contains("objects") && d["objects"].is_array()) walk_objects(f, d["objects"], "$.objects");
            if (d.contains("template")) walk_object(f, d["template"], "$.template");
            // The curve search covers the whole document whatever its type, including the objects
            // and the template already walked above.
            find_curves(f, d, "$");
        }
        return std::move(problems_);
    }

  private:
    void report(const File& f, const std::string& path, const std::string& problem) {
        problems_.push_back(f.path + ": " + path + ": " + problem);
    }

    // Looks a name up under the document's "fields" object and gives null when either is absent. A
    // field written as JSON null still gives a pointer, so callers that care test is_null
    // themselves. The pointer leads into the document and lives as long as it does.
    static const Json* field(const Json& doc, const char* name) {
        if (!doc.contains("fields") || !doc["fields"].is_object()) return nullptr;
        auto it = doc["fields"].find(name);
        return it == doc["fields"].end() ? nullptr : &*it;
    }
    // An absent field or one that is not a boolean counts as false.
    static bool flag(const Json& doc, const char* name) {
        const Json* v = field(doc, name);
        return v && v->is_boolean() && v->get<bool>();
    }
    // Follows a reference of the form {"$asset": "<id>"} through the index. Null means either that
    // the value is no such reference or that no indexed file has the id.
    const File* asset_of(const Json& ref) const {
        if (!ref.is_object() || !ref.contains("$asset") || !ref["$asset"].is_string()) return nullptr;
        auto it = assets_.find(ref["$asset"].get<std::string>());
        return it == assets_.end() ? nullptr : it->second;
    }
    // Matches by the namespace in front and the nine letters of "Attribute" at the end, so a new
    // attribute class named that way is covered without a change here.
    static bool is_attribute_type(const std::string& type) {
        return type.rfind("Tarnwick.Upgrades.", 0) == 0 && type.size() > 9 &&
               type.compare(type.size() - 9, 9, "Attribute") == 0;
    }

    void check_asset(const File& f, const std::string& type) {
        const Json& d = f.doc;
        if (type == "Tarnwick.SaveSystem.JsonBinarySaveSystem") {
            // An absent interval or one that is not a number passes; 0 and negative numbers are
            // reported.
            const Json* t = field(d, "timeBetweenSaves");
            if (t && t->is_number() && !(t->get<double>() > 0))
                report(f, "$.fields.timeBetweenSaves",
                       number_text(*t) +
                           " seconds: the save interval must be above 0 (the save would be written every "
                           "frame)");
        } else if (type == "Tarnwick.Upgrades.Upgrade") {
            check_upgrade(f);
        } else if (is_attribute_type(type)) {
            const Json* values = field(d, "staticAttributeValues");
            // Flag and data must both be there: a filled table with hasStaticValues off counts as
            // no table, and so does an empty one with the flag on. The formula below follows the
            // same rule, with JSON null counting as no formula.
            const bool table = flag(d, "hasStaticValues") && values && values->is_array() && !values->empty();
            const Json* formula = field(d, "calculatedAttributeValue");
            const bool calculated = flag(d, "hasCalculatedValues") && formula && !formula->is_null();
            if (!table && !calculated)
                report(
                    f, "$.fields.staticAttributeValues",
                    "the attribute has no values: give it a non-empty table (hasStaticValues) or a formula");
        }
    }

    void check_upgrade(const File& f) {
        const Json& d = f.doc;
        const Json* attributes = field(d, "attributes");
        // Anything but an array counts as 0 entries, so the loop and the index test below never
        // touch a null pointer.
        const std::size_t count = attributes && attributes->is_array() ? attributes->size() : 0;
        if (flag(d, "hasAttributes") && count == 0)
            report(f, "$.fields.attributes", "the upgrade has attributes (hasAttributes) but lists none");
        for (std::size_t i = 0; i < count; ++i)
            if ((*attributes)[i].is_null())
                report(f, "$.fields.attributes[" + std::to_string(i) + "]",
                       "an empty slot: name an attribute asset");

        const Json* maxLevel = field(d, "maxLevel");
        // The number in maxLevel is judged only when the upgrade has a maximum and does not take
        // it from an attribute.
        const bool fixedMax = flag(d, "hasMaxLevel") && !flag(d, "maxLevelIsAttribute");
        // An absent or non-integer maximum becomes 0, which passes the test for negatives.
        long long max = maxLevel && maxLevel->is_number_integer() ? maxLevel->get<long long>() : 0;
        if (fixedMax && max < 0)
            report(f, "$.fields.maxLevel", std::to_string(max) + ": the maximum level cannot be below 0");

        // Without attributes there is no price to look at (said above when it should have some).
        if (!flag(d, "buyableUpgrade") || (flag(d, "hasAttributes") && count == 0)) return;
        const Json* costIndex = field(d, "costAttribute");
        // An absent index means 0, the first attribute.
        const long long index = costIndex && costIndex->is_number_integer() ? costIndex->get<long long>() : 0;
        // With no attributes even index 0 is outside, so a buyable upgrade that neither has nor
        // claims attributes is reported here. Returning is required, as the index is used on the
        // array next.
        if (index < 0 || static_cast<std::size_t>(index) >= count) {
            report(f, "$.fields.costAttribute",
                   "index " + std::to_string(index) + " is outside the upgrade's " + std::to_string(count) +
                       " attributes (the price of its levels)");
            return;
        }
        const File* cost = asset_of((*attributes)[static_cast<std::size_t>(index)]);
        if (!cost) return;  // the loader names a dangling reference
        const Json* values = field(cost->doc, "staticAttributeValues");
        // Without a static table there are no entries to price, and the comparison of maxLevel
        // with the table is skipped as well.
        if (!flag(cost->doc, "hasStaticValues") || !values || !values->is_array()) return;
        // Entry n is the price of reaching level n: entry 0 is never paid.
        for (std::size_t i = 0; i < values->size(); ++i) {
            const Json& v = (*values)[i];
            if (!v.is_number()) continue;
            // Entry 0 may be 0 but not negative, later entries must be above 0: in [0, 10, 0] only
            // entry 2 is reported. The line names the cost asset's file, so an asset shared by two
            // upgrades is reported once for each.
            if (v.get<double>() < 0 || (i > 0 && v.get<double>() <= 0))
                report(*cost, "$.fields.staticAttributeValues[" + std::to_string(i) + "]",
                       "a cost of " + number_text(v) + " for level " + std::to_string(i) + " of " +
                           f.doc.value("name", std::string("the upgrade")) +
                           ": a level must cost more than 0");
        }
        const bool formula = flag(cost->doc, "hasCalculatedValues") &&
                             field(cost->doc, "calculatedAttributeValue") &&
                             !field(cost->doc, "calculatedAttributeValue")->is_null();
        // Either of these flags, like a formula, exempts the upgrade from the comparison with the
        // table's length.
        const bool wraps = flag(cost->doc, "loopAfterMaxLevel") || flag(cost->doc, "randomizeAfterMaxLevel");
        if (fixedMax && !formula && !wraps && !values->empty() &&
            max > static_cast<long long>(values->size()))
            report(f, "$.fields.maxLevel",
                   std::to_string(max) + " is beyond the cost table of " + cost->path + " (" +
                       std::to_string(values->size()) + " entries, so at most " +
                       std::to_string(values->size()) + ")");
    }

    // Calls walk_object for each entry, which comes back here for children, so paths grow like
    // $.objects[2].children[0].
    void walk_objects(const File& f, const Json& list, const std::string& path) {
        for (std::size_t i = 0; i < list.size(); ++i)
            walk_object(f, list[i], path + "[" + std::to_string(i) + "]");
    }

    void walk_object(const File& f, const Json& object, const std::string& path) {
        if (!object.is_object()) return;
        if (auto c = object.find("components"); c != object.end() && c->is_array())
            for (std::size_t i = 0; i < c->size(); ++i) {
                const Json& component = (*c)[i];
                if (!component.is_object() ||
                    component.value("type", std::string()) != "Tarnwick.ForgewellFramework.TileBuyer")
                    continue;
                // A pad without a defaultCost counts as costing 0 and is reported too.
                const Json* cost = field(component, "defaultCost");
                const double price = cost && cost->is_number() ? cost->get<double>() : 0;
                if (price <= 0)
                    report(f, path + ".components[" + std::to_string(i) + "].fields.defaultCost",
                           (cost ? number_text(*cost) : std::string("missing, so 0")) +
                               ": a pad's price must be above 0 (the tile could never be bought)");
            }
        if (auto c = object.find("children"); c != object.end() && c->is_array())
            walk_objects(f, *c, path + ".children");
    }

    // A curve is written {"keys": [...]}: one without keys has no value to give.
    void find_curves(const File& f, const Json& v, const std::string& path) {
        if (v.is_object()) {
            // Having an empty "keys" array is not enough: an object with more than three members
            // is not taken for a curve. The search goes on into the members either way.
            if (auto k = v.find("keys"); k != v.end() && k->is_array() && k->empty() && v.size() <= 3)
                report(f, path + ".keys", "an empty curve: give it at least one key");
            for (auto it = v.begin(); it != v.end(); ++it)
                find_curves(f, it.value(), path + "." + it.key());
        } else if (v.is_array()) {
            for (std::size_t i = 0; i < v.size(); ++i)
                find_curves(f, v[i], path + "[" + std::to_string(i) + "]");
        }
    }

    // Owns the documents. It must not grow or be reordered once the constructor has run, because
    // assets_ points into it.
    std::vector<File> files_;
    std::map<std::string, const File*> assets_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckContentValues(const std::string& folder,
                                            const std::vector<eng::DataOverride>& overrides) {
    std::vector<std::string> paths;
    std::error_code ec;
    // The error_code overloads keep a folder that cannot be opened from throwing; it then simply
    // yields no paths.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            paths.push_back(it->path().string());
    // Directory order is unspecified. Sorting keeps the report stable and settles which of two
    // files with the same id is indexed.
    std::sort(paths.begin(), paths.end());
    std::vector<std::pair<std::string, std::string>> texts;
    for (const std::string& p : paths) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        texts.emplace_back(p, text.str());
    }
    // Overrides work on the raw texts, so they have to come before parsing.
    if (!overrides.empty()) eng::apply_overrides(texts, folder, overrides);
    std::vector<File> files;
    for (const auto& [p, text] : texts) {
        try {
            files.push_back({p, eng::parse_json(text)});
        } catch (const eng::JsonTextError&) {
            // the loader names it
        }
    }
    return Checker(std::move(files)).run();
}

// Expects a world and database that LoadContent has already filled, as the build list and the
// known scene names come from them.
std::vector<std::string> CheckBuildScenes(const eng::World& world, const eng::AssetDatabase& assets,
                                          const std::string& folder) {
    std::vector<std::string> problems;
    const std::vector<std::string>& scenes = world.project().build_scenes;
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (!assets.has_scene(scenes[i]))
            problems.push_back((fs::path(folder) / "project.json").string() + ": $.scenes[" + std::to_string(i) +
                               "]: no scene named '" + scenes[i] + "'");
    // A level shown by loading a scene: a name the content lacks leaves the player in an empty world.
    std::vector<std::string> paths;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") paths.push_back(it->path().string());
    std::sort(paths.begin(), paths.end());
    for (const std::string& p : paths) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        Json doc;
        try {
            doc = eng::parse_json(text.str());
        } catch (const eng::JsonTextError&) {
            continue;  // the loader names it
        }
        if (!doc.is_object() || doc.value("type", "") != "Tarnwick.Levels.Multi.LevelScene") continue;
        // Stays null when sceneName is absent or not a string, and such a level is passed over.
        const Json* name = nullptr;
        if (auto f = doc.find("fields"); f != doc.end() && f->is_object())
            if (auto n = f->find("sceneName"); n != f->end() && n->is_string()) name = &*n;
        if (name && !assets.has_scene(name->get<std::string>()))
            problems.push_back(p + ": $.fields.sceneName: no scene named '" + name->get<std::string>() + "'");
    }
    return problems;
}

// The value checks run before the load, so their lines are kept when the loader throws. A
// DataError adds one line and skips the scene check, but the models are still tried.
std::vector<std::string> ValidateContent(const std::string& folder) {
    std::vector<std::string> problems = CheckContentValues(folder);
    try {
        // Declared before the database that is built on it, so it is also destroyed after it.
        eng::World world;
        eng::AssetDatabase assets(world);
        LoadContent(assets, folder);
        for (std::string& p : CheckBuildScenes(world, assets, folder))
            problems.push_back(std::move(p));
    } catch (const eng::DataError& e) {
        problems.push_back(e.what());
    }
    // A model the game cannot read is drawn as a placeholder box; validating says so.
    std::vector<std::string> models;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && eng::mesh::is_model_file(it->path().string()))
            models.push_back(it->path().string());
    std::sort(models.begin(), models.end());
    // Each model is really loaded, and a result without a mesh supplies the reason for its line.
    for (const std::string& model : models)
        if (const eng::mesh::ModelResult r = eng::mesh::load_gltf(model); !r.mesh)
            problems.push_back(model + ": " + r.error + " (it would be drawn as a placeholder box)");
    return problems;
}

}  // namespace app
