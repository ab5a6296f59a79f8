/*
 * Names the threshold range a number falls in, in two steps that can be used apart: one search
 * gives the range's index, and a second step turns an index into text. Nothing is cached, so a
 * changed threshold or text field counts from the next call.
 */
#include "analytics/milestone_formatter.h"

#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/platform/number_format.h"

namespace Tarnwick::KPI {

bool MilestoneFormatter::HasReachedMilestone(float value) const {
    for (auto it = Thresholds.rbegin(); it != Thresholds.rend(); ++it)
        if (value >= *it) return true;
    return false;
}

// A range includes its lower threshold and excludes its upper one: with 0, 5, 10, the value 5
// gives 1, 10 gives 2 and -1 gives -1.
int MilestoneFormatter::BucketOf(float value) const {
    // The 1 is added to i because size() is unsigned: size() - 1 would wrap round for an empty
    // list.
    for (std::size_t i = 0; i + 1 < Thresholds.size(); ++i)
        if (Thresholds[i] <= value && value < Thresholds[i + 1]) return static_cast<int>(i);
    if (!Thresholds.empty() && value >= Thresholds.back()) return static_cast<int>(Thresholds.size()) - 1;
    return -1;
}

std::string MilestoneFormatter::BucketText(int index) const {
    auto number = [&](float v) { return eng::text::format_custom(v, DigitStyle); };
    if (index < 0 || static_cast<std::size_t>(index) >= Thresholds.size()) return "NoFormatedString";
    const std::size_t i = static_cast<std::size_t>(index);
    // The last range has no upper end, and its text leaves out Prefix.
    if (i + 1 == Thresholds.size()) return number(Thresholds.back()) + Suffix + ThresholdCeilBrokeSufix;
    // Without a separator the lower threshold alone names the range.
    if (Separator.empty()) return Prefix + number(Thresholds[i]) + Suffix;
    return Prefix + number(Thresholds[i]) + Separator + number(Thresholds[i + 1]) + Suffix;
}

std::string MilestoneFormatter::Format(float value) const { return BucketText(BucketOf(value)); }

void MilestoneFormatter::TestInput() const {
    eng::log::info("Input: " + eng::text::format_float_g7(input) + "\nOutput: " + Format(input));
}

}  // namespace Tarnwick::KPI

WK_ASSET(Tarnwick::KPI::MilestoneFormatter, "Tarnwick.KPI.MilestoneFormatter") {
    using Tarnwick::KPI::MilestoneFormatter;
    f.field("Thresholds", &MilestoneFormatter::Thresholds);
    f.field("Prefix", &MilestoneFormatter::Prefix);
    f.field("Separator", &MilestoneFormatter::Separator);
    f.field("Suffix", &MilestoneFormatter::Suffix);
    f.field("DigitStyle", &MilestoneFormatter::DigitStyle);
    f.field("ThresholdCeilBrokeSufix", &MilestoneFormatter::ThresholdCeilBrokeSufix);
    f.field("input", &MilestoneFormatter::input);
}
