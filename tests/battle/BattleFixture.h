#pragma once
#include "app/Boot.h"
#include "app/Composition.h"
#include "battle/CameraCtrl.h"
#include "battle/CarView.h"
#include "battle/GameView.h"
#include "battle/GameViewMgr.h"
#include "battle/GroundView.h"
#include "camera/CameraController.h"
#include "core/CoreFixture.h"
#include "core/LocalSave.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/view/Camera.h"
#include "logic/LevelMgr.h"
#include "platform/Session.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The game booted in-process from its own scene and assets, as a returning player unless a test
// stores other values first and calls Boot itself.
class BattleFixture : public CoreFixture {
protected:
    BattleFixture() { engine::Screen::SetSize(540, 960); }
    ~BattleFixture() override { engine::Screen::SetSize(540, 960); }

    void Boot(int gameCount = 3) {
        if (gameCount > 0 && !LocalSave::HasKey("GameCount")) LocalSave::SetInt("GameCount", gameCount);
        BootScene();
        Tick();
        for (const auto& line : log.lines)
            if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
    }
    // The program's own boot without a frame. The windows' hooks stay unset: a battle test plays the
    // windows' part itself where it needs one, and one that needs the windows wires them (app::WireUi).
    static void BootScene() {
        platform::Session::RegisterEngineComponents();
        ASSERT_EQ(app::BootGame(), "");
    }
    // What the home screen's start button does.
    void Start() { GameStateMgr::Instance().SwitchState(GameState::Battle); }
    // Keeps the wave timer from sending a wave, for tests of an empty road.
    static void HoldWaves() { LevelMgr::Instance().timerProxy.curTime = -1.0e6f; }
    void Seconds(float s) { Tick(static_cast<int>(std::lround(s * 60.0f))); }

    GameView& View() { return *GameViewMgr::Instance().gameView; }
    CarView& Car() { return *View().carView; }
    CameraCtrl& Director() { return CameraCtrl::Instance(); }
    engine::Camera* GameCam() { return Director().game_camera->m_camera; }
    engine::Camera* CityCam() { return Director().city_camera->m_camera; }
    std::vector<float> RoadZ() {
        std::vector<float> z;
        for (const GroundView* ground : View().groundViews) z.push_back(ground->GetNode()->Position().z);
        std::sort(z.begin(), z.end());
        return z;
    }
};
