#include "ui/MainWindow.h"

#include "core/BattleMgr.h"
#include "core/GameStateMgr.h"
#include "core/Send.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "logic/BuildInfo.h"
#include "logic/GameInfo.h"
#include "logic/LevelMgr.h"
#include "logic/Util.h"
#include "ui/KovaMsgTipWindow.h"
#include "ui/SettingWindow.h"
#include "ui/TopDataWindow.h"
#include "ui/UpgradeWindow.h"

MainWindow::~MainWindow() {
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
}

void MainWindow::OnPreOpen() {
    // Closed behind the blinds before their end: a reopened home screen takes taps again.
    inChangeWindow = false;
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

void MainWindow::RefreshTip() {
    const GameInfo* info = LevelMgr::GetGameInfo();
    Util::SetExpandActive(upgradeTip, info && info->CanUpgradeSomething());
    const BuildInfo* build = info ? LevelMgr::Instance().GetLockBuildInfo() : nullptr;
    Util::SetExpandActive(mapTip, build && build->CanUpgrade());
}

void MainWindow::RefreshWave() {
    const int wave = LevelMgr::Wave();
    Util::SetTextFormat(txtWave, "Wave {0}", Payload(wave));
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
    if (inChangeWindow) return;
    inChangeWindow = true;
    WindowMgr& windows = WindowMgr::Instance();
    windows.CloseWindow<TopDataWindow>();
    windows.ShowWindowChangeMask(
        *GetNode(), 0.6f, 0.6f,
        [] {
            WindowMgr& mgr = WindowMgr::Instance();
            if (!WindowMgr::HasTemplate("MapWindow")) {
                // Behind the blinds the home screen stays, and says why.
                mgr.OpenWindow<TopDataWindow>(false);
                if (KovaMsgTipWindow* tip = KovaMsgTipWindow::Instance()) tip->ShowTip(false, MapSoonTip);
                return;
            }
            mgr.CloseWindow<MainWindow>();
            BattleMgr::Instance().StartBattle(BattleState::City);
            mgr.OpenWindow("MapWindow", false);
        },
        [] {
            if (MainWindow* main = LoadedInstance()) main->inChangeWindow = false;
        });
}

void MainWindow::OnDiamondChange(const Payload&) {
    RefreshTip();
}
