/*
 * Keeps the top bar in step with the game through messages. InitMsg registers handlers that
 * refresh the gold and diamond counters, the progress bar and the leave button, and OnPreOpen sets
 * the same things directly for whatever happened before the window listened. Leaving takes two
 * steps: OnOutClick shows the confirm node, then OnLeaveClick ends the run or OnStayClick hides
 * the question. HideConfirm is the one way the question is closed, and it also stops the card's
 * pop.
 */
#include "ui/TopDataWindow.h"

#include "core/BattleMgr.h"
#include "core/Send.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "logic/CarInfo.h"
#include "logic/CurrencyMgr.h"
#include "logic/GameInfo.h"
#include "logic/LevelMgr.h"
#include "logic/ToolMgr.h"
#include "logic/TutorialMgr.h"
#include "logic/Util.h"
#include "ui/GameOverWindow.h"
#include "ui/SettingWindow.h"

// Stops the tweens and drops the message handlers here too, so that neither reaches a destroyed
// window.
TopDataWindow::~TopDataWindow() {
    cashTw.Kill();
    diamondTw.Kill();
    m_confirmTw.Kill();
    Unregister();
}

void TopDataWindow::InitCtrl() {
    txtCurrency = Control<engine::Text>("Root/Currency/Coin/Text");
    txtDiamond = Control<engine::Text>("Root/Currency/Diamond/Text");
    imgCoin = Control<engine::UiImage>("Root/Currency/Coin/icon");
    imgDiamond = Control<engine::UiImage>("Root/Currency/Diamond/icon");
    topWaveTr = ChildNode("Root/TopWave");
    txtWave = Control<engine::Text>("Root/TopWave/txtWave");
    txtBestWave = Control<engine::Text>("Root/TopWave/txtWave (1)");
    waveProgress = Control<engine::UiImage>("Root/TopWave/Progress Bar BG/Progress Bar");
    txtWaveReward = Control<engine::Text>("Root/TopWave/Progress Bar BG/Image/Diamond/Diamond_Number");
    btnOut = Control<engine::Button>("Root/Ctrl/ButOut");
    // The leave button starts hidden; RefreshOut shows it once the state allows leaving.
    if (btnOut) Util::SetExpandActive(btnOut->GetNode(), false);
    confirmTr = ChildNode("Root/Confirm");
    m_confirmCard = ChildNode("Root/Confirm/Card");
    btnLeave = Control<engine::Button>("Root/Confirm/Card/btnLeave");
    btnStay = Control<engine::Button>("Root/Confirm/Card/btnStay");
    HideConfirm();
}

void TopDataWindow::OnPreOpen() {
    RefreshCash(false);
    RefreshDiamond(false);
    RefreshWaveReward(false);
    // A run opens the bar after its StartBattle went out: the leave button follows the state it finds.
    RefreshOut(BattleMgr::Instance().state);
}

// Called on opening, on StartBattle and on CheckTutorial, so the button follows both the battle
// state and the tutorial.
void TopDataWindow::RefreshOut(BattleState state) {
    // The tutorial's run is the game's start: it cannot be left, only played through.
    const bool canLeave = state == BattleState::Game && !TutorialMgr::Instance().InTutorial();
    if (btnOut) Util::SetExpandActive(btnOut->GetNode(), canLeave);
    // A question about a run that can no longer be left has no answer.
    if (!canLeave) HideConfirm();
}

// Each registration here needs its match in Unregister, and each listener id its removal in
// ClearMsg.
void TopDataWindow::InitMsg() {
    Send::RegisterMsg(SendType::GoldChange, this, &TopDataWindow::GoldChange);
    Send::RegisterMsg(SendType::DiamondChange, this, &TopDataWindow::DiamondChange);
    Send::RegisterMsg(SendType::StartBattle, this, &TopDataWindow::OnStartBattle);
    Send::RegisterMsg(SendType::CarMoveProgress, this, &TopDataWindow::OnCarMoveProgress);
    Send::RegisterMsg(SendType::CheckTutorial, this, &TopDataWindow::OnCheckTutorial);
    if (btnOut) m_outListener = btnOut->onClick.AddListener([this] { OnOutClick(); });
    if (btnLeave) m_leaveListener = btnLeave->onClick.AddListener([this] { OnLeaveClick(); });
    if (btnStay) m_stayListener = btnStay->onClick.AddListener([this] { OnStayClick(); });
}

// Also hides the question, so that it is not still up when the window is next opened.
void TopDataWindow::ClearMsg() {
    Unregister();
    if (btnOut) btnOut->onClick.RemoveListener(m_outListener);
    if (btnLeave) btnLeave->onClick.RemoveListener(m_leaveListener);
    if (btnStay) btnStay->onClick.RemoveListener(m_stayListener);
    HideConfirm();
}

// Shared by ClearMsg and the destructor, so it can run twice for the same window.
void TopDataWindow::Unregister() {
    Send::UnregisterMsg(SendType::GoldChange, this, &TopDataWindow::GoldChange);
    Send::UnregisterMsg(SendType::DiamondChange, this, &TopDataWindow::DiamondChange);
    Send::UnregisterMsg(SendType::StartBattle, this, &TopDataWindow::OnStartBattle);
    Send::UnregisterMsg(SendType::CarMoveProgress, this, &TopDataWindow::OnCarMoveProgress);
    Send::UnregisterMsg(SendType::CheckTutorial, this, &TopDataWindow::OnCheckTutorial);
}

// Writes a counter either at once or by counting from last to now; last is used only when
// counting. The caller passes its own tween, so gold and diamonds count independently.
void TopDataWindow::Refresh(engine::Text* label, engine::Tween& tween, double last, double now,
                            bool isDoNum) {
    if (!label) return;
    const std::string s = ToolMgr::CounterText(now);
    if (isDoNum) {
        // A new change can arrive during a count; the old tween would go on writing to the same
        // label.
        tween.Kill();
        tween = ToolMgr::DoCounter(label, last, now, CountUpTime, engine::Ease::Linear);
    } else {
        label->SetText(s);
    }
    // The width follows the final text, not the number shown while counting: 20 units per
    // character, so a five-character text gets 100.
    if (auto* rect = label->GetRectTransform())
        rect->SetSizeDelta({20.0f * static_cast<float>(s.size()), 35.0f});
}

void TopDataWindow::RefreshCash(bool isDoNum) {
    const CurrencyMgr& currency = CurrencyMgr::Instance();
    Refresh(txtCurrency, cashTw, currency.LastCash, currency.Gold(), isDoNum);
}

void TopDataWindow::RefreshDiamond(bool isDoNum) {
    const CurrencyMgr& currency = CurrencyMgr::Instance();
    Refresh(txtDiamond, diamondTw, currency.LastDiamond, currency.Diamond(), isDoNum);
}

void TopDataWindow::RefreshWaveReward(bool add) {
    if (!LevelMgr::GetGameInfo()) return;
    // Kept in a member because OnCarMoveProgress later pays this very number, the one the label
    // shows.
    waveReward = LevelMgr::GetGameInfo()->CarInfo->GetMoveReward(add);
    Util::SetText(txtWaveReward, std::to_string(waveReward));
}

// Outside the Game state the banner is hidden and its texts are left alone. A best wave of 0 means
// there is nothing to show, so that label is hidden.
void TopDataWindow::RefreshWave(int wave) {
    if (BattleMgr::Instance().state != BattleState::Game) {
        Util::SetExpandActive(topWaveTr, false);
        return;
    }
    Util::SetExpandActive(topWaveTr, true);
    Util::SetTextFormat(txtWave, "WAVE {0}", Payload(wave));
    const int best = LevelMgr::BestWave();
    if (!txtBestWave) return;
    Util::SetExpandActive(txtBestWave->GetNode(), best > 0);
    if (best > 0) Util::SetTextFormat(txtBestWave, "best wave {0}", Payload(best));
}

void TopDataWindow::GoldChange(const Payload&) {
    RefreshCash(true);
}

void TopDataWindow::DiamondChange(const Payload&) {
    RefreshDiamond(true);
}

void TopDataWindow::OnStartBattle(const Payload& _objs) {
    RefreshWaveReward(false);
    // The state comes from the message's first value, while OnPreOpen and OnCheckTutorial ask
    // BattleMgr for it.
    RefreshOut(_objs.Get<BattleState>(0));
}

void TopDataWindow::OnCheckTutorial(const Payload&) {
    RefreshOut(BattleMgr::Instance().state);
}

// The first value is the bar's fill, the second tells whether the reward is due. Most of the work
// is skipped unless that flag is set.
void TopDataWindow::OnCarMoveProgress(const Payload& _objs) {
    if (waveProgress) waveProgress->SetFillAmount(_objs.Get<float>(0));
    if (!_objs.Get<bool>(1)) return;
    const glm::vec3 start = txtWaveReward ? txtWaveReward->GetNode()->Position() : GetNode()->Position();
    // Pays before the refresh below overwrites waveReward: if the label shows 10, then 10 is paid
    // and only afterwards is the next amount fetched.
    CurrencyMgr::Instance().AddFlyCash(start, waveReward, 5, CurrencyType::Diamond, 1.0f);
    RefreshWaveReward(true);
}

// The state is tested at the tap itself, whatever the button's visibility.
void TopDataWindow::OnOutClick() {
    if (!confirmTr || BattleMgr::Instance().state != BattleState::Game) return;
    Util::SetExpandActive(confirmTr, true);
    // A question goes over the battle window's banner and props, and its dim covers them.
    GetNode()->SetAsLastSibling();
    // Without a card the question is still shown, just without the pop.
    if (!m_confirmCard) return;
    engine::Node& card = *m_confirmCard;
    // A repeated tap restarts the pop rather than running two on one card.
    m_confirmTw.Kill();
    // From most of its size: its answers can be tapped from the first frame.
    card.SetLocalScale(0.6f);
    m_confirmTw = engine::DoScale(card, 1.0f, ConfirmPopTime)
                      .SetEase(engine::Ease::OutBack)
                      .SetUpdate(true)
                      .BindTo(card);
}

// The question must be showing, and it is hidden before the run ends, so a second tap on Leave
// finds it gone and does nothing.
void TopDataWindow::OnLeaveClick() {
    if (!ConfirmShown()) return;
    HideConfirm();
    GameOverWindow::OpenWindow(true);
    RefreshWaveReward(false);
}

void TopDataWindow::OnStayClick() {
    HideConfirm();
}

// False as well when the layout has no confirm node.
bool TopDataWindow::ConfirmShown() const {
    return confirmTr && confirmTr->ActiveSelf();
}

// The pop is killed first so that it cannot go on scaling the card. The scale then returns to 1,
// as a card stopped at 0.8 would otherwise stay that size. InitCtrl calls this too, which makes
// the question start hidden however it was authored.
void TopDataWindow::HideConfirm() {
    m_confirmTw.Kill();
    if (!confirmTr) return;
    if (m_confirmCard) m_confirmCard->SetLocalScale(1.0f);
    Util::SetExpandActive(confirmTr, false);
}

void TopDataWindow::OnSettingClick() {
    WindowMgr::Instance().OpenWindow<SettingWindow>(false);
}
