#pragma once
/// State while reading one data file: its name, the JSON path being read (for messages), the
/// objects of the file by local id, and the asset database for references to other files.
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/data/data_error.h"

namespace eng {

class AssetDatabase;
class SceneObject;
struct TypeInfo;
class JsonView;

class LoadContext {
public:
    LoadContext(std::string file, AssetDatabase* assets) : file_(std::move(file)), assets_(assets) {}

    const std::string& file() const { return file_; }
    AssetDatabase* assets() const { return assets_; }

    /// Enters a member or an array element of the path ("fields", "speed" / index 3).
    void push(std::string_view key);
    void push(std::size_t index);
    /// Enters a ready-made segment (".objects[2]").
    void push_raw(std::string segment) { path_.push_back(std::move(segment)); }
    void pop() { path_.pop_back(); }
    /// "$.objects[2].components[0].fields.speed"
    std::string path() const;
    [[noreturn]] void fail(const std::string& problem) const;

    /// Objects of this file by their local id.
    std::unordered_map<std::string, SceneObject*> locals;

    /// Resolves a reference value: null, {"$ref": local id [, "component": type]} or
    /// {"$asset": id}. `want` is the wanted type (a component, asset or scene-object type), or
    /// nullptr for any object. Fails on dangling or mistyped references.
    Object* resolve_reference(const JsonView& value, const TypeInfo* want, bool want_scene_object,
                              bool (*is_instance)(const Object*), std::string_view want_label);

private:
    std::string file_;
    AssetDatabase* assets_;
    std::vector<std::string> path_;
};

/// RAII path segment.
class PathScope {
public:
    template <class K>
    PathScope(LoadContext& ctx, K key) : ctx_(ctx) { ctx_.push(key); }
    ~PathScope() { ctx_.pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    LoadContext& ctx_;
};

/// Maps originals to their copies while a template is instantiated or an asset cloned, so that
/// references inside the copied tree point into the copy.
class CopyContext {
public:
    /// Records the copy of `original` (each original once).
    void add(const Object* original, Object* copy) {
        pairs_.push_back({original, copy});
        sorted_ = false;
    }
    /// Sorts the pairs for the lookups of `remap` (unsorted, it searches them one by one).
    void seal() {
        std::sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) { return a.original < b.original; });
        sorted_ = true;
    }
    /// Forgets every pair and keeps the room (instantiation reuses one context per nesting level).
    void clear() {
        pairs_.clear();
        sorted_ = true;
    }
    Object* remap(Object* original) const {
        if (sorted_) {
            auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original,
                                       [](const Pair& p, const Object* o) { return p.original < o; });
            return it != pairs_.end() && it->original == original ? it->copy : original;
        }
        for (const Pair& p : pairs_)
            if (p.original == original) return p.copy;
        return original;
    }

private:
    struct Pair {
        const Object* original;
        Object* copy;
    };
    std::vector<Pair> pairs_;
    bool sorted_ = true;
};

}  // namespace eng
