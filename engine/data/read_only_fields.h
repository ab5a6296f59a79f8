#pragma once
/// Fields an object fills in itself at run time (a reference it finds, a count it keeps). They stay
/// registered, so copies of the object carry them, but a data file that gives one fails to load with
/// the field's name and place. Marked once per type, at start-up:
///
///   static const bool kMarked = eng::mark_read_only_field("Demo.Bar", "levelsAmount");
#include <string_view>

namespace eng {

/// Marks field `field` of the type registered as `type_full_name`. Returns true (for static use).
bool mark_read_only_field(std::string_view type_full_name, std::string_view field);
/// Whether that field of that type is marked.
bool is_read_only_field(std::string_view type_full_name, std::string_view field);

}  // namespace eng
