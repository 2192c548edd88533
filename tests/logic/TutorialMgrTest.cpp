/*
 * Checks when TutorialMgr::Init starts the tutorial and when it skips it. The decision rests on
 * the save: with no GameCount and no sign of progress the first step is set, otherwise the step
 * becomes None. Init also stores a count of 1 if there was none, so a second Init on the same save
 * takes the skipping path. The step lives in a singleton and outlasts a call to Init.
 */
#include "LogicFixture.h"

#include "logic/TutorialMgr.h"

namespace {

class LogicTutorialMgr : public LogicFixture {
protected:
    TutorialMgr& tutorial = TutorialMgr::Instance();
};

TEST_F(LogicTutorialMgr, TheFirstLaunchStoresTheCountBeforeTheTutorialStarts) {
    tutorial.Init();
    EXPECT_EQ(tutorial.CurTutorialType, TutorialType::SelectLine1);
    EXPECT_TRUE(tutorial.InTutorial());
    EXPECT_EQ(tutorial.GameCount(), 1);
    EXPECT_EQ(LocalSave::GetInt("GameCount", 0), 1);
}

TEST_F(LogicTutorialMgr, EveryLaterLaunchSkipsTheTutorial) {
    for (int stored : {1, 2, 40, -1}) {
        LocalSave::SetInt("GameCount", stored);
        // Set to a real step first, so that None afterwards proves Init cleared it.
        tutorial.CurTutorialType = TutorialType::MergeSoldier1;
        tutorial.Init();
        EXPECT_EQ(tutorial.CurTutorialType, TutorialType::None) << stored;
        EXPECT_FALSE(tutorial.InTutorial());
        EXPECT_EQ(tutorial.GameCount(), stored);
    }
}

TEST_F(LogicTutorialMgr, ARestartAfterAnUnfinishedTutorialSkipsIt) {
    tutorial.Init();
    tutorial.CurTutorialType = TutorialType::MergeSoldier2;
    tutorial.Init();
    EXPECT_EQ(tutorial.CurTutorialType, TutorialType::None);
    // The count stored by the first Init is what decides here, and the second Init does not raise
    // it.
    EXPECT_EQ(tutorial.GameCount(), 1);
}

TEST_F(LogicTutorialMgr, EveryStepButNoneIsTheTutorial) {
    for (TutorialType step :
         {TutorialType::SelectLine1, TutorialType::MergeSoldier1, TutorialType::SelectLine2,
          TutorialType::MergeSoldier2, TutorialType::BuySoldier}) {
        tutorial.CurTutorialType = step;
        EXPECT_TRUE(tutorial.InTutorial()) << Name(step);
    }
}

// An older or edited save has progress but no count: it is a player's, who is not shown the tutorial.
class TutorialStart : public LogicTutorialMgr {};

TEST_F(TutorialStart, ASaveWithProgressButNoCountSkipsTheTutorial) {
    struct Stored {
        const char* key;
        const char* text; // null: the int 2
    };
    for (const Stored stored :
         {Stored{"Wave_Key", nullptr}, Stored{"BestWave_Key", nullptr}, Stored{"Cost_Key", nullptr},
          Stored{"GOLD_CUR_LEVEL", nullptr}, Stored{"GUN_CUR_LEVEL", nullptr},
          Stored{"Soldier_LV_List_Key", "[[1],[],[]]"}, Stored{"Diamond", "40"}}) {
        // The Init of the pass before stored GameCount, which alone would skip the tutorial and
        // hide whether this key does.
        LocalSave::DeleteAll();
        if (stored.text)
            LocalSave::SetString(stored.key, stored.text);
        else
            LocalSave::SetInt(stored.key, 2);
        tutorial.Init();
        EXPECT_EQ(tutorial.CurTutorialType, TutorialType::None) << stored.key;
        EXPECT_EQ(LocalSave::GetInt("GameCount", 0), 1) << stored.key;
    }
}

TEST_F(TutorialStart, KeysEveryBootWritesAreNoProgress) {
    // Skipping needs a key that shows progress, so a save that is merely not empty still starts
    // the tutorial.
    LocalSave::SetString("LAST_DATE_TIME", "1/3/2027 10:00:00 AM");
    LocalSave::SetInt("CurLanguage", 10);
    tutorial.Init();
    EXPECT_EQ(tutorial.CurTutorialType, TutorialType::SelectLine1);
}

} // namespace
