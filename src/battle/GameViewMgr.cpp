#include "battle/GameViewMgr.h"

#include "battle/CarView.h"
#include "battle/GameView.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "logic/PropType.h"

GameViewMgr::GameViewMgr() = default;
GameViewMgr::GameViewMgr(GameViewMgr&&) noexcept = default;
GameViewMgr& GameViewMgr::operator=(GameViewMgr&&) noexcept = default;
GameViewMgr::~GameViewMgr() = default;

void GameViewMgr::Init() {
    InitView();
    InitMsg();
}

void GameViewMgr::InitView() {
    curState = BattleState::None;
    gameView = std::make_unique<GameView>();
}

void GameViewMgr::InitMsg() {
    Send::RegisterMsg(SendType::StartBattle, this, &GameViewMgr::StartBattle);
    Send::RegisterMsg(SendType::UseProp, this, &GameViewMgr::OnUseProp);
    Send::RegisterMsg(SendType::BuildUnlock, this, &GameViewMgr::OnBuildUnlock);
    Send::RegisterMsg(SendType::GoldChange, this, &GameViewMgr::OnGoldChange);
    Send::RegisterMsg(SendType::RefreshSecondTime, this, &GameViewMgr::OnRefreshSecondTime);
}

void GameViewMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::StartBattle, this, &GameViewMgr::StartBattle);
    Send::UnregisterMsg(SendType::UseProp, this, &GameViewMgr::OnUseProp);
    Send::UnregisterMsg(SendType::BuildUnlock, this, &GameViewMgr::OnBuildUnlock);
    Send::UnregisterMsg(SendType::GoldChange, this, &GameViewMgr::OnGoldChange);
    Send::UnregisterMsg(SendType::RefreshSecondTime, this, &GameViewMgr::OnRefreshSecondTime);
}

void GameViewMgr::StartBattle(const Payload& _objs) {
    const BattleState state = _objs.Get<BattleState>(0);
    if (state == curState) return;
    curState = state;
    if (city.startBattle) city.startBattle(state);
    gameView->StartBattle(state);
}

void GameViewMgr::OnBuildUnlock(const Payload&) {
    if (city.refreshStore) city.refreshStore();
}

void GameViewMgr::OnGoldChange(const Payload&) {
    if (city.refreshUI) city.refreshUI();
}

void GameViewMgr::OnRefreshSecondTime(const Payload&) {
    if (city.refreshUI) city.refreshUI();
}

void GameViewMgr::OnUseProp(const Payload& _objs) {
    gameView->UseProp(_objs.Get<PropType>(0), _objs.Get<bool>(1));
}

void GameViewMgr::OnUpdateGameScene() {
    if (gameView && gameView->carView) gameView->carView->OnUpdate();
}

void GameViewMgr::InitCar() {
    gameView->InitCar(false);
}

bool GameViewMgr::IsOver() const {
    return gameView && gameView->IsOver();
}
