#pragma once
/// Buckets a number into threshold ranges and names the bucket, for analytics event names:
/// thresholds 0, 5, 10 name 7 "5.000to10.000" and 12 "10.000more".
#include <string>
#include <vector>

#include "engine/core/data_asset.h"

namespace Tarnwick::KPI {

class MilestoneFormatter : public eng::DataAsset {
  public:
    /// Ascending.
    std::vector<float> Thresholds;
    std::string Prefix;
    std::string Separator = "to";
    std::string Suffix;
    /// Custom numeric pattern of every number in the text.
    std::string DigitStyle = "0.000";
    std::string ThresholdCeilBrokeSufix = "more";
    /// Editor aid: the value `TestInput` formats.
    float input = 0;

    /// True when `value` is at least one of the thresholds.
    bool HasReachedMilestone(float value) const;
    /// The bucket's text, the last threshold with `Suffix` and `ThresholdCeilBrokeSufix` past the
    /// end, or "NoFormatedString" below the first threshold.
    std::string Format(float value) const;
    /// The bucket `value` falls in: the index of its lower threshold (the last one past the end),
    /// or -1 below the first threshold. `Format(value)` is `BucketText(BucketOf(value))`.
    int BucketOf(float value) const;
    /// The text of bucket `index` (as from `BucketOf`); "NoFormatedString" for any other index.
    std::string BucketText(int index) const;
    /// Logs "Input: {input}\nOutput: {Format(input)}".
    void TestInput() const;
};

}  // namespace Tarnwick::KPI
