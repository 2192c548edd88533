#pragma once
#include "battle/BattleFixture.h"
#include "city/BuildUI.h"
#include "city/BuildView.h"
#include "city/CityView.h"
#include "core/BattleMgr.h"
#include "engine/ui/Text.h"
#include "logic/BuildInfo.h"
#include "logic/CurrencyMgr.h"
#include "ui/MapWindow.h"
#include "ui/WindowMgr.h"

#include <string>

// The game booted as a returning player with the city shown; the log is left for the test to read.
class CityFixture : public BattleFixture {
protected:
    void BootCity(double diamonds = 0.0) {
        if (!LocalSave::HasKey("GameCount")) LocalSave::SetInt("GameCount", 3);
        if (diamonds > 0.0) LocalSave::SetString("Diamond", std::to_string(static_cast<long long>(diamonds)));
        BootScene();
        app::WireUi();
        Tick();
        OpenCity();
    }
    // What the home screen's map button does once the blinds cover it.
    void OpenCity() {
        WindowMgr::Instance().CloseWindow("MainWindow");
        WindowMgr::Instance().CloseWindow("TopDataWindow");
        BattleMgr::Instance().StartBattle(BattleState::City);
        WindowMgr::Instance().OpenWindow("MapWindow", false);
        Tick();
    }
    bool HasErrors() const {
        for (const auto& line : log.lines)
            if (line.level == engine::LogLevel::Error) return true;
        return false;
    }
    CityView& City() { return CityView::Instance(); }
    BuildView& Build(int k) { return *City().buildList.at(static_cast<std::size_t>(k)); }
    BuildInfo& Record(int k) { return *LevelMgr::Instance().GetBuildInfo(k); }
    MapWindow& Map() { return *MapWindow::Instance(); }
    double Diamonds() { return CurrencyMgr::Instance().Diamond(); }
    // One step into building k from the map's button, as the hold does.
    double Pour(int k) { return Build(k).AddCash(Map().GetNode()->Find("Root/btn_Unlock")->Position(), {}); }
    // Holds the map's button for `seconds`, then waits for the flying diamonds to land.
    void Hold(float seconds) {
        Map().OnBtnDown();
        Seconds(seconds);
        Map().OnBtnUp();
        Seconds(3.0f);
    }
    static bool Shown(const engine::Node* node) { return node && node->ActiveInHierarchy(); }
    // The panel's look: "unlocked", "waiting" or "fundable".
    std::string Look(int k) {
        const BuildUI& ui = *Build(k).buildUI;
        if (Shown(ui.unLockGo) && !Shown(ui.lockGo)) return "unlocked";
        if (!Shown(ui.unLockGo) && !Shown(ui.lockGo)) return "waiting";
        if (Shown(ui.lockGo) && !Shown(ui.unLockGo)) return "fundable";
        return "both";
    }
};
