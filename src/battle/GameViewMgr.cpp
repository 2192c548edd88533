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
    Send::RegisterMsg(SendType::AddSoldier, this, &GameViewMgr::OnAddSoldier);
}

void GameViewMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::StartBattle, this, &GameViewMgr::StartBattle);
    Send::UnregisterMsg(SendType::UseProp, this, &GameViewMgr::OnUseProp);
    Send::UnregisterMsg(SendType::AddSoldier, this, &GameViewMgr::OnAddSoldier);
}

void GameViewMgr::StartBattle(const Payload& _objs) {
    const BattleState state = _objs.Get<BattleState>(0);
    if (state == curState) return;
    curState = state;
    gameView->StartBattle(state);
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

void GameViewMgr::OnAddSoldier(const Payload& _objs) {
    if (gameView) gameView->AddSoldier(_objs.Get<double>(0), -1);
}

bool GameViewMgr::CanAddSoldier() const {
    return gameView && gameView->CanAddSoldier();
}
