#pragma once
// Comparing vectors in tests, with a message that shows both sides.
#include <gtest/gtest.h>
#include <glm/glm.hpp>

namespace wk_test {

/// Every component of `got` within `tolerance` of `want`.
inline testing::AssertionResult near(glm::vec3 got, glm::vec3 want, float tolerance = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(got - want), glm::vec3(tolerance))))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") expected ("
                                       << want.x << ", " << want.y << ", " << want.z << ")";
}

}  // namespace wk_test
