#pragma once
// The generic object graph of an MS-NRBF stream: every object record by id, with its member or
// element values still unresolved. Reading checks the record layout; what the graph means is for
// the caller to check. Internal.
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/nrbf/detail/format.h"

namespace eng::nrbf::detail {

inline constexpr std::uint32_t no_index = std::numeric_limits<std::uint32_t>::max();

enum class value_kind : std::uint8_t { null, reference, primitive };

/// A member or element value. Objects written inline become references to their own id.
/// Offsets are 32-bit: the reader refuses inputs of 4 GiB or more.
struct value {
    value_kind kind = value_kind::null;
    std::uint32_t null_count = 1;    ///< run length of a null (only arrays hold runs longer than 1)
    std::int32_t id = 0;             ///< referenced object id
    std::uint32_t index = no_index;  ///< index into `objects` when known while reading (inline objects)
    std::uint32_t offset = 0;        ///< where the value's record starts
};

/// The metadata of a class record, shared by later class-with-id records.
struct class_info {
    std::string_view name;
    std::vector<std::string_view> member_names;
    std::vector<binary_type> member_types;          ///< empty when the record carried no member types
    std::vector<primitive_type> member_primitives;  ///< for primitive members, parallel to the types
    std::int32_t library_id = 0;                    ///< 0 for system classes
    bool system = false;
};

enum class object_kind : std::uint8_t { string, instance, array, primitive_array };

struct object {
    object_kind kind = object_kind::string;
    std::uint8_t record = 0;  ///< the record type that defined it
    std::uint8_t rank = 1;    ///< arrays
    std::int32_t id = 0;
    std::uint32_t offset = 0;      ///< where its record starts
    std::uint32_t text_begin = 0;  ///< string: its bytes in the input
    std::uint32_t text_size = 0;
    std::uint32_t class_index = no_index;  ///< instance: into `classes`
    std::uint32_t values_begin = 0;        ///< instance members or array elements, into `values`
    std::uint32_t values_count = 0;
    std::int32_t length = 0;  ///< arrays: element count
};

/// Object ids → object indices: a flat table for the small positive ids writers use, a map for
/// any other id.
class object_index {
  public:
    /// Ids below `dense_limit` use the flat table.
    explicit object_index(std::size_t dense_limit) : dense_(dense_limit, 0) {}

    /// Adds `id`; returns the index already held for it, or `no_index` when it is new.
    std::uint32_t insert(std::int32_t id, std::uint32_t index) {
        if (id > 0 && std::size_t(id) < dense_.size()) {
            std::uint32_t& slot = dense_[std::size_t(id)];
            if (slot != 0) return slot - 1;
            slot = index + 1;
            return no_index;
        }
        const auto [it, fresh] = sparse_.emplace(id, index);
        return fresh ? no_index : it->second;
    }
    std::uint32_t find(std::int32_t id) const {
        if (id > 0 && std::size_t(id) < dense_.size()) return dense_[std::size_t(id)] - 1;
        const auto it = sparse_.find(id);
        return it == sparse_.end() ? no_index : it->second;
    }

  private:
    std::vector<std::uint32_t> dense_;  // index + 1, 0 for none
    std::unordered_map<std::int32_t, std::uint32_t> sparse_;
};

struct object_graph {
    explicit object_graph(std::span<const std::uint8_t> input)
        : bytes(input), index_of(input.size() / 6 + 2) {}  // an object record takes at least six bytes

    std::span<const std::uint8_t> bytes;
    std::int32_t root_id = 0;
    std::size_t header_offset = 0;
    std::vector<object> objects;
    std::vector<value> values;
    std::vector<class_info> classes;
    object_index index_of;
    std::unordered_map<std::int32_t, std::string_view> libraries;

    /// The object with `id`, or null.
    const object* find(std::int32_t id) const {
        const std::uint32_t i = index_of.find(id);
        return i == no_index ? nullptr : &objects[i];
    }
    std::span<const value> values_of(const object& o) const {
        return std::span<const value>(values).subspan(o.values_begin, o.values_count);
    }
    std::string_view text_of(const object& o) const {
        return {reinterpret_cast<const char*>(bytes.data()) + o.text_begin, o.text_size};
    }
};

/// Reads every record of `bytes`, from the header to the end record. Throws `format_failure`.
object_graph read_object_graph(std::span<const std::uint8_t> bytes);

}  // namespace eng::nrbf::detail
