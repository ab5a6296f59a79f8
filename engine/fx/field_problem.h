#pragma once
/// A problem of authored settings: the field as named in data files ("startLifetime") and what is
/// wrong with it. Both empty when the settings are fine.
#include <string>

namespace eng::fx {

struct FieldProblem {
    std::string field;
    std::string problem;
    explicit operator bool() const { return !field.empty(); }
};

}  // namespace eng::fx
