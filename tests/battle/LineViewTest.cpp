#include "BattleFixture.h"

#include "battle/LineUI.h"
#include "core/BattleMgr.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "engine/view/Text3D.h"
#include "logic/CurrencyMgr.h"
#include "logic/SoldierInfo.h"
#include "logic/TutorialMgr.h"
#include "ui/MainWindow.h"
#include "units/SoldierProxy.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class BattleLineView : public BattleFixture {
public:
    void OnCheckTutorial(const Payload& p) {
        // A message without arguments is recorded as a null entry, so a test can tell it from no
        // message at all.
        tutorialTargets.push_back(p.Count() > 0 ? p.Get<engine::Node*>(0) : nullptr);
    }
    std::vector<engine::Node*> tutorialTargets;

protected:
    LineView& Lane(int index) { return Car().lineViews[static_cast<std::size_t>(index)]; }
    // Soldiers of level `lv` jump on from the spawn point; a few seconds later they stand.
    void Send(int line, int lv, int count) {
        Car().AddSoldier(line, count, LevelMgr::Instance().GetSoldierInfoWithLV(lv), lv, false);
    }
    std::vector<int> Levels(int line) { return Lane(line).GetAllSoldierLvList(); }
    std::vector<GunType> Guns(int line) {
        std::vector<GunType> guns;
        for (const SoldierProxy* s : Lane(line).soldierList) guns.push_back(s->gunType);
        return guns;
    }
    glm::vec2 LaneOnScreen(int line) {
        const LineView& lane = Lane(line);
        const auto* tap = lane.ItemGo->GetComponent<engine::Collider>();
        return glm::vec2(GameCam()->WorldToScreenPoint(lane.ItemGo->TransformPoint(tap->center)));
    }
    double Gold() { return CurrencyMgr::Instance().Gold(); }
    // Every listed soldier is in play, in the lane that lists it, in one lane only, and none walks on
    // once the lanes have settled.
    void ExpectSoundLanes() {
        std::set<const SoldierProxy*> seen;
        for (LineView& lane : Car().lineViews) {
            for (const std::vector<SoldierProxy*>* list : {&lane.soldierList, &lane.inMoveSoldierList})
                for (const SoldierProxy* soldier : *list) {
                    EXPECT_TRUE(soldier->GetNode()->ActiveInHierarchy())
                        << "a recycled soldier in lane " << lane.index;
                    EXPECT_TRUE(seen.insert(soldier).second)
                        << "a soldier listed twice, in lane " << lane.index;
                    EXPECT_EQ(soldier->lineView, &lane) << "lane " << lane.index;
                }
            for (const SoldierProxy* soldier : lane.soldierList)
                EXPECT_NE(soldier->curState, SoldierState::ToLine)
                    << "walking forever in lane " << lane.index;
        }
    }
};

TEST_F(BattleLineView, TheLabelShowsThePowerWithItsBonusOnOneLineWithOneDecimal) {
    Boot(); // the short format's units come from the tables
    struct Case {
        double power;
        float mul;
        const char* text;
    };
    for (const Case& c : {Case{12.34, 0.0f, "12.3"}, Case{12.34, 0.2f, "14.8"}, Case{7.0, 0.1f, "7.7"},
                          Case{1000.0, 0.3f, "1.3K"}, Case{0.05, 0.0f, "0.1"}})
        EXPECT_EQ(LineUI::Text(c.power, c.mul), c.text) << c.power << " " << c.mul;
}

// The numbers over the lanes are read mid-battle: the lane's power and its soldiers' level badges stand
// at least 14 px tall on a 540x960 screen, and neighbouring lanes' labels keep apart.
TEST_F(BattleLineView, LaneNumbersAndLevelBadgesStandAtLeastFourteenPixelsTall) {
    constexpr float DigitHeight = 0.7f; // of the em, for the display face's digits
    constexpr float MinPixels = 14.0f;
    Boot();
    Start();
    HoldWaves();
    Send(0, 1, 1);
    Send(1, 1, 1);
    Seconds(4.0f);
    const engine::Camera& camera = *engine::Camera::Main();
    // The on-screen height of a label's digits: its em, fontSize / 10 world units in its node's plane.
    const auto pixels = [&camera](const engine::Text3D& label) {
        const engine::Node& node = *label.GetNode();
        const float em = label.fontSize * 0.1f;
        const glm::vec3 top = camera.WorldToScreenPoint(node.TransformPoint({0.0f, em * 0.5f, 0.0f}));
        const glm::vec3 bottom = camera.WorldToScreenPoint(node.TransformPoint({0.0f, -em * 0.5f, 0.0f}));
        return glm::length(glm::vec2(top - bottom)) * DigitHeight;
    };
    for (int lane : {0, 1}) {
        ASSERT_TRUE(Lane(lane).lineUI.ItemGO->ActiveInHierarchy()) << lane;
        EXPECT_GE(pixels(*Lane(lane).lineUI.txtCombatPower), MinPixels) << "lane " << lane;
        const engine::Node* badge = Lane(lane).soldierList.front()->GetNode()->Find("Badge/Level");
        ASSERT_NE(badge, nullptr);
        ASSERT_TRUE(badge->ActiveInHierarchy());
        EXPECT_GE(pixels(*badge->GetComponent<engine::Text3D>()), MinPixels) << "lane " << lane;
    }
    // One line, so that a label's height does not reach the soldiers' badges below it.
    EXPECT_EQ(Lane(0).lineUI.txtCombatPower->text.find('\n'), std::string::npos);
    const glm::vec3 a = camera.WorldToScreenPoint(Lane(0).lineUI.txtCombatPower->GetNode()->Position());
    const glm::vec3 b = camera.WorldToScreenPoint(Lane(1).lineUI.txtCombatPower->GetNode()->Position());
    EXPECT_GE(std::abs(b.x - a.x), 36.0f) << "room for a label of four digits between two lanes";
}

TEST_F(BattleLineView, AFullLaneOfOneLevelMergesIntoOneSoldierOfTheNextLevelAndPaysEachSoldiersLevel) {
    Boot();
    ASSERT_TRUE(Levels(0).empty());
    const int stands = Lane(0).StandPointCount();
    Send(0, 2, stands);
    EXPECT_EQ(LevelMgr::InMoveSoldier(), stands);
    EXPECT_EQ(Lane(0).inMoveSoldierList.size(), static_cast<std::size_t>(stands));
    EXPECT_FALSE(Lane(0).CanSelect()) << "soldiers are on their way";
    const double before = Gold();
    Seconds(4.0f);
    EXPECT_EQ(LevelMgr::InMoveSoldier(), 0);
    EXPECT_EQ(Levels(0), std::vector<int>{3});
    EXPECT_FALSE(Lane(0).InMerge());
    Seconds(2.0f);
    EXPECT_DOUBLE_EQ(Gold(), before + 2.0 * stands);
    EXPECT_EQ(Lane(0).soldierList.front()->curState, SoldierState::Alert);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(BattleLineView, AMixedFullLaneNeitherMergesNorStopsBeingSelectable) {
    Boot();
    const int stands = Lane(0).StandPointCount();
    Send(0, 2, stands - 1);
    Seconds(3.0f);
    Send(0, 3, 1);
    Seconds(4.0f);
    EXPECT_TRUE(Lane(0).IsFull());
    EXPECT_FALSE(Lane(0).InMerge());
    EXPECT_TRUE(Lane(0).CanSelect());
    EXPECT_EQ(Levels(0).back(), 3);
}

TEST_F(BattleLineView, AMoveTakesTheTrailingRunOfOneGunOnlyOntoAnEmptyLaneOrTheSameGun) {
    Boot();
    Send(0, 1, 1);
    Seconds(3.0f);
    Send(0, 2, 2);
    Seconds(4.0f);
    ASSERT_EQ(Levels(0), (std::vector<int>{1, 2, 2}));
    Send(2, 1, 1);
    Seconds(4.0f);

    // Onto a lane whose last soldier carries another gun: nothing moves.
    Lane(0).SelectSoldier(true);
    EXPECT_EQ(Lane(0).selectQueue.size(), 2u);
    Lane(2).MergeLine(Lane(0));
    EXPECT_EQ(Levels(0), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(Levels(2), std::vector<int>{1});

    // Onto an empty lane: both, in their order, at stand points 0 and 1.
    const std::vector<SoldierProxy*> run{Lane(0).soldierList[1], Lane(0).soldierList[2]};
    Lane(1).MergeLine(Lane(0));
    EXPECT_EQ(Levels(0), std::vector<int>{1});
    EXPECT_EQ(Lane(1).soldierList, run);
    Seconds(3.0f);
    EXPECT_EQ(run[0]->StandIndex, 0);
    EXPECT_EQ(run[1]->StandIndex, 1);
    EXPECT_EQ(run[0]->curState, SoldierState::Alert);
    EXPECT_EQ(run[1]->curState, SoldierState::Idle);
}

TEST_F(BattleLineView, RemovingLowLevelsPaysThemAndTheRestCloseUp) {
    Boot();
    for (const int lv : {2, 3, 4}) {
        Send(0, lv, 1);
        Seconds(3.0f);
    }
    ASSERT_EQ(Levels(0), (std::vector<int>{2, 3, 4}));
    Lane(0).RemoveSoldier(3);
    EXPECT_EQ(Levels(0), (std::vector<int>{3, 4}));
    Seconds(3.0f);
    EXPECT_EQ(Lane(0).soldierList[0]->StandIndex, 0);
    EXPECT_EQ(Lane(0).soldierList[0]->curState, SoldierState::Alert);
    EXPECT_EQ(Lane(0).soldierList[1]->StandIndex, 1);
}

TEST_F(BattleLineView, TheFrontSoldierGetsTenPercentPerSameGunSoldierBehindIt) {
    Boot();
    Send(0, 2, 3);
    Seconds(4.0f);
    const SoldierProxy& front = *Lane(0).soldierList.front();
    EXPECT_DOUBLE_EQ(front.Damage, front.BaseDamage * (1.0 + static_cast<double>(0.1f * 2)));
    EXPECT_EQ(Lane(0).SameGunBehind(), 2);
    EXPECT_FALSE(Lane(0).buffTrList[0]->ActiveSelf());
    EXPECT_TRUE(Lane(0).buffTrList[1]->ActiveSelf());
    EXPECT_TRUE(Lane(0).lineUI.ItemGO->ActiveSelf());
    EXPECT_EQ(Lane(0).lineUI.txtCombatPower->text, LineUI::Text(front.BaseDamage * front.atkSegment, 0.2f));

    Lane(0).Recycle();
    EXPECT_FALSE(Lane(0).lineUI.ItemGO->ActiveSelf()) << "an empty lane hides its label";
    for (const engine::Node* marker : Lane(0).buffTrList) EXPECT_FALSE(marker->ActiveSelf());
}

TEST_F(BattleLineView, RemovingLowLevelsLeavesAMergeUnderWayToFinish) {
    Boot();
    Send(1, 1, Lane(1).StandPointCount());
    for (int frame = 0; frame < 600 && !Lane(1).InMerge(); ++frame) Tick();
    ASSERT_TRUE(Lane(1).InMerge());
    Seconds(0.3f); // the first soldier behind the front has joined it
    const double before = Gold();
    Lane(1).RemoveSoldier(2);
    Seconds(3.0f);
    EXPECT_FALSE(Lane(1).InMerge());
    EXPECT_EQ(Levels(1), std::vector<int>{2});
    EXPECT_DOUBLE_EQ(Gold(), before + Lane(1).StandPointCount() - 1.0) << "each merged soldier paid once";
}

// A merge raises the lowest level allowed by one only when its product trails it by more than
// CarView::LowLevelTrail; the soldiers below the new lowest level leave every lane.
struct TrailCase {
    const char* what;
    int merged;    // the level of the full lane
    int lowest;    // LowSoldierLV after the merge
    bool oneStays; // the level-1 soldier in lane 2
};

class LowestLevel : public BattleLineView, public ::testing::WithParamInterface<TrailCase> {};

TEST_P(LowestLevel, RisesWhenAMergeLeavesItTooFarBehind) {
    Boot();
    const TrailCase& c = GetParam();
    ASSERT_EQ(LevelMgr::LowSoldierLV(), 1);
    Send(2, 1, 1);
    Send(1, 2, 1);
    Send(0, c.merged, Lane(0).StandPointCount());
    Seconds(6.0f);
    ASSERT_EQ(Levels(0), std::vector<int>{c.merged + 1});
    EXPECT_EQ(LevelMgr::LowSoldierLV(), c.lowest);
    EXPECT_EQ(Levels(2), c.oneStays ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_EQ(Levels(1), std::vector<int>{2}) << "one step at a time: level 2 stays";
    ExpectSoundLanes();
}

INSTANTIATE_TEST_SUITE_P(
    Merges, LowestLevel,
    ::testing::Values(TrailCase{"ToTheTrail", CarView::LowLevelTrail, 1, true},
                      TrailCase{"OneLevelPastTheTrail", CarView::LowLevelTrail + 1, 2, false},
                      TrailCase{"TwoLevelsPastTheTrail", CarView::LowLevelTrail + 2, 2, false}),
    [](const ::testing::TestParamInfo<TrailCase>& c) { return c.param.what; });

TEST_F(BattleLineView, DyingDuringAMergePausesItAndTheReviveLetsItFinish) {
    Boot();
    Send(1, 1, Lane(1).StandPointCount());
    // The last soldier settles and the merge starts; die in the middle of it.
    for (int frame = 0; frame < 600 && !Lane(1).InMerge(); ++frame) Tick();
    ASSERT_TRUE(Lane(1).InMerge());
    Lane(1).ChangeShoot(false);
    Seconds(3.0f);
    EXPECT_TRUE(Lane(1).InMerge());
    Lane(1).ChangeShoot(true);
    Seconds(3.0f);
    EXPECT_FALSE(Lane(1).InMerge());
    EXPECT_EQ(Levels(1), std::vector<int>{2});
}

// Levels go on past the nine models: level 10 wears model 1 with the rank badge, and merges by level.
TEST_F(BattleLineView, LevelsPastNineKeepRisingWearTheirModelWithARankAndNeverMergeWithTheModelsOwnLevel) {
    struct Model {
        int lv;
        int model;
    };
    for (const Model m : {Model{1, 1}, Model{9, 9}, Model{10, 1}, Model{18, 9}, Model{19, 1}})
        EXPECT_EQ(SoldierProxy::ModelFor(m.lv), m.model) << m.lv;
    EXPECT_EQ(LineView::MergedLevel(9), 10);
    EXPECT_EQ(LineView::MergedLevel(10), 11);

    Boot();
    const int stands = Lane(0).StandPointCount();
    Send(0, 10, stands - 1);
    Seconds(3.0f);
    Send(0, 1, 1);
    Seconds(4.0f);
    EXPECT_FALSE(Lane(0).InMerge()) << "level 1 and level 10 share a model but not a level";
    const SoldierProxy* ten = Lane(0).soldierList.front();
    EXPECT_EQ(ten->GetNode()->Name(), "Lv 1(Clone)");
    EXPECT_TRUE(ten->GetNode()->Find("Model/Rank")->ActiveSelf());
    EXPECT_FALSE(Lane(0).soldierList.back()->GetNode()->Find("Model/Rank")->ActiveSelf());

    Lane(1).Recycle();
    Send(1, 10, stands);
    Seconds(6.0f);
    EXPECT_EQ(Levels(1), std::vector<int>{11});
}

// The tutorial's tap rules, step by step, on the first run's lanes.
TEST_F(BattleLineView, TutorialTapsAcceptOnlyTheLaneOfTheStep) {
    Boot(0);
    Send::RegisterMsg(SendType::CheckTutorial, this, &BattleLineView::OnCheckTutorial);
    TutorialMgr& tutorial = TutorialMgr::Instance();
    ASSERT_EQ(tutorial.CurTutorialType, TutorialType::SelectLine1);
    Seconds(4.0f);
    ASSERT_EQ(Levels(0).size(), 2u);
    const std::vector<std::vector<int>> start = Car().GetAllSoldierLvList();
    tutorialTargets.clear();

    struct Tap {
        int lane; // -1: the road
        TutorialType after;
        int selected;
        std::vector<engine::Node*> sent;
    };
    const std::vector<Tap> taps = {
        {1, TutorialType::SelectLine1, -1, {}},        {2, TutorialType::SelectLine1, -1, {}},
        {-1, TutorialType::SelectLine1, -1, {}},       {0, TutorialType::MergeSoldier1, 0, {Lane(1).Trans}},
        {-1, TutorialType::MergeSoldier1, 0, {}},      {2, TutorialType::MergeSoldier1, 0, {}},
        {1, TutorialType::SelectLine2, -1, {nullptr}},
    };
    for (const Tap& tap : taps) {
        Car().TapLine(tap.lane < 0 ? glm::vec2(270.0f, 900.0f) : LaneOnScreen(tap.lane));
        EXPECT_EQ(tutorial.CurTutorialType, tap.after) << "tap on " << tap.lane;
        EXPECT_EQ(Car().selectLine ? Car().selectLine->index : -1, tap.selected) << "tap on " << tap.lane;
        EXPECT_EQ(tutorialTargets, tap.sent) << "tap on " << tap.lane;
        tutorialTargets.clear();
    }
    EXPECT_EQ(Car().GetAllSoldierLvList()[0], std::vector<int>{}) << "the move took lane 0's soldiers";
    EXPECT_EQ(start[0].size() + start[1].size(), 6u);
    Send::UnregisterMsg(SendType::CheckTutorial, this, &BattleLineView::OnCheckTutorial);
}

// Taps that must change nothing, on a returning player's bus with lane 0 selected as the source.
TEST_F(BattleLineView, TapsOnLanesThatCannotTakePartLeaveTheSelectionAndTheSoldiersAlone) {
    app::WireUi();
    Boot();
    Send(0, 1, 2);
    Seconds(3.0f);
    Send(1, 2, Lane(1).StandPointCount());
    Tick();
    Car().TapLine(LaneOnScreen(0));
    ASSERT_EQ(Car().selectLine, &Lane(0));
    for (int frame = 0; frame < 600 && !Lane(1).InMerge(); ++frame) Tick();
    ASSERT_TRUE(Lane(1).InMerge());
    Send(2, 3, 1); // still jumping on when the taps come (and its soldier type opens lane 3)
    ASSERT_FALSE(Lane(4).IsUnlocked());
    ASSERT_FALSE(Lane(2).inMoveSoldierList.empty());
    const std::vector<std::vector<int>> before = Car().GetAllSoldierLvList();
    for (const int lane : {1, 2, 4, 0}) { // merging, soldiers on their way, locked, the source itself
        Car().TapLine(LaneOnScreen(lane));
        EXPECT_EQ(Car().selectLine, &Lane(0)) << "tap on " << lane;
        EXPECT_EQ(Car().GetAllSoldierLvList(), before) << "tap on " << lane;
    }
    // A finger on a window's button is the button's tap, whatever a second finger touches.
    const MainWindow* home = MainWindow::Instance();
    ASSERT_NE(home, nullptr);
    engine::Input::PointerDown(
        0, home->btnStart->GetNode()->GetComponent<engine::RectTransform>()->ScreenCenter());
    engine::Input::PointerDown(1, LaneOnScreen(3));
    Tick();
    Car().OnUpdate();
    EXPECT_EQ(Car().selectLine, &Lane(0));
    engine::Input::Reset();
    // A tap on nothing clears the selection outside the tutorial's merge steps.
    Car().TapLine({270.0f, 900.0f});
    EXPECT_EQ(Car().selectLine, nullptr);
    EXPECT_FALSE(Lane(0).IsSelected());
}

// The tutorial points at a lane as its soldiers arrive: a tap on it then counts once they stand.
class TutorialTaps : public BattleLineView {};

TEST_F(TutorialTaps, ATapOnALaneStillFillingCountsOnceItsSoldiersStand) {
    Boot(0);
    TutorialMgr& tutorial = TutorialMgr::Instance();
    Tick();
    ASSERT_FALSE(Lane(0).inMoveSoldierList.empty()) << "the tutorial's soldiers still walk in";
    // A later tap replaces the one waiting: the road's tap leaves nothing to accept.
    Car().TapLine(LaneOnScreen(0));
    Car().TapLine(glm::vec2(270.0f, 900.0f));
    Seconds(4.0f);
    EXPECT_EQ(tutorial.CurTutorialType, TutorialType::SelectLine1);
    EXPECT_EQ(Car().selectLine, nullptr);

    Lane(0).Recycle();
    Send(0, 1, 2);
    Tick();
    ASSERT_FALSE(Lane(0).inMoveSoldierList.empty());
    Car().TapLine(LaneOnScreen(0));
    EXPECT_EQ(tutorial.CurTutorialType, TutorialType::SelectLine1) << "counted only once they stand";
    EXPECT_EQ(Car().selectLine, nullptr);
    Seconds(4.0f);
    EXPECT_EQ(tutorial.CurTutorialType, TutorialType::MergeSoldier1);
    ASSERT_NE(Car().selectLine, nullptr);
    EXPECT_EQ(Car().selectLine->index, 0);

    // Lane 0 onto lane 1; lane 1, pointed at next, is busy with the arrivals and their merge.
    Car().TapLine(LaneOnScreen(1));
    ASSERT_EQ(tutorial.CurTutorialType, TutorialType::SelectLine2);
    Tick();
    ASSERT_FALSE(Lane(1).CanSelect());
    Car().TapLine(LaneOnScreen(1));
    EXPECT_EQ(tutorial.CurTutorialType, TutorialType::SelectLine2);
    Seconds(6.0f);
    EXPECT_EQ(tutorial.CurTutorialType, TutorialType::MergeSoldier2);
    ASSERT_NE(Car().selectLine, nullptr);
    EXPECT_EQ(Car().selectLine->index, 1);
}

// A selection that outlives its lane's soldiers: the selected lane changes, then a tap on an empty lane
// comes. Each way below once moved soldiers that were gone (recycled, or by then another lane's).
enum class StaleWay { MergedByAPurchase, RemovedByAMergeElsewhere, RunEnded };

struct StaleCase {
    const char* what;
    StaleWay way;
};

class StaleSelection : public BattleLineView, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleSelection, IsDroppedAndATapMovesOnlyWhatTheLaneHoldsThen) {
    Boot();
    const int stands = Lane(0).StandPointCount();
    Send(0, 1, 2);
    Seconds(3.0f);
    Car().TapLine(LaneOnScreen(0));
    ASSERT_EQ(Car().selectLine, &Lane(0));
    switch (GetParam().way) {
    case StaleWay::MergedByAPurchase:
        Send(0, 1, stands - 2); // the squad's share fills the lane with one level
        Seconds(6.0f);
        ASSERT_EQ(Levels(0), std::vector<int>{2});
        break;
    case StaleWay::RemovedByAMergeElsewhere:
        Send(1, 4, stands); // level 5 raises the lowest level allowed to 2
        Seconds(6.0f);
        ASSERT_EQ(Levels(1), std::vector<int>{5});
        ASSERT_TRUE(Levels(0).empty());
        break;
    case StaleWay::RunEnded:
        BattleMgr::Instance().StartBattle(BattleState::GameOver);
        BattleMgr::Instance().StartBattle(BattleState::Wait);
        Send(1, 1, 2); // the next run's soldiers, from the same pool
        Seconds(3.0f);
        break;
    }
    EXPECT_EQ(Car().selectLine, nullptr);
    EXPECT_FALSE(Lane(0).IsSelected());
    const std::vector<std::vector<int>> before = Car().GetAllSoldierLvList();
    Car().TapLine(LaneOnScreen(2));
    EXPECT_TRUE(Lane(2).soldierList.empty()) << "nothing was selected to move";
    EXPECT_EQ(Car().GetAllSoldierLvList(), before);
    Seconds(3.0f);
    ExpectSoundLanes();
}

INSTANTIATE_TEST_SUITE_P(Ways, StaleSelection,
                         ::testing::Values(StaleCase{"MergedByAPurchase", StaleWay::MergedByAPurchase},
                                           StaleCase{"RemovedByAMergeElsewhere",
                                                     StaleWay::RemovedByAMergeElsewhere},
                                           StaleCase{"RunEnded", StaleWay::RunEnded}),
                         [](const ::testing::TestParamInfo<StaleCase>& c) { return c.param.what; });

// A move takes the lane as it stands at the tap: soldiers that joined the source after the selection go
// with the run they extend.
TEST_F(BattleLineView, AMoveTakesTheSourceAsItStandsAtTheTap) {
    Boot();
    Send(0, 1, 1);
    Seconds(3.0f);
    Car().TapLine(LaneOnScreen(0));
    ASSERT_EQ(Car().selectLine, &Lane(0));
    Send(0, 1, 1);
    Seconds(3.0f);
    ASSERT_EQ(Levels(0), (std::vector<int>{1, 1}));
    ASSERT_EQ(Car().selectLine, &Lane(0)) << "a lane that only grew stays selected";
    Car().TapLine(LaneOnScreen(2));
    EXPECT_TRUE(Levels(0).empty());
    EXPECT_EQ(Levels(2), (std::vector<int>{1, 1}));
    Seconds(3.0f);
    ExpectSoundLanes();
}

// What a merge looks like, frame by frame.
using MergeFeel = BattleLineView;

// The soldiers behind the front one leap onto it through the air, the product pops in with an
// overshoot, and its level rises above it and goes.
TEST_F(MergeFeel, TheMergedSoldiersLeapOnArcsAndTheProductPopsInWithItsLevel) {
    Boot();
    const int stands = Lane(0).StandPointCount();
    ASSERT_GE(stands, 2);
    Send(0, 3, stands);
    for (int frame = 0; frame < 600 && !Lane(0).InMerge(); ++frame) Tick();
    ASSERT_TRUE(Lane(0).InMerge());
    engine::Node* front = Lane(0).soldierList.front()->GetNode();
    engine::Node* back = Lane(0).soldierList.back()->GetNode();
    const float ground = front->Position().y;
    float highest = ground;
    while (Lane(0).InMerge() && back->ActiveSelf()) {
        highest = std::max(highest, back->Position().y);
        Tick();
    }
    EXPECT_GT(highest, ground + 1.0f) << "the back soldier slid instead of leaping";
    for (int frame = 0; frame < 120 && Lane(0).InMerge(); ++frame) Tick();
    ASSERT_FALSE(Lane(0).InMerge());

    const SoldierProxy* product = Lane(0).soldierList.front();
    engine::Node* node = product->GetNode()->Find("Model/Figure");
    ASSERT_NE(node, nullptr);
    const float start = node->LocalScale().x;
    engine::Node* label = product->GetNode()->Find("LevelUp");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->ActiveSelf());
    EXPECT_EQ(label->GetComponent<engine::Text3D>()->text, "LV 4");
    EXPECT_EQ(product->GetNode()->Find("Badge/Level")->GetComponent<engine::Text3D>()->text, "4");
    const float labelStart = label->LocalPosition().y;
    float largest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        Tick();
        largest = std::max(largest, node->LocalScale().x);
    }
    EXPECT_GT(label->LocalPosition().y, labelStart) << "the level rises";
    Seconds(1.5f);
    const float size = node->LocalScale().x;
    EXPECT_LT(start, 0.9f * size) << "the product starts small";
    EXPECT_GT(largest, 1.03f * size) << "no overshoot";
    EXPECT_FLOAT_EQ(product->GetNode()->LocalScale().x, 1.0f) << "the badge keeps its size";
    EXPECT_FALSE(label->ActiveSelf()) << "the level label goes once read";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The badge reads the level, not the model: level 10 wears model 1 and says so.
TEST_F(MergeFeel, EverySoldierWearsItsLevelOnItsBadge) {
    Boot();
    Send(0, 10, 1);
    Send(1, 1, 1);
    Send(2, 7, 1);
    Seconds(4.0f);
    for (const auto& [line, text] : std::vector<std::pair<int, std::string>>{{0, "10"}, {1, "1"}, {2, "7"}}) {
        ASSERT_EQ(Lane(line).soldierList.size(), 1u) << line;
        const engine::Node* badge = Lane(line).soldierList.front()->GetNode()->Find("Badge/Level");
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->ActiveInHierarchy()) << line;
        EXPECT_EQ(badge->GetComponent<engine::Text3D>()->text, text);
    }
    // A soldier turned toward a target still shows its badge square to the camera.
    engine::Node* soldier = Lane(1).soldierList.front()->GetNode();
    const engine::Node* badge = soldier->Find("Badge");
    const glm::quat before = badge->Rotation();
    soldier->SetLocalEulerAngles({0.0f, 60.0f, 0.0f});
    Tick();
    EXPECT_GT(std::abs(glm::dot(badge->Rotation(), before)), 0.9999f) << "the badge turned with the soldier";
}

// A soldier that comes back from the pool or from a revive stands whole: the bodies the blast threw
// are back in their places, and no old level label lingers.
TEST_F(MergeFeel, ARevivedSoldierStandsWholeAgain) {
    Boot();
    Send(0, 1, 1);
    Seconds(4.0f);
    ASSERT_EQ(Lane(0).soldierList.size(), 1u);
    SoldierProxy* soldier = Lane(0).soldierList.front();
    ASSERT_FALSE(soldier->rigidbodies.empty());
    std::vector<glm::vec3> rest;
    for (const engine::Rigidbody* body : soldier->rigidbodies)
        rest.push_back(body->GetNode()->LocalPosition());
    Lane(0).ChangeShoot(false);
    Seconds(1.0f);
    float moved = 0.0f;
    for (std::size_t k = 0; k < rest.size(); ++k)
        moved = std::max(moved, glm::length(soldier->rigidbodies[k]->GetNode()->LocalPosition() - rest[k]));
    ASSERT_GT(moved, 0.1f) << "the blast threw nothing";
    Lane(0).ChangeShoot(true);
    Tick(2);
    for (std::size_t k = 0; k < rest.size(); ++k) {
        const glm::vec3 now = soldier->rigidbodies[k]->GetNode()->LocalPosition();
        EXPECT_NEAR(glm::length(now - rest[k]), 0.0f, 1e-4f) << soldier->rigidbodies[k]->GetNode()->Name();
    }
    EXPECT_FALSE(soldier->GetNode()->Find("LevelUp")->ActiveSelf());
}

} // namespace
