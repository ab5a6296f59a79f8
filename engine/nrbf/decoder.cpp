/*
 * Decodes a byte stream into string pairs in two stages: the bytes become an object graph, then
 * `graph_walker` checks its shape and copies the strings out. Checks report trouble through
 * `byte_reader::fail`, whose exception is turned into an error result in `decode_string_pairs`.
 * References pass through `target`, which resolves them and refuses cycles, and classes through
 * `expect_class`, which also finds where the members sit. A text budget shared by the whole walk
 * bounds the output, since many pairs may refer to one string.
 */
#include "engine/nrbf/decoder.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <initializer_list>
#include <string>

#include "engine/nrbf/detail/byte_reader.h"
#include "engine/nrbf/detail/object_graph.h"
#include "engine/nrbf/detail/utf8.h"

namespace eng::nrbf {
namespace {

using detail::byte_reader;
using detail::object;
using detail::object_graph;
using detail::object_kind;
using detail::value;
using detail::value_kind;

/// How much text shared strings may add up to, as a multiple of the stream's size.
constexpr std::size_t max_text_ratio = 16;

// Keeps what stands before the first comma, so "Game.Data, Version=1.0" gives "Game.Data"; a name
// without a comma is kept whole.
std::string_view simple_name(std::string_view library) {
    return library.substr(0, library.find(','));
}

/// Names a place in the graph for messages: "Pairs", "Pairs[3]" or "Pairs[3].Key". Formatted
/// only when something is wrong, so the walk itself allocates nothing per pair.
struct place {
    // Index 0 is a real pair, so "no pair" needs a value of its own.
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::string_view root;
    std::size_t pair = none;
    std::string_view member;

    std::string str() const {
        if (pair == none) return std::string(root);
        if (member.empty()) return fmt::format("Pairs[{}]", pair);
        return fmt::format("Pairs[{}].{}", pair, member);
    }
};

constexpr std::array<std::string_view, 1> root_members{"Pairs"};
// The order matters: `walk` reads slot 0 of the resulting indices as the key and slot 1 as the
// value.
constexpr std::array<std::string_view, 2> pair_members{"Key", "Value"};

/// Walks the graph from the root: root class → `Pairs` array → pair objects → `Key`/`Value` strings.
/// The walk has a fixed depth, so a reference back to an object on the current path is reported as
/// a cycle rather than followed.
class graph_walker {
  public:
    // The graph and the names are held by reference and must outlive the walker. A stream of 1000
    // bytes gets a budget of 16000 bytes of text.
    graph_walker(const object_graph& g, const graph_names& names, std::size_t stream_size)
        : g_(g), names_(names), text_budget_(stream_size * max_text_ratio) {}

    // Fills `out` as it goes, so a failure midway leaves pairs behind; `decode_string_pairs`
    // discards them.
    void walk(decode_result& out) {
        const object* root = g_.find(g_.root_id);
        if (root == nullptr)
            byte_reader::fail(g_.header_offset,
                              fmt::format("the root object id {} is not defined", g_.root_id));
        std::array<std::size_t, 1> root_index{};
        expect_class(*root, place{"the root object"}, names_.root_class, root_members, root_index);
        const value& pairs = g_.values_of(*root)[root_index[0]];
        // Returning before `has_pairs_array` is set is what tells a null `Pairs` from an empty
        // array.
        if (pairs.kind == value_kind::null) return;
        const object* array = target(pairs, place{"Pairs"}, {root});
        // A string array has the same kind as an object array, so only its record type can rule it
        // out.
        if (array->kind != object_kind::array ||
            array->record == std::uint8_t(detail::record_type::array_single_string)) {
            byte_reader::fail(pairs.offset, fmt::format("Pairs refers to {}, expected an array of objects",
                                                        describe(*array)));
        }
        if (array->rank != 1)
            byte_reader::fail(array->offset,
                              fmt::format("the Pairs array has rank {}, expected 1", array->rank));
        out.has_pairs_array = true;
        out.pairs.reserve(array->values_count);  // not `length`: null runs make it unbounded by the input
        std::uint32_t pair_class = detail::no_index;  // the last pair class found valid
        std::array<std::size_t, 2> member{};
        std::size_t i = 0;
        for (const value& element : g_.values_of(*array)) {
            if (element.kind == value_kind::null)
                byte_reader::fail(element.offset, place{{}, i}.str() + " is null");
            const object* pair = target(element, place{{}, i}, {root, array});
            // Pairs normally share one class, so names and members are compared only when the
            // class changes, and the indices in `member` stay valid until then. The kind is tested
            // first so that a string or an array still reaches `expect_class` and is refused
            // there.
            if (pair->kind != object_kind::instance || pair->class_index != pair_class) {
                expect_class(*pair, place{{}, i}, names_.element_class, pair_members, member);
                pair_class = pair->class_index;
            }
            const auto values = g_.values_of(*pair);
            string_pair& p = out.pairs.emplace_back();
            // A null key is an error, while a null value reads as an empty string.
            read_string(values[member[0]], place{{}, i, "Key"}, false, {root, array, pair}, p.first);
            read_string(values[member[1]], place{{}, i, "Value"}, true, {root, array, pair}, p.second);
            ++i;
        }
    }

  private:
    std::string describe(const object& o) const {
        switch (o.kind) {
            case object_kind::string:
                return fmt::format("object {}, a string", o.id);
            case object_kind::instance:
                return fmt::format("object {} of class '{}'", o.id, g_.classes[o.class_index].name);
            case object_kind::array:
                return fmt::format("object {}, an array", o.id);
            case object_kind::primitive_array:
                return fmt::format("object {}, an array of primitives", o.id);
        }
        return {};
    }

    /// The object `v` refers to; a primitive, a missing id or an object on `path` is an error.
    const object* target(const value& v, const place& what, std::initializer_list<const object*> path) const {
        if (v.kind == value_kind::primitive)
            byte_reader::fail(v.offset,
                              fmt::format("{} is a primitive value, expected an object", what.str()));
        // Uses the object's index when the value carries one and otherwise looks the id up, which
        // may find nothing.
        const object* o = v.index != detail::no_index ? &g_.objects[v.index] : g_.find(v.id);
        if (o == nullptr) {
            byte_reader::fail(
                v.offset, fmt::format("{} refers to object id {}, which is not defined", what.str(), v.id));
        }
        // Only the objects that enclose this reference are compared. A string used by several
        // pairs is therefore accepted, while a pair whose key refers to the array holding it is
        // refused.
        for (const object* on_path : path) {
            if (o == on_path) {
                byte_reader::fail(
                    v.offset, fmt::format("reference cycle: {} refers back to object {}, which contains it",
                                          what.str(), o->id));
            }
        }
        return o;
    }

    /// Checks that `o` is an instance of `class_name` from the expected library with exactly the
    /// members `names`, in any order; stores the index of each named member in `index`.
    template <std::size_t N>
    void expect_class(const object& o, const place& what, std::string_view class_name,
                      const std::array<std::string_view, N>& names, std::array<std::size_t, N>& index) const {
        // The kind has to be settled before `class_index` is used, as only an instance is known to
        // have a class.
        if (o.kind != object_kind::instance) {
            byte_reader::fail(
                o.offset, fmt::format("{} is {}, expected class '{}'", what.str(), describe(o), class_name));
        }
        const detail::class_info& info = g_.classes[o.class_index];
        if (info.name != class_name) {
            byte_reader::fail(
                o.offset, fmt::format("{} has class '{}', expected '{}'", what.str(), info.name, class_name));
        }
        const auto lib = g_.libraries.find(info.library_id);
        // System classes, and classes whose library id is not listed, are taken to come from
        // "mscorlib".
        const std::string_view library = info.system || lib == g_.libraries.end() ? "mscorlib" : lib->second;
        if (simple_name(library) != simple_name(names_.library)) {
            byte_reader::fail(o.offset, fmt::format("{} (class '{}') is from library '{}', expected '{}'",
                                                    what.str(), info.name, library, names_.library));
        }
        // Equal counts plus every expected name found means there are no extra members. A class
        // listing Value before Key gives the indices 1 and 0; one listing Key twice fails because
        // Value is not found.
        bool exact = info.member_names.size() == N;
        for (std::size_t k = 0; k < N && exact; ++k) {
            exact = false;
            for (std::size_t m = 0; m < info.member_names.size(); ++m) {
                if (info.member_names[m] == names[k]) {
                    index[k] = m;
                    exact = true;
                }
            }
        }
        if (!exact) {
            byte_reader::fail(
                o.offset, fmt::format("{} (class '{}') has the members ({}), expected ({})", what.str(),
                                      info.name, fmt::join(info.member_names, ", "), fmt::join(names, ", ")));
        }
    }

    // Appends to `out`, so the caller passes an empty string; on an accepted null it stays empty.
    void read_string(const value& v, const place& what, bool null_is_empty,
                     std::initializer_list<const object*> path, std::string& out) {
        if (v.kind == value_kind::null) {
            if (!null_is_empty) byte_reader::fail(v.offset, what.str() + " is null");
            return;
        }
        const object* s = target(v, what, path);
        if (s->kind != object_kind::string)
            byte_reader::fail(v.offset,
                              fmt::format("{} refers to {}, expected a string", what.str(), describe(*s)));
        const std::string_view text = g_.text_of(*s);
        // Tested before the subtraction because the budget is unsigned and would wrap to a huge
        // value. A shared string is charged again for each pair that uses it, since each gets its
        // own copy.
        if (text.size() > text_budget_) {
            byte_reader::fail(v.offset,
                              fmt::format("{} makes the table's text more than {} times the stream's size",
                                          what.str(), max_text_ratio));
        }
        text_budget_ -= text.size();
        // Ill-formed UTF-8 is repaired rather than refused. The budget counts the bytes before the
        // repair.
        detail::append_sanitized_utf8(out, text);
    }

    const object_graph& g_;
    const graph_names& names_;
    std::size_t text_budget_;
};

}  // namespace

decode_result decode_string_pairs(std::span<const std::uint8_t> bytes, const graph_names& names) {
    decode_result result;
    try {
        const object_graph graph = detail::read_object_graph(bytes);
        graph_walker(graph, names, bytes.size()).walk(result);
    } catch (const detail::format_failure& failure) {
        // Starts from a fresh result so that pairs read before the failure, and the array flag, do
        // not reach the caller beside the error.
        result = decode_result{};
        result.error = decode_error{failure.message, failure.offset};
    }
    return result;
}

}  // namespace eng::nrbf
