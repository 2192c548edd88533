/*
 * Checks that the tutorial starts on the first launch and not on later ones, as decided by the
 * GameCount value in LocalSave. Init reads and stores that count and picks the step; InTutorial
 * then follows CurTutorialType.
 */
#include "LogicFixture.h"

#include "logic/TutorialMgr.h"

namespace {

class Logic_TutorialMgr : public LogicFixture {
protected:
    TutorialMgr& tutorial = TutorialMgr::Instance();
};

TEST_F(Logic_TutorialMgr, TheFirstLaunchStoresTheCountBeforeTheTutorialStarts) {
    tutorial.Init();
    EXPECT_EQ(tutorial.CurTutorialType, TutorialType::SelectLine1);
    EXPECT_TRUE(tutorial.InTutorial());
    EXPECT_EQ(tutorial.GameCount(), 1);
    EXPECT_EQ(LocalSave::GetInt("GameCount", 0), 1);
}

TEST_F(Logic_TutorialMgr, EveryLaterLaunchSkipsTheTutorial) {
    for (int stored : {1, 2, 40, -1}) {
        LocalSave::SetInt("GameCount", stored);
        // A step is set beforehand so that None can only come from Init.
        tutorial.CurTutorialType = TutorialType::MergeSoldier1;
        tutorial.Init();
        EXPECT_EQ(tutorial.CurTutorialType, TutorialType::None) << stored;
        EXPECT_FALSE(tutorial.InTutorial());
        EXPECT_EQ(tutorial.GameCount(), stored);
    }
}

TEST_F(Logic_TutorialMgr, ARestartAfterAnUnfinishedTutorialSkipsIt) {
    tutorial.Init();
    tutorial.CurTutorialType = TutorialType::MergeSoldier2;
    // The first Init already stored a count of 1, so this one takes the later-launch path although
    // the tutorial was left at MergeSoldier2.
    tutorial.Init();
    EXPECT_EQ(tutorial.CurTutorialType, TutorialType::None);
    EXPECT_EQ(tutorial.GameCount(), 1);
}

TEST_F(Logic_TutorialMgr, EveryStepButNoneIsTheTutorial) {
    for (TutorialType step :
         {TutorialType::SelectLine1, TutorialType::MergeSoldier1, TutorialType::SelectLine2,
          TutorialType::MergeSoldier2, TutorialType::BuySoldier}) {
        tutorial.CurTutorialType = step;
        EXPECT_TRUE(tutorial.InTutorial()) << Name(step);
    }
}

} // namespace
