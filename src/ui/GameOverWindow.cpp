/*
 * Holds the two end-of-run panels in one window and decides which one a run's end shows.
 * OpenWindow picks the panel, InitCtrl hands both panels their controls, and InitMsg and ClearMsg
 * connect the buttons to them and disconnect them. After a revive offer is given up, the offer
 * panel itself opens the settlement through the pointer set in InitCtrl.
 */
#include "ui/GameOverWindow.h"

#include "core/BattleMgr.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "logic/LevelMgr.h"

void GameOverWindow::OpenWindow(bool isOver) {
    // Only from the state each way in starts from: a late or repeated call settles nothing twice.
    const BattleState from = isOver ? BattleState::Game : BattleState::WaitRevive;
    GameOverWindow* window = Instance();
    // Checked before anything opens, so a refused call leaves the screen as it was.
    if (!window || BattleMgr::Instance().state != from) return;
    WindowMgr::Instance().OpenWindow<GameOverWindow>(false);
    if (!isOver) {
        window->gameOverPanel.OnOpen();
        return;
    }
    // Leaving during wave 5 settles 4, while giving up the revive offer in wave 5 settles 5.
    window->settlementPanel.SetData(LevelMgr::Wave() - 1);
    BattleMgr::Instance().StartBattle(BattleState::GameOver);
    window->settlementPanel.OnOpen(false);
}

void GameOverWindow::InitCtrl() {
    // Both panels get the same rectangle, so their slides measure the same screen.
    engine::RectTransform* screen = Control<engine::RectTransform>("Root");
    SettlementPanel& s = settlementPanel;
    s.screen = screen;
    s.ItemGo = ChildNode("Root/SettlementPanel");
    s.Trans = Control<engine::RectTransform>("Root/SettlementPanel");
    s.btnAd = Control<engine::Button>("Root/SettlementPanel/Sorting/btnAd");
    s.btnCollect = Control<engine::Button>("Root/SettlementPanel/Sorting/btnCollect");
    s.txtTitle = Control<engine::Text>("Root/SettlementPanel/txtTitle");
    s.txtReward = Control<engine::Text>("Root/SettlementPanel/txtReward");
    s.newRecordTr = ChildNode("Root/SettlementPanel/txtNewRecord");
    GameOverPanel& g = gameOverPanel;
    g.screen = screen;
    g.ItemGo = ChildNode("Root/GameOverPanel");
    g.Trans = Control<engine::RectTransform>("Root/GameOverPanel");
    g.btnAd = Control<engine::Button>("Root/GameOverPanel/Sorting/btnAd");
    g.btnNext = Control<engine::Button>("Root/GameOverPanel/Sorting/btnReset");
    // Points at a member of this same window, so the link lasts as long as the panel that uses it.
    g.settlementPanel = &settlementPanel;
    g.countdownRing = Control<engine::UiImage>("Root/GameOverPanel/Card/Countdown/Ring");
    g.txtCountdown = Control<engine::Text>("Root/GameOverPanel/Card/Countdown/Text");
}

void GameOverWindow::Update() {
    // Unscaled time keeps the countdown in real seconds whatever the game's time scale is.
    gameOverPanel.Tick(engine::Time::UnscaledDeltaTime());
}

// The listeners capture this window, so their ids are kept for ClearMsg to remove them. A button
// that was not found gets no listener.
void GameOverWindow::InitMsg() {
    if (gameOverPanel.btnAd)
        m_reviveListener = gameOverPanel.btnAd->onClick.AddListener([this] { gameOverPanel.OnBtnADClick(); });
    if (gameOverPanel.btnNext)
        m_nextListener =
            gameOverPanel.btnNext->onClick.AddListener([this] { gameOverPanel.OnBtnNextClick(); });
    if (settlementPanel.btnAd)
        m_doubleListener =
            settlementPanel.btnAd->onClick.AddListener([this] { settlementPanel.OnBtnADClick(); });
    if (settlementPanel.btnCollect)
        m_collectListener =
            settlementPanel.btnCollect->onClick.AddListener([this] { settlementPanel.OnBtnCollectClick(); });
}

// Repeats the null checks of InitMsg, so an id is used only with a button that exists.
void GameOverWindow::ClearMsg() {
    if (gameOverPanel.btnAd) gameOverPanel.btnAd->onClick.RemoveListener(m_reviveListener);
    if (gameOverPanel.btnNext) gameOverPanel.btnNext->onClick.RemoveListener(m_nextListener);
    if (settlementPanel.btnAd) settlementPanel.btnAd->onClick.RemoveListener(m_doubleListener);
    if (settlementPanel.btnCollect) settlementPanel.btnCollect->onClick.RemoveListener(m_collectListener);
}
