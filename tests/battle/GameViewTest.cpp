#include "BattleFixture.h"

#include "core/Payload.h"
#include "core/Send.h"
#include "engine/tween/Tween.h"
#include "engine/view/Material.h"
#include "engine/view/MeshRenderer.h"
#include "logic/CarInfo.h"
#include "logic/CurrencyMgr.h"

#include <glm/geometric.hpp>

#include <string>

namespace {

class BattleGameView : public BattleFixture {
public:
    // The top bar's part: it pays the stretch and starts the next one in the record.
    void OnCarMoveProgress(const Payload& p) {
        lastProgress = p.Get<float>(0);
        if (!p.Get<bool>(1)) return;
        ++completed;
        LevelMgr::GetGameInfo()->CarInfo->GetMoveReward(true);
    }
    float lastProgress = 0.0f;
    int completed = 0;
};

TEST_F(BattleGameView, AReturningPlayerSeesTheParkedBusOnTheRoadBehindTheHomeScreen) {
    Boot();
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Wait);
    EXPECT_EQ(Car().GetNode()->Name(), "Car_1(Clone)");
    EXPECT_EQ(Car().GetNode()->Position(), glm::vec3(0.0f));
    EXPECT_TRUE(Car().isWaitStop);
    EXPECT_EQ(RoadZ(), (std::vector<float>{0, 37, 74, 111, 148, 185}));
    EXPECT_TRUE(GameCam()->Enabled());
    EXPECT_FALSE(CityCam()->Enabled());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(BattleGameView, OnStartTheBusDrivesAtCruisingSpeedWithTheRoadAheadAndTheCameraFollowing) {
    Boot();
    const glm::vec3 offset = GameCam()->GetNode()->Position() - Car().GetNode()->Position();
    Start();
    HoldWaves();
    ASSERT_EQ(BattleMgr::Instance().state, BattleState::Game);
    EXPECT_FALSE(Car().isWaitStop);
    Seconds(20.0f);
    const float z = Car().GetNode()->Position().z;
    // 5 units per second less the start, which approaches 5 by e^(-2t): about 2.5 units short.
    EXPECT_NEAR(z, 100.0f - 2.5f, 0.3f);
    EXPECT_NEAR(Car().currentSpeed, 5.0f, 1e-3f);
    EXPECT_NEAR(Car().moveDis, z, 1e-2f);
    const std::vector<float> road = RoadZ();
    for (std::size_t i = 1; i < road.size(); ++i) EXPECT_FLOAT_EQ(road[i] - road[i - 1], 37.0f);
    // A piece spans z - 14.15 to z + 22.85: the road covers what the camera sees, from 10 units behind
    // the bus to 168 ahead of it (the top of a 1080 x 2400 screen's view is 132 ahead).
    EXPECT_LE(road.front() - 14.15f, z - 10.0f);
    EXPECT_GE(road.back() + 22.85f, z + 168.0f);
    const glm::vec3 follow = GameCam()->GetNode()->Position() - Car().GetNode()->Position();
    EXPECT_LT(glm::distance(follow, offset), 1.0f);
    EXPECT_FLOAT_EQ(GameCam()->fieldOfView, 30.0f);
}

TEST_F(BattleGameView, EachStretchOf200UnitsIsReportedCompleteOnceAndTheNextStartsFromZero) {
    Boot();
    Send::RegisterMsg(SendType::CarMoveProgress, this, &BattleGameView::OnCarMoveProgress);
    Start();
    HoldWaves();
    Seconds(42.0f); // about 207 units
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(LevelMgr::GetGameInfo()->CarInfo->MoveReward(), 1);
    EXPECT_GT(Car().moveDis, 0.0f);
    EXPECT_LT(Car().moveDis, 10.0f);
    EXPECT_LT(lastProgress, 0.05f);
    Seconds(40.0f);
    EXPECT_EQ(completed, 2);
}

// The road without a wave (zombies halt the bus until the soldiers clear them): 200 units complete a
// stretch, whose reward of 50 diamonds flies to the top bar's counter and is credited once.
TEST_F(BattleGameView, AStretchPaysItsDiamondsOnceThroughTheTopBar) {
    app::WireUi();
    Boot();
    Seconds(0.5f); // the home screen and its top bar open
    Start();
    HoldWaves();
    Seconds(45.0f);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), 50.0);
    EXPECT_EQ(LevelMgr::GetGameInfo()->CarInfo->MoveReward(), 1);
    EXPECT_FALSE(Car().isWaitStop);
    Seconds(5.0f);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), 50.0);
}

TEST_F(BattleGameView, TheCityStateSwitchesTheLiveCameraAndWaitSwitchesItBack) {
    Boot();
    BattleMgr::Instance().StartBattle(BattleState::City);
    EXPECT_FALSE(GameCam()->Enabled());
    EXPECT_TRUE(CityCam()->Enabled());
    EXPECT_TRUE(Director().city_camera->Enabled());
    EXPECT_EQ(Director().GetCameraCtrl(), Director().city_camera);
    BattleMgr::Instance().StartBattle(BattleState::Wait);
    EXPECT_TRUE(GameCam()->Enabled());
    EXPECT_FALSE(CityCam()->Enabled());
    Start();
    EXPECT_EQ(Director().GetCameraCtrl(), Director().game_camera);
    // A destroyed bus leaves the cameras as they are, but shakes then address the city camera.
    BattleMgr::Instance().StartBattle(BattleState::WaitRevive);
    EXPECT_TRUE(GameCam()->Enabled());
    EXPECT_EQ(Director().GetCameraCtrl(), Director().city_camera);
}

TEST_F(BattleGameView, DamageShowsThePulseBelowSevenTenthsDestroysAtZeroAndAReviveRestores) {
    Boot();
    Start();
    CarView& car = Car();
    const double max = car.MaxHp;
    car.Hurt(max * 0.2);
    EXPECT_FALSE(car.dangerTw.IsActive());
    car.Hurt(max * 0.2);
    EXPECT_TRUE(car.dangerTw.IsActive());
    LevelMgr::SetPropInUse(PropType::Invincible, true);
    car.Hurt(max);
    EXPECT_DOUBLE_EQ(car.curHp, max * 0.6);
    LevelMgr::SetPropInUse(PropType::Invincible, false);
    car.Hurt(car.curHp);
    EXPECT_DOUBLE_EQ(car.curHp, 0.0);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::WaitRevive);
    car.Hurt(10.0);
    EXPECT_DOUBLE_EQ(car.curHp, 0.0);
    // The destroyed bus stands still: the main loop no longer drives it.
    const float z = car.GetNode()->Position().z;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(car.GetNode()->Position().z, z);
    BattleMgr::Instance().StartBattle(BattleState::Game);
    EXPECT_DOUBLE_EQ(car.curHp, max);
    EXPECT_FALSE(car.dangerTw.IsActive());
    EXPECT_FLOAT_EQ(car.defaultMaterial->GetFloat("_OutlineWidth"), 0.0f);
    Seconds(1.0f);
    EXPECT_GT(car.GetNode()->Position().z, z);
}

TEST_F(BattleGameView, TheInvincibleLookSwapsTheBodyMaterialAndSurvivesARebuild) {
    Boot();
    Send::SendMsg(SendType::UseProp, Payload(PropType::Invincible, true));
    LevelMgr::SetPropInUse(PropType::Invincible, true);
    const engine::MeshRenderer* body = Car().carMeshRender;
    EXPECT_EQ(body->SharedMaterial(), Car().goldMaterial);
    EXPECT_TRUE(Car().invinciblePs->ActiveSelf());
    GameViewMgr::Instance().InitCar();
    EXPECT_EQ(Car().carMeshRender->SharedMaterial(), Car().goldMaterial);
    Send::SendMsg(SendType::UseProp, Payload(PropType::Invincible, false));
    EXPECT_EQ(Car().carMeshRender->SharedMaterial(), Car().defaultMaterial);
    EXPECT_FALSE(Car().invinciblePs->ActiveSelf());
    LevelMgr::SetPropInUse(PropType::Invincible, false);
}

TEST_F(BattleGameView, TheBusLevelPicksTheModelAndModelFourShowsTheRails) {
    struct Case {
        int level;
        int model;
    };
    for (const Case c : {Case{1, 1}, Case{9, 1}, Case{10, 2}, Case{35, 4}, Case{49, 5}, Case{60, 5},
                         Case{999, 5}, Case{0, 1}, Case{-7, 1}})
        EXPECT_EQ(GameView::CarModelFor(c.level, 10), c.model) << "level " << c.level;
    Boot();
    LevelMgr::GetGameInfo()->CarInfo->SetCurLevel(35);
    GameViewMgr::Instance().InitCar();
    EXPECT_EQ(Car().GetNode()->Name(), "Car_4(Clone)");
    for (const GroundView* ground : View().groundViews) EXPECT_TRUE(ground->railTr->ActiveSelf());
    LevelMgr::GetGameInfo()->CarInfo->SetCurLevel(60);
    GameViewMgr::Instance().InitCar();
    EXPECT_EQ(Car().GetNode()->Name(), "Car_5(Clone)");
    for (const GroundView* ground : View().groundViews) EXPECT_FALSE(ground->railTr->ActiveSelf());
    EXPECT_EQ(Car().GetNode()->Position(), glm::vec3(0.0f));
}

TEST_F(BattleGameView, ARepeatedBattleStateReachesTheViewOnce) {
    Boot();
    Start();
    Seconds(1.0f);
    const float z = Car().GetNode()->Position().z;
    // A second Wait would rebuild the bus at the start of the road.
    GameViewMgr::Instance().StartBattle(Payload(BattleState::Game));
    EXPECT_FLOAT_EQ(Car().GetNode()->Position().z, z);
    BattleMgr::Instance().StartBattle(BattleState::Wait);
    EXPECT_EQ(Car().GetNode()->Position(), glm::vec3(0.0f));
    EXPECT_EQ(RoadZ(), (std::vector<float>{0, 37, 74, 111, 148, 185}));
}

} // namespace
