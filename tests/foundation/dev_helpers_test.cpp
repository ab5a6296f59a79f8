/*
 * Lets PlayerNominator fill text labels during a world step and reads the result back from the
 * label texts and the log. The first part has as many names as labels, and the second has no free
 * name left.
 */
#include "foundation/dev_helpers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/testing/harness.h"
#include "engine/ui/text_label.h"

namespace {

using namespace Tarnwick::Utils;

TEST(PlayerNominator, EachLabelGetsAFlagTagAndADistinctNameAndTooFewNamesIsAnErrorNotAHang) {
    eng::testing::Harness h;
    auto& o = h.world().create_object("Names");
    std::vector<eng::ui::TextLabel*> labels;
    for (int i = 0; i < 3; ++i)
        labels.push_back(&h.world().create_object("L", &o.transform()).add_component<eng::ui::TextLabel>());
    auto& n = o.add_component<PlayerNominator>();
    for (auto* l : labels)
        n.nameTextObjects.emplace_back(l);
    n.definitions = {{Country::None, {"Ana", "Bo"}}, {Country::Japan, {"Ken"}}};
    h.step(1);
    std::set<std::string> names;
    for (auto* l : labels) {
        const bool flagged =
            l->text.starts_with("<sprite name=\"BL\"> ") || l->text.starts_with("<sprite name=\"JP\"> ");
        EXPECT_TRUE(flagged) << l->text;
        // The name starts after the two characters that close the tag. A name given twice would
        // collapse in the set and fail the comparison below.
        names.insert(l->text.substr(l->text.find("> ") + 2));
    }
    EXPECT_EQ(names, (std::set<std::string>{"Ana", "Bo", "Ken"}));

    auto& more = h.world().create_object("More");
    auto& extra = h.world().create_object("Extra", &more.transform()).add_component<eng::ui::TextLabel>();
    auto& n2 = more.add_component<PlayerNominator>();
    n2.nameTextObjects.emplace_back(&extra);
    n2.definitions = {{Country::Brazil, {"Ana"}}};
    // The only defined name already counts as used, so the step must end in an error instead of
    // searching on.
    n2.usedNames = {"Ana"};
    h.step(1);
    EXPECT_TRUE(h.log().contains("more name labels than distinct names", eng::log::Level::error));
    // A value outside the enum falls back to BL.
    EXPECT_EQ(CountryCode(static_cast<Country>(42)), std::string("BL"));
}

}  // namespace
