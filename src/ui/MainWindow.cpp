/*
 * Drives the home screen: its looping start animation, the idle scene behind it, its badges and
 * the ways out of it. OnPreOpen brings the texts and badges up to date, OnOpen starts the motion,
 * and Update moves the scene only while the battle state is Wait. The map button is the one exit
 * that runs in stages, with callbacks that act behind the blinds and after them. The tweens loop
 * without end, so every way of closing or destroying the window has to kill them.
 */
#include "ui/MainWindow.h"

#include "battle/GameView.h"
#include "battle/GameViewMgr.h"
#include "core/BattleMgr.h"
#include "core/GameStateMgr.h"
#include "core/Send.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "logic/BuildInfo.h"
#include "logic/GameInfo.h"
#include "logic/LevelMgr.h"
#include "logic/Util.h"
#include "ui/SettingWindow.h"
#include "ui/ToastWindow.h"
#include "ui/TopDataWindow.h"
#include "ui/UpgradeWindow.h"

MainWindow::~MainWindow() {
    m_pulseScale.Kill();
    m_pulseFade.Kill();
    m_labelBeat.Kill();
    // Repeats the unregistering of ClearMsg for a window destroyed while still registered, since
    // the message would otherwise reach a dead object.
    Send::UnregisterMsg(SendType::DiamondChange, this, &MainWindow::OnDiamondChange);
}

void MainWindow::InitCtrl() {
    btnUpgrade = Control<engine::Button>("Root/btnUpgrade");
    btnStart = Control<engine::Button>("Root/btnStart");
    btnMap = Control<engine::Button>("Root/btnMap");
    btnSetting = Control<engine::Button>("Root/btnSetting");
    upgradeTip = ChildNode("Root/btnUpgrade/Tip");
    mapTip = ChildNode("Root/btnMap/Tip");
    txtState = Control<engine::Text>("Root/btnStart/Text");
    txtWave = Control<engine::Text>("Root/txtWave");
    m_pulse = ChildNode("Root/StartPulse");
}

void MainWindow::OnOpen() {
    m_openedAt = engine::Time::UnscaledNow();
    // A repeated opening must not stack a second set of endless tweens on the same nodes.
    StopMotion();
    // A halo swells off the start button and fades, and its label beats: the one thing to tap.
    if (auto* halo = m_pulse ? m_pulse->GetComponent<engine::UiImage>() : nullptr) {
        m_pulse->SetLocalScale(1.0f);
        // Swell and fade share one length and one easing, so the halo is at its largest just when
        // it has become invisible.
        m_pulseScale = engine::DoScale(*m_pulse, 1.18f, PulseTime)
                           .SetEase(engine::Ease::OutQuad)
                           .SetLoops(-1)
                           .SetUpdate(true);
        halo->SetAlpha(0.55f);
        m_pulseFade = engine::DoFade(*halo, 0.0f, PulseTime)
                          .SetEase(engine::Ease::OutQuad)
                          .SetLoops(-1)
                          .SetUpdate(true);
    }
    if (txtState) {
        engine::Node& label = *txtState->GetNode();
        label.SetLocalScale(1.0f);
        // Half the pulse time each way, 0.55 s up and 0.55 s back, gives one beat for each 1.1 s
        // halo pulse.
        m_labelBeat = engine::DoScale(label, 1.08f, PulseTime * 0.5f)
                          .SetEase(engine::Ease::InOutSine)
                          .SetLoops(-1, engine::LoopType::Yoyo)
                          .SetUpdate(true);
    }
}

void MainWindow::OnClose() {
    StopMotion();
    m_idle.Stop();
    BaseWindow::OnClose();
}

// Killing a tween can leave its node at a scale in between, so both nodes go back to 1. The halo's
// alpha is not reset here, because OnOpen sets it before starting the fade.
void MainWindow::StopMotion() {
    m_pulseScale.Kill();
    m_pulseFade.Kill();
    m_labelBeat.Kill();
    if (m_pulse) m_pulse->SetLocalScale(1.0f);
    if (txtState) txtState->GetNode()->SetLocalScale(1.0f);
}

void MainWindow::Update() {
    if (!hasOpen) return;
    GameView* view = GameViewMgr::Instance().gameView.get();
    // The parked scene moves only while it is the home screen's backdrop.
    if (!view || BattleMgr::Instance().state != BattleState::Wait) {
        m_idle.Stop();
        return;
    }
    // Step gets the whole time since the window opened, not the time of one frame, so each opening
    // starts again from zero.
    m_idle.Step(*view, engine::Time::UnscaledNow() - m_openedAt);
}

void MainWindow::OnPreOpen() {
    // Closed behind the blinds before their end: a reopened home screen takes taps again.
    inChangeWindow = false;
    // Wave, upgrades and diamonds can change between openings, so both are worked out again each
    // time.
    RefreshTip();
    RefreshWave();
}

void MainWindow::InitMsg() {
    if (btnStart) m_startListener = btnStart->onClick.AddListener([this] { OnBtnStartClick(); });
    if (btnUpgrade) m_upgradeListener = btnUpgrade->onClick.AddListener([this] { OnBtnUpgradeClick(); });
    if (btnMap) m_mapListener = btnMap->onClick.AddListener([this] { OnBtnMapClick(); });
    if (btnSetting) m_settingListener = btnSetting->onClick.AddListener([this] { OnBtnSettingClick(); });
    Send::RegisterMsg(SendType::DiamondChange, this, &MainWindow::OnDiamondChange);
}

void MainWindow::ClearMsg() {
    if (btnStart) btnStart->onClick.RemoveListener(m_startListener);
    if (btnUpgrade) btnUpgrade->onClick.RemoveListener(m_upgradeListener);
    if (btnMap) btnMap->onClick.RemoveListener(m_mapListener);
    if (btnSetting) btnSetting->onClick.RemoveListener(m_settingListener);
    Send::UnregisterMsg(SendType::DiamondChange, this, &MainWindow::OnDiamondChange);
}

// With no GameInfo both badges are hidden, and the building is not even looked up. The map badge
// depends on the one building that GetLockBuildInfo returns.
void MainWindow::RefreshTip() {
    const GameInfo* info = LevelMgr::GetGameInfo();
    Util::SetExpandActive(upgradeTip, info && info->CanUpgradeSomething());
    const BuildInfo* build = info ? LevelMgr::Instance().GetLockBuildInfo() : nullptr;
    Util::SetExpandActive(mapTip, build && build->CanUpgrade());
}

void MainWindow::RefreshWave() {
    const int wave = LevelMgr::Wave();
    Util::SetTextFormat(txtWave, "Wave {0}", Payload(wave));
    // A run still at wave 1 offers "GO"; from wave 2 on the button says "Continue".
    Util::SetText(txtState, wave > 1 ? "Continue" : "GO");
}

void MainWindow::OnBtnStartClick() {
    GameStateMgr::Instance().SwitchState(GameState::Battle);
}

void MainWindow::OnBtnSettingClick() {
    WindowMgr::Instance().OpenWindow<SettingWindow>(false);
}

void MainWindow::OnBtnUpgradeClick() {
    WindowMgr::Instance().OpenWindow<UpgradeWindow>(false);
}

void MainWindow::OnBtnMapClick() {
    // Blocks further taps until the blinds are done, or a second tap would start the whole change
    // again.
    if (inChangeWindow) return;
    inChangeWindow = true;
    WindowMgr& windows = WindowMgr::Instance();
    windows.CloseWindow<TopDataWindow>();
    // Neither callback captures this window, because the first one may close it before the second
    // one runs.
    windows.ShowWindowChangeMask(
        *GetNode(), 0.6f, 0.6f,
        [] {
            WindowMgr& mgr = WindowMgr::Instance();
            // Without the map's template the change is called off: the top bar closed above comes
            // back and the home screen was never closed.
            if (!WindowMgr::HasTemplate("MapWindow")) {
                // Behind the blinds the home screen stays, and says why.
                mgr.OpenWindow<TopDataWindow>(false);
                if (ToastWindow* tip = ToastWindow::Instance()) tip->ShowTip(false, MapSoonTip);
                return;
            }
            mgr.CloseWindow<MainWindow>();
            // The City state starts before the map window opens, since that window looks up the
            // next building as it opens.
            BattleMgr::Instance().StartBattle(BattleState::City);
            mgr.OpenWindow("MapWindow", false);
        },
        [] {
            if (MainWindow* main = LoadedInstance()) main->inChangeWindow = false;
        });
}

// The payload is ignored; the badges are worked out from the current data.
void MainWindow::OnDiamondChange(const Payload&) {
    RefreshTip();
}
