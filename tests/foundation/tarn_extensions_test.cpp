/*
 * Pins down two small helpers at their edges: the emptiness check on pointers, references and
 * optionals, and the mapping of a flat vector onto the ground plane.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/tarn_icollection_extensions.h"
#include "foundation/tarn_vector2_extensions.h"

namespace {

TEST(TarnExtensions, IsInvalidOrEmptyForMissingEmptyAndFilledCollections) {
    using TarnICollectionExtensions::IsInvalidOrEmpty;
    // A null pointer counts as empty, just like an optional without a value.
    const std::vector<int>* missing = nullptr;
    const std::vector<int> empty;
    const std::vector<int> filled{1};
    std::optional<std::string> none;
    EXPECT_TRUE(IsInvalidOrEmpty(missing));
    EXPECT_TRUE(IsInvalidOrEmpty(&empty));
    EXPECT_TRUE(IsInvalidOrEmpty(empty));
    EXPECT_FALSE(IsInvalidOrEmpty(&filled));
    EXPECT_FALSE(IsInvalidOrEmpty(filled));
    EXPECT_TRUE(IsInvalidOrEmpty(none));
    none = "x";
    EXPECT_FALSE(IsInvalidOrEmpty(none));
}

TEST(TarnExtensions, FromPlaneToVector3PutsTheVectorOnTheGround) {
    // The second component becomes z and the height is 0.
    EXPECT_EQ(TarnVector2Extensions::FromPlaneToVector3({2.0f, -3.0f}), glm::vec3(2.0f, 0.0f, -3.0f));
}

}  // namespace
