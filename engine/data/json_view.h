#pragma once
/// A read-only view of a JSON value that keeps the JSON library out of widely included headers.
/// Codecs read field values through it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class JsonView {
public:
    JsonView() = default;
    /// Wraps a value of the JSON library (`const nlohmann::json*` as an opaque pointer).
    explicit JsonView(const void* value) : v_(value) {}

    bool valid() const { return v_ != nullptr; }
    bool is_null() const;
    bool is_bool() const;
    bool is_number() const;
    bool is_integer() const;
    bool is_string() const;
    bool is_array() const;
    bool is_object() const;
    /// "null", "boolean", "number", "string", "array" or "object".
    std::string_view kind() const;

    bool as_bool() const;
    double as_number() const;
    std::int64_t as_integer() const;
    std::string as_string() const;

    std::size_t size() const;
    JsonView at(std::size_t index) const;
    /// The member `key` of an object, or an invalid view.
    JsonView find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key).valid(); }
    /// Calls `f` for each member of an object, in document order.
    void for_each_member(const std::function<void(const std::string&, JsonView)>& f) const;

    const void* raw() const { return v_; }

private:
    const void* v_ = nullptr;
};

}  // namespace eng
