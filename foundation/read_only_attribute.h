#pragma once
/// Marks authored fields that a component fills in itself: they stay registered (copies of the
/// object carry them), but a data file that sets one is refused with the field's name and place.
/// Declared beside the type's registration:
///
///   static const Tarnwick::Utils::ReadOnlyAttribute kReadOnly{
///       "Tarnwick.ForgewellFramework.ProgressBar.BarLevelEvents", {"barController", "chapterCounter"}};
#include <initializer_list>
#include <string_view>

#include "engine/data/read_only_fields.h"

namespace Tarnwick::Utils {

struct ReadOnlyAttribute {
    ReadOnlyAttribute(std::string_view typeFullName, std::initializer_list<std::string_view> fields) {
        for (std::string_view f : fields)
            eng::mark_read_only_field(typeFullName, f);
    }
};

}  // namespace Tarnwick::Utils
