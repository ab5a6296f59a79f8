/*
 * Answers questions about a JSON value behind an opaque pointer by casting it back to the library
 * type. The type tests, size, find and for_each_member accept an empty view, while the as_
 * conversions and at need a valid one.
 */
#include "engine/data/json_view.h"

#include <nlohmann/json.hpp>

namespace eng {
namespace {
using ordered = nlohmann::ordered_json;
// The pointer must address an ordered_json; the cast cannot check this.
const ordered& j(const void* v) { return *static_cast<const ordered*>(v); }
}  // namespace

bool JsonView::is_null() const { return !v_ || j(v_).is_null(); }
bool JsonView::is_bool() const { return v_ && j(v_).is_boolean(); }
bool JsonView::is_number() const { return v_ && j(v_).is_number(); }
// True for 3 but false for 3.0, which the library parses as a floating-point number.
bool JsonView::is_integer() const { return v_ && j(v_).is_number_integer(); }
bool JsonView::is_string() const { return v_ && j(v_).is_string(); }
bool JsonView::is_array() const { return v_ && j(v_).is_array(); }
bool JsonView::is_object() const { return v_ && j(v_).is_object(); }

std::string_view JsonView::kind() const {
    if (!v_) return "nothing";
    switch (j(v_).type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "boolean";
        case nlohmann::json::value_t::string: return "string";
        case nlohmann::json::value_t::array: return "array";
        case nlohmann::json::value_t::object: return "object";
        // Signed, unsigned and floating-point values have separate type tags and all end here.
        default: return "number";
    }
}

bool JsonView::as_bool() const { return j(v_).get<bool>(); }
double JsonView::as_number() const { return j(v_).get<double>(); }
std::int64_t JsonView::as_integer() const { return j(v_).get<std::int64_t>(); }
std::string JsonView::as_string() const { return j(v_).get<std::string>(); }

// A string counts as 1, whatever its length.
std::size_t JsonView::size() const { return v_ ? j(v_).size() : 0; }
JsonView JsonView::at(std::size_t index) const { return JsonView(&j(v_)[index]); }

JsonView JsonView::find(std::string_view key) const {
    // An empty view fails this test too, so lookups can be chained.
    if (!is_object()) return JsonView();
    auto it = j(v_).find(key);
    return it == j(v_).end() ? JsonView() : JsonView(&*it);
}

void JsonView::for_each_member(const std::function<void(const std::string&, JsonView)>& f) const {
    if (!is_object()) return;
    for (auto it = j(v_).begin(); it != j(v_).end(); ++it) f(it.key(), JsonView(&it.value()));
}

}  // namespace eng
