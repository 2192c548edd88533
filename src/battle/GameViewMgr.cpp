/*
 * Stands between the message system and the battle view. Init creates the view and then registers
 * one handler for each message; a handler unpacks its payload and passes the call to the view, its
 * bus or the city hooks. curState holds the last battle state, so a repeated one goes no further.
 * Questions about the bus get false or null when there is no view or bus.
 */
#include "battle/GameViewMgr.h"

#include "battle/CarView.h"
#include "battle/GameView.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "engine/scene/Node.h"
#include "logic/PropType.h"
#include "units/BaseZombieView.h"

// Defaulted here, where GameView is a complete type: the header only declares it, and the
// unique_ptr needs its full definition to delete it.
GameViewMgr::GameViewMgr() = default;
GameViewMgr::GameViewMgr(GameViewMgr&&) noexcept = default;
GameViewMgr& GameViewMgr::operator=(GameViewMgr&&) noexcept = default;
GameViewMgr::~GameViewMgr() = default;

// The view comes first, because several handlers use gameView without testing it.
void GameViewMgr::Init() {
    InitView();
    InitMsg();
}

void GameViewMgr::InitView() {
    // Going back to None lets the next real state through, even if it equals the last one before
    // the new view.
    curState = BattleState::None;
    gameView = std::make_unique<GameView>();
}

void GameViewMgr::InitMsg() {
    Send::RegisterMsg(SendType::StartBattle, this, &GameViewMgr::StartBattle);
    Send::RegisterMsg(SendType::UseProp, this, &GameViewMgr::OnUseProp);
    Send::RegisterMsg(SendType::LaunchMissile, this, &GameViewMgr::OnLaunchMissile);
    Send::RegisterMsg(SendType::BuildUnlock, this, &GameViewMgr::OnBuildUnlock);
    Send::RegisterMsg(SendType::GoldChange, this, &GameViewMgr::OnGoldChange);
    Send::RegisterMsg(SendType::AddSoldier, this, &GameViewMgr::OnAddSoldier);
    Send::RegisterMsg(SendType::SpawnZombie, this, &GameViewMgr::OnSpawnZombie);
    Send::RegisterMsg(SendType::RefreshSecondTime, this, &GameViewMgr::OnRefreshSecondTime);
}

// Mirrors InitMsg pair by pair, so a message added there needs its line here too.
void GameViewMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::StartBattle, this, &GameViewMgr::StartBattle);
    Send::UnregisterMsg(SendType::UseProp, this, &GameViewMgr::OnUseProp);
    Send::UnregisterMsg(SendType::LaunchMissile, this, &GameViewMgr::OnLaunchMissile);
    Send::UnregisterMsg(SendType::BuildUnlock, this, &GameViewMgr::OnBuildUnlock);
    Send::UnregisterMsg(SendType::GoldChange, this, &GameViewMgr::OnGoldChange);
    Send::UnregisterMsg(SendType::AddSoldier, this, &GameViewMgr::OnAddSoldier);
    Send::UnregisterMsg(SendType::SpawnZombie, this, &GameViewMgr::OnSpawnZombie);
    Send::UnregisterMsg(SendType::RefreshSecondTime, this, &GameViewMgr::OnRefreshSecondTime);
}

void GameViewMgr::StartBattle(const Payload& _objs) {
    const BattleState state = _objs.Get<BattleState>(0);
    if (state == curState) return;
    // Stored before the calls below, so the same state sent again from inside them is ignored. The
    // city's hook runs ahead of the battle view.
    curState = state;
    if (m_city.startBattle) m_city.startBattle(state);
    gameView->StartBattle(state);
}

void GameViewMgr::OnBuildUnlock(const Payload&) {
    // The hooks may be unset; an empty std::function would throw when called.
    if (m_city.refreshStore) m_city.refreshStore();
}

void GameViewMgr::OnGoldChange(const Payload&) {
    if (m_city.refreshUI) m_city.refreshUI();
}

void GameViewMgr::OnRefreshSecondTime(const Payload&) {
    if (m_city.refreshUI) m_city.refreshUI();
}

void GameViewMgr::OnUseProp(const Payload& _objs) {
    gameView->UseProp(_objs.Get<PropType>(0), _objs.Get<bool>(1));
}

void GameViewMgr::OnUpdateGameScene() {
    if (gameView && gameView->carView) gameView->carView->OnUpdate();
}

void GameViewMgr::InitCar() {
    // False has the old bus recycled before the new one is fetched.
    gameView->InitCar(false);
}

bool GameViewMgr::IsOver() const {
    return gameView && gameView->IsOver();
}

void GameViewMgr::OnAddSoldier(const Payload& _objs) {
    // The id is fixed at -1, so the cost alone decides: 0 gives the advert soldier, anything else
    // a squad.
    if (gameView) gameView->AddSoldier(_objs.Get<double>(0), -1);
}

bool GameViewMgr::CanAddSoldier() const {
    return gameView && gameView->CanAddSoldier();
}

void GameViewMgr::OnSpawnZombie(const Payload& _objs) {
    // The payload must hold three ints in this order: wave, standing zombies, climbing zombies.
    gameView->SpawnZombie(_objs.Get<int>(0), _objs.Get<int>(1), _objs.Get<int>(2));
}

void GameViewMgr::OnLaunchMissile(const Payload&) {
    if (gameView && gameView->carView) gameView->carView->LaunchMissile();
}

BaseZombieView* GameViewMgr::GetCanShootZombie(const glm::vec3& pos) const {
    if (!gameView || !gameView->carView) return nullptr;
    // The bus answers with a scene node, so the zombie's view is read from it; the result is null
    // if the node has none.
    engine::Node* zombie = gameView->carView->GetCanShootZombie(pos);
    return zombie ? zombie->GetComponent<BaseZombieView>() : nullptr;
}
