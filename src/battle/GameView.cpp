#include "battle/GameView.h"

#include "battle/CarView.h"
#include "battle/GroundView.h"
#include "core/ObjectPool.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "logic/CarInfo.h"
#include "logic/GameInfo.h"
#include "logic/LevelMgr.h"
#include "logic/TutorialMgr.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kCarModels = 5;
constexpr int kRailModel = 4;

} // namespace

GameView::GameView() : info(LevelMgr::GetGameInfo()) {}

void GameView::StartBattle(BattleState state) {
    const BattleState previous = preState;
    preState = state;
    switch (state) {
    case BattleState::Game:
        if (previous == BattleState::WaitRevive)
            Relive();
        else if (TutorialMgr::Instance().CurTutorialType == TutorialType::SelectLine1)
            InitView();
        else if (carView)
            carView->StartMove();
        break;
    case BattleState::Wait:
        ResetView();
        InitView();
        break;
    case BattleState::GameOver:
        ResetView();
        break;
    default:
        break;
    }
}

int GameView::CarModelFor(int level, int step) {
    if (step <= 0) return 1;
    return std::clamp(level / step + 1, 1, kCarModels);
}

void GameView::InitView() {
    if (!ItemGo) {
        ObjectPool& pool = ObjectPool::Instance();
        ItemGo = pool.Get("Game", "Stage", pool.PoolTrans(), true);
        if (!ItemGo) return;
        Trans = ItemGo;
        if (engine::Node* ground = ItemGo->Find("Ground")) {
            for (engine::Node* piece : ground->Children()) {
                GroundView* view = piece->GetComponent<GroundView>();
                if (!view) {
                    engine::Log::Error("GameView: no GroundView on " + piece->Path());
                    continue;
                }
                view->Init();
                groundViews.push_back(view);
            }
        } else {
            engine::Log::Error("GameView: no Ground under " + ItemGo->Path());
        }
        for (std::size_t k = 0; k < groundViews.size(); ++k)
            groundViews[k]->SetPreGround(groundViews[k == 0 ? groundViews.size() - 1 : k - 1]);
        zombieParent = ItemGo->Find("Zombies");
        if (!zombieParent) engine::Log::Error("GameView: no Zombies under " + ItemGo->Path());
    }
    InitCar(true);
}

void GameView::InitCar(bool isInit) {
    if (!Trans || !info) return;
    if (!isInit && carView) {
        carView->Recycle();
        carView = nullptr;
    }
    CarInfo& carInfo = *info->CarInfo;
    const int model = CarModelFor(carInfo.CurLevel(), carInfo.step);
    engine::Node* car = ObjectPool::Instance().Get("Model", "Car_" + std::to_string(model), Trans, true);
    if (!car) return;
    carView = car->GetOrAddComponent<CarView>();
    carView->Init();
    carView->SetData(this, &carInfo);
    for (GroundView* ground : groundViews)
        if (ground->railTr) ground->railTr->SetActive(model == kRailModel);
    carView->RefreshInvincibleState(LevelMgr::InUseInvincibleProp());
}

void GameView::ResetView() {
    for (GroundView* ground : groundViews) ground->Recycle();
    if (carView) {
        carView->Recycle();
        carView = nullptr;
    }
}

void GameView::Relive() {
    if (carView) carView->Relive();
}

void GameView::UseProp(PropType type, bool use) {
    if (type == PropType::Invincible && carView) carView->RefreshInvincibleState(use);
}

bool GameView::IsOver() const {
    return carView && carView->curHp <= 0.0;
}
