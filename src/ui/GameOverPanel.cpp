/*
 * Runs the revive offer while the battle sits in WaitRevive. OnOpen drops the panel in and fills
 * the clock, and Tick drains it. The offer ends in Relive, which resumes the battle, or in
 * OnBtnNextClick, which settles the run. A tap, an advert's reward and the clock can arrive in any
 * order, so both endings check the battle state again. All slides share one tween, and each new
 * slide kills the one before it.
 */
#include "ui/GameOverPanel.h"

#include "core/BattleMgr.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "logic/LevelMgr.h"
#include "logic/MyAdManager.h"
#include "logic/Util.h"
#include "logic/sdk/AdManager.h"
#include "ui/GameOverWindow.h"
#include "ui/SettlementPanel.h"
#include "ui/WindowMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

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
    ItemGo->SetLocalPosition({0.0f, screen ? screen->Size().y : 0.0f, 0.0f});
    // Drops in and lands with a bounce past its place.
    m_slide = engine::DoLocalMoveY(*ItemGo, 0.0f, SlideTime).SetEase(engine::Ease::OutBack).BindTo(*ItemGo);
    m_timeLeft = ReviveTime;
    m_counting = true;
    // No real count is -1, so the label is written on every opening, even if it last showed the
    // same number.
    m_shownSeconds = -1;
    ShowCountdown();
}

void GameOverPanel::Tick(float unscaledDelta) {
    if (!m_counting) return;
    if (!WaitingForRevive()) {
        m_counting = false;
        return;
    }
    if (AdManager::Instance().IsShowing() || WindowMgr::Instance().IsOpen("AdWindow")) return;
    m_timeLeft = std::max(0.0f, m_timeLeft - unscaledDelta);
    ShowCountdown();
    // Running out takes the same path as the button, which also stops the count.
    if (m_timeLeft <= 0.0f) OnBtnNextClick();
}

void GameOverPanel::ShowCountdown() {
    if (countdownRing) countdownRing->SetFillAmount(m_timeLeft / ReviveTime);
    // Rounds up: 8.2 s left shows 9, and 0 appears only when the time is gone.
    const int seconds = static_cast<int>(std::ceil(m_timeLeft));
    if (seconds == m_shownSeconds || !txtCountdown) return;
    m_shownSeconds = seconds;
    txtCountdown->SetText(std::to_string(seconds));
}

void GameOverPanel::OnBtnADClick() {
    if (!WaitingForRevive()) return;
    MyAdManager::Instance().ShowRewardAD(AdType::Relive, [this] { Relive(); });
}

void GameOverPanel::Relive() {
    if (!ItemGo || !WaitingForRevive()) return;
    m_counting = false;
    m_slide.Kill();
    m_slide = engine::DoLocalMoveY(*ItemGo, screen ? screen->Size().y : 0.0f, SlideTime)
                  .SetEase(engine::Ease::Linear)
                  .BindTo(*ItemGo)
                  .OnComplete([] {
                      // The state stays WaitRevive during the slide, so the battle resumes only
                      // once the panel has left.
                      if (WaitingForRevive()) BattleMgr::Instance().StartBattle(BattleState::Game);
                      WindowMgr::Instance().CloseWindow<GameOverWindow>();
                  });
}

void GameOverPanel::OnBtnNextClick() {
    if (!ItemGo || !WaitingForRevive()) return;
    m_counting = false;
    if (settlementPanel) settlementPanel->SetData(LevelMgr::Wave());
    // Leaving WaitRevive here is what turns away a second tap or a late reward.
    BattleMgr::Instance().StartBattle(BattleState::GameOver);
    m_slide.Kill();
    const float width = Trans ? Trans->Size().x : 0.0f;
    m_slide = engine::DoLocalMoveX(*ItemGo, -width, SlideTime).SetEase(engine::Ease::Linear).BindTo(*ItemGo);
    if (settlementPanel) settlementPanel->OnOpen(true);
}
