/*
 * Checks how world-space labels are turned into boxes on an 800 × 600 screen without overlapping.
 * Most tests fill a list of inputs by hand and place it with a fixed camera, then look at the
 * placed boxes and the counts of those left out. The last two go through world components instead:
 * one runs the whole pass several times on the same pass object, which remembers what it showed,
 * and the other checks only the gathering step. Inputs hold pointers to their texts, so the
 * strings must stay where they are until the results have been read.
 */
#include "engine/ui/label_pass.h"

#include <gtest/gtest.h>

#include "engine/platform/random.h"
#include "engine/render/camera.h"
#include "engine/render/shape_renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/world_label.h"

namespace {

using eng::ui::LabelInput;
using eng::ui::PlacedLabel;

// Letters 0.55 em, spaces 0.33 em, lines 1 em: boxes are easy to reckon.
const eng::text::ApproximateFace face;
const eng::text::FaceSet faces{&face, nullptr};
constexpr glm::vec2 screen{800, 600};

struct Labels : ::testing::Test {
    eng::testing::Harness h;
    eng::render::Camera* camera = nullptr;
    eng::ui::LabelPass pass;
    std::vector<std::string> texts;  // stable storage for the inputs' texts
    std::vector<LabelInput> inputs;

    void SetUp() override {
        auto& o = h.world().create_object("Camera");
        o.transform().set_position({0, 0, -20});  // looks along +Z at the origin, 20 m away
        camera = &o.add_component<eng::render::Camera>();
        // The inputs keep the addresses of these strings. Growing past the reserved room would
        // move the strings and leave the earlier pointers dangling, so a test must not add more
        // than 1000 labels; the largest adds 400.
        texts.reserve(1000);
    }
    // The returned reference lets a caller adjust the input at once, as with max_size below. It is
    // good only until the next add, because the inputs vector may then reallocate.
    LabelInput& add(const char* text, glm::vec3 at, int priority = 0) {
        texts.emplace_back(text);
        LabelInput in;
        in.world = at;
        in.text = &texts.back();
        in.size = 20;
        in.priority = priority;
        inputs.push_back(in);
        return inputs.back();
    }
    void place() { pass.place(inputs, *camera, screen, faces); }
    // Gives null when the label was not placed. Callers dereference the result directly, so they
    // first assert that the expected number of labels was placed. With repeated texts it finds the
    // first one.
    const PlacedLabel* find(const std::string& text) const {
        for (const PlacedLabel& p : pass.placed())
            if (*p.text == text) return &p;
        return nullptr;
    }
};

testing::AssertionResult pairwise_apart_and_on_screen(const std::vector<PlacedLabel>& placed, float margin) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const PlacedLabel& a = placed[i];
        // Touching an edge is allowed, which matters for a label that was pulled flush against the
        // side of the screen.
        if (a.min.x < 0 || a.min.y < 0 || a.min.x + a.size.x > screen.x || a.min.y + a.size.y > screen.y)
            return testing::AssertionFailure() << "'" << *a.text << "' sticks out of the screen";
        // Starting after i compares each pair once and keeps a label from being tested against
        // itself.
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const PlacedLabel& b = placed[j];
            // Two boxes are apart when a gap of at least the margin separates them on one axis.
            // With a margin of 4, a box from x = 0 that is 50 wide needs its right neighbour at 54
            // or more; at 53 the two must be clear of each other vertically.
            const bool apart = a.min.x >= b.min.x + b.size.x + margin || b.min.x >= a.min.x + a.size.x + margin ||
                               a.min.y >= b.min.y + b.size.y + margin || b.min.y >= a.min.y + a.size.y + margin;
            if (!apart) return testing::AssertionFailure() << "'" << *a.text << "' is drawn over '" << *b.text << "'";
        }
    }
    return testing::AssertionSuccess();
}

TEST_F(Labels, WhereLabelsWouldOverlapTheHigherPriorityKeepsItsPlaceAndTheOthersGiveWay) {
    // Three labels on one point, as "shearing machine" and "new field: 25" were.
    add("new field: 25", {0, 0, 0}, 0);
    // Added second but with the highest priority, so finding it first among the placed labels
    // shows that priority decides and not the order of adding.
    add("shearing machine", {0.1f, 0, 0}, 5);
    add("treadmill", {0, 0.1f, 0}, 1);
    place();
    // Stops the test here on failure, since the lookups below would otherwise dereference null.
    ASSERT_EQ(pass.placed().size(), 3u) << "there is room nearby for all three";
    EXPECT_TRUE(pairwise_apart_and_on_screen(pass.placed(), pass.settings.margin));
    EXPECT_EQ(*pass.placed()[0].text, "shearing machine") << "placed first";
    EXPECT_FALSE(find("shearing machine")->moved);
    EXPECT_TRUE(find("treadmill")->moved);
    EXPECT_TRUE(find("new field: 25")->moved);
    const PlacedLabel& top = *find("shearing machine");
    EXPECT_NEAR(top.min.x + top.size.x / 2, top.anchor.x, 0.01f) << "centred on its anchor";
    EXPECT_NEAR(top.min.y + top.size.y / 2, top.anchor.y, 0.01f);
}

TEST_F(Labels, ACrowdNeverOverlapsAndLowerPrioritiesAreTheOnesLeftOut) {
    // A fixed seed gives the same crowd on every run.
    eng::Random rng(7);
    for (int i = 0; i < 400; ++i) {
        // The camera stands at z = -20, so the depths run from 17 to 50 m and none of these labels
        // is behind it.
        const glm::vec3 at{rng.range_float(-8.0f, 8.0f), rng.range_float(-5.0f, 5.0f), rng.range_float(-3.0f, 30.0f)};
        // Text goes by i % 3 and priority by i % 4. As 3 and 4 share no factor, each priority gets
        // 100 labels with nearly the same mix of short and long texts, so the numbers shown can be
        // compared fairly.
        add(i % 3 == 0 ? "coin pile" : (i % 3 == 1 ? "wool" : "a longer label text"), at, i % 4);
    }
    place();
    EXPECT_TRUE(pairwise_apart_and_on_screen(pass.placed(), pass.settings.margin));
    EXPECT_GT(pass.counts().crowded_out, 0u) << "400 labels do not all fit";
    // An input must end up in exactly one group: placed, crowded out, behind the camera or off the
    // screen. One lost or counted twice breaks the sum.
    EXPECT_EQ(pass.placed().size() + pass.counts().crowded_out + pass.counts().behind + pass.counts().off_screen, 400u);
    // Placing runs from the highest priority down.
    for (std::size_t i = 1; i < pass.placed().size(); ++i)
        EXPECT_GE(pass.placed()[i - 1].priority, pass.placed()[i].priority);
    // Indexed by priority, which i % 4 keeps within 0 to 3.
    int shown[4] = {};
    for (const PlacedLabel& p : pass.placed()) ++shown[p.priority];
    EXPECT_GT(shown[3], shown[2]);
    EXPECT_GT(shown[2], shown[0]) << "higher priorities find room first";
}

TEST_F(Labels, HiddenBehindTheCameraOrOffScreenAndSizedByDistanceWithinLimits) {
    // 5 m behind the camera at z = -20.
    add("behind", {0, 0, -25});
    // At 20 m the view reaches about 15 m to each side, so 40 m is well outside it.
    add("off to the side", {40, 0, 0});
    add("reference", {-4, 3, 0});    // 20 m away: its own size, scaled to the screen height
    add("near", {0, -1, -17}).max_size = 30;  // 3 m away: would be 100 px
    // Size shrinks with distance: 20 × 20 / 200 = 2 before the screen scale is applied, far below
    // the minimum. The limits hold for the final pixels, as the results below show.
    add("far", {4, 3, 180});          // 200 m away: would be 1.5 px
    place();
    EXPECT_EQ(pass.counts().behind, 1u);
    EXPECT_EQ(pass.counts().off_screen, 1u);
    ASSERT_EQ(pass.placed().size(), 3u);
    const float screen_scale = screen.y / pass.settings.reference_screen_height;
    EXPECT_NEAR(find("reference")->pixels, 20.0f * screen_scale, 0.2f);
    EXPECT_FLOAT_EQ(find("near")->pixels, 30.0f);
    EXPECT_FLOAT_EQ(find("far")->pixels, 11.0f) << "the default minimum";
    // The box is the text plus padding.
    const PlacedLabel& r = *find("reference");
    const glm::vec2 text = eng::text::measure_line(faces, "reference", r.pixels);
    // Padding is given in multiples of the letter size and is added on both sides, so it grows and
    // shrinks with the label.
    EXPECT_NEAR(r.size.x, text.x + 2 * pass.settings.padding.x * r.pixels, 1e-3);
    EXPECT_NEAR(r.size.y, text.y + 2 * pass.settings.padding.y * r.pixels, 1e-3);
}

TEST_F(Labels, AtTheScreenEdgeALabelIsPulledInside) {
    // The anchor projects a few pixels from the right edge.
    const float x = 20.0f * std::tan(glm::radians(30.0f)) * screen.x / screen.y * 0.99f;
    // At 0.99 of the half width the anchor lands near 400 + 400 × 0.99 = 796. A box centred there
    // would cross the edge at 800, so it has to be shifted left until it is flush.
    add("edge of the field", {x, 0, 0});
    place();
    ASSERT_EQ(pass.placed().size(), 1u);
    const PlacedLabel& p = pass.placed()[0];
    EXPECT_TRUE(p.moved);
    EXPECT_NEAR(p.min.x + p.size.x, screen.x, 0.01f);
}

TEST_F(Labels, OfTwoEqualLabelsTheOneShownKeepsItsPlaceWhenTheOtherComesNearer) {
    // Real components are needed here, because the pass has to recognise the same label again from
    // one run to the next.
    auto& a = h.world().create_object("A").add_component<eng::ui::WorldLabel>();
    a.text = "A label";
    a.offset = {0, 0, 0};
    auto& b = h.world().create_object("B").add_component<eng::ui::WorldLabel>();
    b.text = "B label";
    // The camera looks along +Z, so a positive z offset puts B half a metre further away than A:
    // 20.5 m against 20 m.
    b.offset = {0, 0, 0.5f};
    // Equal size limits pin both labels to one pixel size, so the change of distance affects only
    // their ranking.
    for (auto* l : {&a, &b}) l->size = 30, l->min_size = 30, l->max_size = 30;
    // Fill the rest of the screen's room around the point so that only one of the two fits.
    pass.settings.margin = 400;
    pass.run(h.world(), *camera, screen, faces);
    ASSERT_EQ(pass.placed().size(), 1u);
    EXPECT_EQ(*pass.placed()[0].text, "A label") << "nearer";
    b.offset = {0, 0, -0.5f};  // now B is nearer
    // The same pass object must be used again. Between equal priorities, having been shown in the
    // previous run outweighs being nearer.
    pass.run(h.world(), *camera, screen, faces);
    ASSERT_EQ(pass.placed().size(), 1u);
    EXPECT_EQ(*pass.placed()[0].text, "A label") << "no swapping back and forth";
    // A higher priority outranks both nearness and having been shown before.
    b.priority = 1;
    pass.run(h.world(), *camera, screen, faces);
    EXPECT_EQ(*pass.placed()[0].text, "B label") << "priority comes first";
}

TEST_F(Labels, GatheringTakesAuthoredTextsOfLiveLabelsAndShapes) {
    auto& target = h.world().create_object("Target");
    target.transform().set_position({1, 0, 2});
    auto& follow = h.world().create_object("Tag").add_component<eng::ui::WorldLabel>();
    // With a target set, the label stands at the target's position plus the offset and not at its
    // own object: (1, 0, 2) + (0, 2, 0) = (1, 2, 2).
    follow.target = &target;
    follow.text = "hello";
    follow.offset = {0, 2, 0};
    follow.priority = 4;
    auto& own = h.world().create_object("Own");
    own.transform().set_position({5, 0, 0});
    // Sets no target and no offset, so it follows its own object. The expected (5, 1, 0) also pins
    // the default offset at one unit up.
    own.add_component<eng::ui::WorldLabel>().text = "me";
    h.world().create_object("Silent").add_component<eng::ui::WorldLabel>();
    auto& crate = h.world().create_object("Crate").add_component<eng::render::ShapeRenderer>();
    // The crate is centred on the origin, so a height of 2 puts its top at y = 1, from where its
    // label offset counts.
    crate.size = {2, 2, 2};
    crate.label = "crate";
    crate.label_priority = 2;
    crate.label_bold = false;
    h.world().create_object("Unlabelled").add_component<eng::render::ShapeRenderer>();

    std::vector<LabelInput> got;
    eng::ui::LabelPass::gather(h.world(), got);
    // The indices below rely on the order of gathering, world labels before shapes.
    ASSERT_EQ(got.size(), 3u) << "no label without a text, and no object names";
    EXPECT_EQ(got[0].world, glm::vec3(1, 2, 2));
    EXPECT_EQ(got[0].priority, 4);
    // The style was not set on this label, so this pins bold as the default.
    EXPECT_EQ(got[0].style, eng::text::FontStyle::bold);
    EXPECT_EQ(got[1].world, glm::vec3(5, 1, 0));
    EXPECT_EQ(*got[2].text, "crate");
    EXPECT_EQ(got[2].world, glm::vec3(0, 1, 0) + crate.label_offset) << "above the shape's top";
    EXPECT_EQ(got[2].priority, 2);
    EXPECT_EQ(got[2].style, eng::text::FontStyle::regular);

    // Removes one label through its target and the other through its own object, leaving the crate
    // as the only source.
    h.world().destroy(target);
    own.set_active(false);
    h.step();
    got.clear();
    eng::ui::LabelPass::gather(h.world(), got);
    ASSERT_EQ(got.size(), 1u) << "a label whose target is gone, or whose object is inactive, is not shown";
    EXPECT_EQ(*got[0].text, "crate");
}

}  // namespace
