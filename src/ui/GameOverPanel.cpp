/*
 * Slides the revive offer in and acts on the player's choice. Both buttons work only in the
 * WaitRevive state: the advert leads to Relive, which slides the panel away and resumes the game
 * when the slide ends, while giving up settles the run at once and brings in the settlement panel.
 * m_slide holds the current slide and is killed before a new one starts.
 */
#include "ui/GameOverPanel.h"

#include "core/BattleMgr.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/RectTransform.h"
#include "logic/LevelMgr.h"
#include "logic/MyAdManager.h"
#include "logic/Util.h"
#include "ui/GameOverWindow.h"
#include "ui/SettlementPanel.h"
#include "ui/WindowMgr.h"

namespace {
bool WaitingForRevive() {
    return BattleMgr::Instance().state == BattleState::WaitRevive;
}
} // namespace

GameOverPanel::~GameOverPanel() {
    m_slide.Kill();
}

void GameOverPanel::OnOpen() {
    if (!ItemGo) return;
    m_slide.Kill();
    Util::SetExpandActive(ItemGo, true);
    // Setting x to 0 also undoes the sideways slide of OnBtnNextClick, which leaves the panel one
    // width to the left.
    ItemGo->SetLocalPosition({0.0f, screen ? screen->Size().y : 0.0f, 0.0f});
    m_slide = engine::DoLocalMoveY(*ItemGo, 0.0f, SlideTime).BindTo(*ItemGo);
}

void GameOverPanel::OnBtnADClick() {
    if (!WaitingForRevive()) return;
    MyAdManager::Instance().ShowRewardAD(AdType::Relive, [this] { Relive(); });
}

void GameOverPanel::Relive() {
    // Checked again because the state may have changed while the advert played.
    if (!ItemGo || !WaitingForRevive()) return;
    m_slide.Kill();
    m_slide = engine::DoLocalMoveY(*ItemGo, screen ? screen->Size().y : 0.0f, SlideTime)
                  .SetEase(engine::Ease::Linear)
                  .BindTo(*ItemGo)
                  .OnComplete([] {
                      // The battle resumes only after the slide, and only if the run still waits
                      // by then; the window closes either way.
                      if (WaitingForRevive()) BattleMgr::Instance().StartBattle(BattleState::Game);
                      WindowMgr::Instance().CloseWindow<GameOverWindow>();
                  });
}

void GameOverPanel::OnBtnNextClick() {
    if (!ItemGo || !WaitingForRevive()) return;
    if (settlementPanel) settlementPanel->SetData(LevelMgr::Wave());
    BattleMgr::Instance().StartBattle(BattleState::GameOver);
    m_slide.Kill();
    const float width = Trans ? Trans->Size().x : 0.0f;
    m_slide = engine::DoLocalMoveX(*ItemGo, -width, SlideTime).SetEase(engine::Ease::Linear).BindTo(*ItemGo);
    if (settlementPanel) settlementPanel->OnOpen(true);
}
