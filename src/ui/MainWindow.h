#pragma once

#include "battle/HomeIdle.h"
#include "core/Payload.h"
#include "engine/tween/Tween.h"
#include "ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class Node;
class Text;
} // namespace engine

// The home screen between runs: start ("GO" or "Continue", pulsing), the upgrade and map buttons with
// their badges, the current wave and the gear that opens the settings, over the parked bus on a moving
// road.
class MainWindow : public BaseWindowWrapper<MainWindow> {
    ENGINE_COMPONENT(MainWindow)
public:
    // What the map button says while its window is not among the resources.
    static constexpr const char* MapSoonTip = "The city opens soon";
    static constexpr float PulseTime = 1.1f;

    ~MainWindow() override;

    engine::Button* btnUpgrade = nullptr;
    engine::Button* btnStart = nullptr;
    engine::Button* btnMap = nullptr;
    engine::Button* btnSetting = nullptr; // the gear
    engine::Node* upgradeTip = nullptr;
    engine::Node* mapTip = nullptr;
    engine::Text* txtState = nullptr;
    engine::Text* txtWave = nullptr;
    bool inChangeWindow = false;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnOpen() override;
    void OnClose() override;
    void Update() override;

    void RefreshTip();
    void RefreshWave();
    void OnBtnStartClick();
    void OnBtnUpgradeClick();
    void OnBtnMapClick();
    void OnBtnSettingClick();
    void OnDiamondChange(const Payload& _objs);

private:
    void StopMotion();

    HomeIdle m_idle;
    double m_openedAt = 0.0;
    engine::Node* m_pulse = nullptr;
    engine::Tween m_pulseScale;
    engine::Tween m_pulseFade;
    engine::Tween m_labelBeat;
    int m_startListener = 0;
    int m_upgradeListener = 0;
    int m_mapListener = 0;
    int m_settingListener = 0;
};
