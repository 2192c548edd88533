/*
 * Checks how diamonds poured into a city building become progress, then an unlock, and later
 * income, using the game booted through the fixture. A pour takes its amount from the balance and
 * writes it to the save at once, while the record's cost rises only as the flying diamonds land,
 * so the tests wait three seconds before reading the landed state. Saved values have to be written
 * before the boot, which reads them. The income tests move the clock instead of waiting, and a
 * restart is imitated by building a second record from the same save.
 */
#include "city/CityFixture.h"
#include "core/DateTime.h"
#include "core/TimeSpan.h"
#include "engine/ui/UiImage.h"
#include "engine/view/MeshRenderer.h"
#include "refdata/RefBuild.h"

#include <gtest/gtest.h>

namespace {

class CityBuildView : public CityFixture {};

// A tie goes to the even number: 75 / 50 = 1.5 rounds up to 2, 125 / 50 = 2.5 rounds down to 2,
// and 175 / 50 = 3.5 gives 4. The floor of one keeps a building that costs 0 from having a step of
// 0.
TEST(CityBuildViewStep, IsAFiftiethOfTheCostRoundedHalfToEvenAndAtLeastOne) {
    struct Case {
        double cost, step;
    };
    for (const Case& c : {Case{1000, 20}, Case{75, 2}, Case{125, 2}, Case{175, 4}, Case{40, 1}, Case{0, 1},
                          Case{300, 6}, Case{3500, 70}})
        EXPECT_EQ(BuildView::CountPerAdd(c.cost), c.step) << c.cost;
}

// The first building whose pour step is at least `least` diamonds (the shipped costs decide which).
int FirstWithStep(int least) {
    const auto& records = LevelMgr::Instance().buildInfoList;
    for (std::size_t k = 0; k < records.size(); ++k)
        if (BuildView::CountPerAdd(records[k].GetUnlockCost()) >= least) return static_cast<int>(k);
    return -1;
}

TEST_F(CityBuildView, AStepPoursNoMoreThanTheStepTheMissingAmountOrTheBalance) {
    BootCity(1000);
    const int k = FirstWithStep(3);
    ASSERT_GE(k, 0) << "no building costs enough for a step of three diamonds";
    BuildView& build = Build(k);
    const double cost = Record(k).GetUnlockCost();
    const double step = BuildView::CountPerAdd(cost);
    ASSERT_EQ(build.perAddCash, step);
    struct Case {
        double curCash, balance, expected;
    };
    // The step has to be at least 3 so that the 2 still missing in the second case, and the
    // balance of 2 in the third, are each the smallest of the three limits. A full building or an
    // empty balance gives 0.
    for (const Case& c :
         {Case{0, 1000, step}, Case{cost - 2, 1000, 2}, Case{0, 2, 2}, Case{cost, 1000, 0}, Case{0, 0, 0}}) {
        CurrencyMgr::Instance().SetDiamond(c.balance);
        EXPECT_EQ(build.CountCost(c.curCash, CurrencyType::Diamond), c.expected)
            << c.curCash << " " << c.balance;
    }
    CurrencyMgr::Instance().SetDiamond(1000);
    // Paying in Cash is capped by the gold balance, so the 1000 diamonds set above have no effect
    // on this amount.
    EXPECT_EQ(build.CountCost(0, CurrencyType::Cash), std::min(step, CurrencyMgr::Instance().Gold()));
}

TEST_F(CityBuildView, ABalanceShortOfAStepPoursWhatIsLeftThenNothing) {
    BootCity();
    // A step of at least 2 keeps the last partial pour, step - 1, above zero, so it can be told
    // from the pour that finds nothing left.
    const int k = FirstWithStep(2);
    ASSERT_GE(k, 1) << "the test pours into a building after an unlocked one";
    const double step = BuildView::CountPerAdd(Record(k).GetUnlockCost());
    double before = 0.0;
    for (int i = 0; i < k; ++i) before += Record(i).GetUnlockCost();
    // With a step of 2 this leaves 3 diamonds once the earlier buildings are paid, and the pours
    // below then give 2, 1 and 0.
    CurrencyMgr::Instance().SetDiamond(before + step + (step - 1));
    for (int i = 0; i < k; ++i) {
        while (Pour(i) > 0) {
        }
        // The next building takes nothing until this one is unlocked, and that happens only when
        // its diamonds have landed.
        Seconds(3);
        ASSERT_TRUE(Record(i).IsUnlock()) << i;
    }
    EXPECT_EQ(Pour(k), step);
    EXPECT_EQ(Pour(k), step - 1);
    EXPECT_EQ(Pour(k), 0);
    EXPECT_EQ(Diamonds(), 0);
    Seconds(3);
    EXPECT_EQ(Record(k).Cost(), 2 * step - 1);
    EXPECT_FALSE(Record(k).IsUnlock());
}

TEST_F(CityBuildView, DiamondsInFlightAreSavedWithTheBuildingAndCountAtTheNextBoot) {
    BootCity(1000);
    const int cost = static_cast<int>(Record(0).GetUnlockCost());
    const std::string saved = std::to_string(cost);
    while (Pour(0) > 0) {
    }
    // All of it left the balance; none has landed.
    EXPECT_EQ(Diamonds(), 1000 - cost);
    EXPECT_EQ(Record(0).Cost(), 0);
    EXPECT_EQ(LocalSave::GetString("BUILD_CUR_COST_0", ""), saved);
    // A game killed now boots with the building paid (and the city unlocks it, as any paid building).
    const BuildInfo booted(0, *Record(0).RefBuild);
    EXPECT_EQ(booted.Cost(), cost);
    Seconds(3);
    EXPECT_TRUE(Record(0).IsUnlock());
    EXPECT_EQ(LocalSave::GetString("BUILD_CUR_COST_0", ""), saved);
}

TEST_F(CityBuildView, TheBuildingsFollowTheMapsChildrenAndTheRecordsOrder) {
    BootCity();
    ASSERT_EQ(City().buildList.size(), LevelMgr::Instance().buildInfoList.size());
    ASSERT_GE(City().buildList.size(), 8u);
    for (int k = 0; k < static_cast<int>(City().buildList.size()); ++k) {
        // Comparing addresses shows that the view holds the level manager's own record; a copy
        // with the same values would miss later changes.
        EXPECT_EQ(Build(k).buildInfo, &Record(k)) << k;
        EXPECT_EQ(Build(k).ItemGo->SiblingIndex(), k);
        // The closing underscore keeps Build_1_ from matching a name that starts with Build_10_.
        EXPECT_TRUE(Build(k).ItemGo->Name().starts_with("Build_" + std::to_string(k) + "_"));
        EXPECT_EQ(Look(k), k == 0 ? "fundable" : "waiting") << k;
        // The parts the views look up, on every building.
        const BuildView& b = Build(k);
        ASSERT_NE(b.buildRender, nullptr) << k;
        EXPECT_EQ(b.buildRender->MaterialCount(), 2) << k;
        EXPECT_NE(b.lookCenter, nullptr) << k;
        for (const char* part : {"Body", "Site"}) EXPECT_NE(b.ItemGo->Find(part), nullptr) << k << part;
        const BuildUI& ui = *b.buildUI;
        EXPECT_TRUE(ui.lockGo && ui.imgLockFill && ui.txtUnlockCost && ui.unLockGo && ui.imgFill &&
                    ui.btnCollect && ui.txtReward)
            << k;
    }
    EXPECT_EQ(City().GetFirstLockBuild(), &Build(0));
    // The map shows only in the city.
    BattleMgr::Instance().StartBattle(BattleState::Wait);
    EXPECT_FALSE(City().ItemGo->ActiveSelf());
    BattleMgr::Instance().StartBattle(BattleState::City);
    EXPECT_TRUE(City().ItemGo->ActiveSelf());
}

TEST_F(CityBuildView, UnlocksWhenTheLastDiamondLandsNotWhenThePourEnds) {
    BootCity(1000);
    struct Counter {
        int n = 0;
        void On(const Payload&) { ++n; }
    } unlocks;
    // The counter lives on the stack, so the same object and method are unregistered at the end.
    // The checks in between are EXPECTs, which do not leave the test early and skip that.
    Send::RegisterMsg(SendType::BuildUnlock, &unlocks, &Counter::On);
    while (Pour(0) > 0) {
    }
    const double cost = Record(0).GetUnlockCost();
    EXPECT_EQ(Diamonds(), 1000 - cost);
    // IsUnlockFull counts diamonds still in flight, while IsUnlock waits for them to land. In
    // between, the first locked building is already the next one.
    EXPECT_TRUE(Build(0).IsUnlockFull());
    EXPECT_FALSE(Record(0).IsUnlock());
    EXPECT_EQ(City().GetFirstLockBuild(), &Build(1));
    // Building 1 shows "waiting" while those diamonds fly: it takes none.
    EXPECT_EQ(Pour(1), 0);
    Seconds(3);
    EXPECT_TRUE(Record(0).IsUnlock());
    EXPECT_EQ(Record(0).Cost(), cost);
    EXPECT_EQ(unlocks.n, 1);
    EXPECT_EQ(Look(0), "unlocked");
    EXPECT_EQ(Look(1), "fundable");
    EXPECT_EQ(Look(2), "waiting");
    EXPECT_EQ(Pour(0), 0);
    Send::UnregisterMsg(SendType::BuildUnlock, &unlocks, &Counter::On);
}

TEST_F(CityBuildView, TheBodyRisesWithTheFunding) {
    BootCity(1000);
    engine::Node* body = Build(0).ItemGo->Find("Body");
    ASSERT_NE(body, nullptr);
    const float rest = 0.0f;
    const float sunk = body->LocalPosition().y;
    EXPECT_LT(sunk, -3.0f);
    // Building 0 costs 20, and 20 / 50 = 0.4 is lifted to a step of 1, so half is 10 pours. The
    // cost has to split into an even number of steps, or the body would not stop at half its
    // depth.
    const auto half = static_cast<int>(Record(0).GetUnlockCost() / Build(0).perAddCash / 2.0);
    for (int i = 0; i < half; ++i) Pour(0);
    Seconds(3);
    EXPECT_NEAR(body->LocalPosition().y, sunk / 2, 1e-3f);
    while (Pour(0) > 0) {
    }
    Seconds(3);
    EXPECT_EQ(body->LocalPosition().y, rest);
    EXPECT_FALSE(Build(0).ItemGo->Find("Site")->ActiveSelf());
}

class CityIncome : public CityFixture {
protected:
    // Building 0 unlocked an income period ago.
    void Unlocked() {
        // Level 1 goes with the full price of 20 poured, so the boot finds an unlocked building
        // and has nothing to correct.
        LocalSave::SetInt("BUILD_CUR_LEVEL_0", 1);
        LocalSave::SetString("BUILD_CUR_COST_0", "20");
        // The last collection is stamped with the present, so a whole period has to pass before
        // the first reward.
        LocalSave::SetDateTime("CollectTimeKey_0", DateTime::Now());
    }
    // A tap on the panel: the reward flies to the map's button and is paid as it lands.
    void Collect() {
        const double before = Diamonds();
        Build(0).buildUI->OnBtnCollectClick();
        EXPECT_EQ(Diamonds(), before);
        Seconds(3);
    }
};

TEST_F(CityIncome, IsCollectedOnceEachPeriodAndPaysExactlyTheReward) {
    Unlocked();
    BootCity(100);
    const double reward = Record(0).RefBuild->Reward;
    EXPECT_FALSE(Record(0).CanCollect());
    Collect();
    EXPECT_EQ(Diamonds(), 100);
    DateTime::ShiftClock(TimeSpan::FromMinutes(Record(0).RefBuild->RewardTime));
    Tick();
    EXPECT_TRUE(Record(0).CanCollect());
    Collect();
    EXPECT_EQ(Diamonds(), 100 + reward);
    // The paid tap restarted the period, so this one finds nothing due.
    Collect();
    EXPECT_EQ(Diamonds(), 100 + reward);
    EXPECT_FALSE(HasErrors());
}

TEST_F(CityIncome, AClockSetBackPaysNothingTwiceAndNeverShowsANegativeBar) {
    Unlocked();
    DateTime::ShiftClock(TimeSpan::FromMinutes(60));
    LocalSave::SetDateTime("CollectTimeKey_0", DateTime::Now());
    // Collected in the future; the device clock now reads an hour earlier.
    DateTime::ShiftClock(TimeSpan::FromMinutes(-60));
    BootCity(100);
    EXPECT_FALSE(Record(0).CanCollect());
    EXPECT_EQ(Record(0).CanCollectProgress(), 0.0);
    EXPECT_EQ(Build(0).buildUI->imgFill->FillAmount(), 0.0f);
    // It waits for the period after the last collection, not one from now.
    EXPECT_GT(Record(0).GetCollectTime(), DateTime::Now());
    // With a period of P minutes and the start at 0, the last collection is at 60, so the next is
    // due at 60 + P. The clock reads P here, which is too early; the further 60 minutes below
    // bring it to the due time, and just one of the two taps then pays.
    DateTime::ShiftClock(TimeSpan::FromMinutes(Record(0).RefBuild->RewardTime));
    Collect();
    EXPECT_EQ(Diamonds(), 100);
    DateTime::ShiftClock(TimeSpan::FromMinutes(60));
    Collect();
    Collect();
    EXPECT_EQ(Diamonds(), 100 + Record(0).RefBuild->Reward);
}

TEST_F(CityIncome, TheLastCollectionSurvivesARestart) {
    Unlocked();
    BootCity(100);
    DateTime::ShiftClock(TimeSpan::FromMinutes(Record(0).RefBuild->RewardTime));
    Collect();
    const DateTime saved = Record(0).GetCollectTime();
    // What the next run reads.
    const BuildInfo again(0, *Record(0).RefBuild);
    EXPECT_EQ(again.GetCollectTime(), saved);
    EXPECT_FALSE(again.CanCollect());
}

struct StoredCase {
    int level;
    const char* cost;
    const char* collect; // null: a valid time now
    bool unlocked;
    double poured;
    // Whether the boot logs an error: an amount above the price does, while a locked building with
    // exactly the price poured unlocks without one.
    bool error;
};

class CityStoredValues : public CityFixture, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(CityStoredValues, LogAndFallBackWithoutFreeUnlocksOrLostDiamonds) {
    const StoredCase& c = GetParam();
    LocalSave::SetInt("BUILD_CUR_LEVEL_0", c.level);
    LocalSave::SetString("BUILD_CUR_COST_0", c.cost);
    if (c.collect)
        LocalSave::SetString("CollectTimeKey_0", c.collect);
    else
        LocalSave::SetDateTime("CollectTimeKey_0", DateTime::Now());
    BootCity(50);
    ASSERT_EQ(Record(0).GetUnlockCost(), 20) << "the cases are written for this cost";
    EXPECT_EQ(Record(0).IsUnlock(), c.unlocked);
    EXPECT_EQ(Record(0).Cost(), c.poured);
    EXPECT_EQ(HasErrors(), c.error);
    // No case charges diamonds or gives them back: the 10 beyond the price in "30" do not return
    // to the balance.
    EXPECT_EQ(Diamonds(), 50);
    if (c.unlocked) {
        EXPECT_FALSE(Record(0).CanCollect());
        // An unreadable time is replaced by the time of the boot, so it cannot lie ahead of the
        // clock.
        EXPECT_LE(Record(0).GetCollectTime(), DateTime::Now());
        EXPECT_EQ(Look(0), "unlocked");
    }
}

// Level, poured, last collection (building 0 costs 20): garbage and negative amounts read as nothing
// poured; a building poured in full (or beyond, from a bad save) but still locked unlocks at its cost; a
// last collection unread starts a new period now (one ahead of the clock waits, however far).
INSTANTIATE_TEST_SUITE_P(Cases, CityStoredValues,
                         ::testing::Values(StoredCase{0, "abc", nullptr, false, 0, true},
                                           StoredCase{0, "-5", nullptr, false, 0, true},
                                           StoredCase{0, "12", nullptr, false, 12, false},
                                           StoredCase{0, "20", nullptr, true, 20, false},
                                           StoredCase{0, "30", nullptr, true, 20, true},
                                           StoredCase{1, "20", "garbage", true, 20, true}));

} // namespace
