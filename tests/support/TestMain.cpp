#include "support/ResetGlobals.h"

#include <gtest/gtest.h>

namespace {

// Every test starts from the state of a fresh process, whatever ran before it in this one.
class ResetBeforeEachTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { test::ResetGlobals(); }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return RUN_ALL_TESTS();
}
