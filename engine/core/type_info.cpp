#include "engine/core/type_info.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

namespace eng::types {
namespace {

struct Registry {
    std::vector<TypeInfo*> list;
    std::unordered_map<std::string, TypeInfo*> by_full;
    std::unordered_map<std::string, std::vector<TypeInfo*>> by_short;
    std::unordered_map<std::type_index, TypeInfo*> by_cpp;
};

/// Lookup keys each type has room for from its registration (there are about a hundred classes
/// that components are looked up by).
constexpr std::size_t kIsAReserved = 256;

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void add(TypeInfo* info) {
    Registry& r = registry();
    auto [it, inserted] = r.by_full.emplace(info->full_name, info);
    if (!inserted) {
        for (auto& t : r.list) if (t == it->second) t = info;
        auto& shorts = r.by_short[it->second->short_name];
        for (auto& t : shorts) if (t == it->second) t = info;
        it->second = info;
        return;
    }
    r.list.push_back(info);
    r.by_short[info->short_name].push_back(info);
    // Room for the answers of typed lookups: a type first asked about in a steady frame (an object
    // entering a trigger for the first time) then records it without allocating.
    if (info->is_a.capacity() < kIsAReserved) info->is_a.reserve(kIsAReserved);
}

const TypeInfo* find(std::string_view name) {
    Registry& r = registry();
    std::string key(name);
    if (auto it = r.by_full.find(key); it != r.by_full.end()) return it->second;
    if (auto it = r.by_short.find(key); it != r.by_short.end() && it->second.size() == 1) return it->second[0];
    return nullptr;
}

const std::vector<TypeInfo*>& all() { return registry().list; }

const TypeInfo* find(const std::type_info& cpp_type) {
    auto& m = registry().by_cpp;
    auto it = m.find(std::type_index(cpp_type));
    return it == m.end() ? nullptr : it->second;
}

void bind(const std::type_info& cpp_type, TypeInfo* info) { registry().by_cpp[std::type_index(cpp_type)] = info; }

std::uint32_t new_lookup_key() {
    static std::uint32_t next = 0;
    return next++;
}

void remember_is_a(const TypeInfo& type, std::uint32_t key, bool yes) {
    if (key >= type.is_a.size()) {
        if (key >= type.is_a.capacity()) type.is_a.reserve(std::max<std::size_t>(key + 1, 2 * type.is_a.capacity()));
        type.is_a.resize(key + 1, 0);
    }
    type.is_a[key] = yes ? 1 : 2;
}

}  // namespace eng::types
