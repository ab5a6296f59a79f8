// main() of every test executable: after each test, every static event and static cache is reset
// so that tests never see each other's listeners or singletons.
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/platform/static_registry.h"

namespace {
class ResetStatics : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { eng::static_registry::reset_all(); }
};
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetStatics);
    return RUN_ALL_TESTS();
}
