#include "battle/LineView.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/view/Text3D.h"
#include "logic/LevelMgr.h"

namespace {

engine::Node* Need(engine::Node* lane, const char* path) {
    engine::Node* node = lane->Find(path);
    if (!node) engine::Log::Error(std::string("LineView: no ") + path + " under " + lane->Path());
    return node;
}

} // namespace

LineView::LineView(int _index, engine::Node* _itemGo, CarView* _carView)
    : ItemGo(_itemGo), Trans(_itemGo), carView(_carView), index(_index) {
    standTr = Need(ItemGo, "Root/Foot");
    if (standTr) standPoint = standTr->Children();
    if (engine::Node* buff = Need(ItemGo, "Root/buff")) buffTrList = buff->Children();
    for (engine::Node* marker : buffTrList) marker->SetActive(false);
    lineUI = Need(ItemGo, "UI");
    if (lineUI) {
        if (engine::Node* text = Need(lineUI, "CombatPowerUI/Text (TMP)"))
            txtCombatPower = text->GetComponent<engine::Text3D>();
        lineUI->SetActive(false);
    }
    defaultState = index < 3 ? UnlockState::Forever : UnlockState::Lock;
    unlockState = defaultState;
    ShowStand();
    soldierParent = Need(ItemGo, "Root/Soldier");
    if (engine::Node* levelUp = Need(ItemGo, "Root/Level_up"))
        upgradePs = levelUp->GetComponent<engine::ParticleSystem>();
    selectInPs = Need(ItemGo, "Root/Fx_quit");
    if (selectInPs) selectInPs->SetActive(false);
    selectOutPs = Need(ItemGo, "Root/Fx_queue");
    if (selectOutPs) selectOutPs->SetActive(false);
}

void LineView::Unlock() {
    if (unlockState == UnlockState::Forever) return;
    unlockState = UnlockState::Forever;
    ShowStand();
    LevelMgr::SetLineLv(LevelMgr::LineLv() + 1);
}

void LineView::Recycle() {
    unlockState = defaultState;
    ShowStand();
    if (lineUI) lineUI->SetActive(false);
    for (engine::Node* marker : buffTrList) marker->SetActive(false);
    if (selectOutPs) selectOutPs->SetActive(false);
}

void LineView::ShowStand() {
    if (standTr) standTr->SetActive(unlockState == UnlockState::Forever);
}
