#pragma once

#include "battle/BattleFixture.h"
#include "logic/CurrencyMgr.h"
#include "logic/sdk/AdManager.h"
#include "ui/GameOverWindow.h"
#include "ui/UpgradeWindow.h"
#include "ui/WindowMgr.h"

#include <string>

// The whole game booted in-process with its real windows, a returning player on the home screen with the
// given diamonds and adverts loaded.
class RunEndFixture : public BattleFixture {
protected:
    void BootHome(double diamonds = 0.0, AdMode ads = AdMode::Ready) {
        app::WireUi();
        AdManager::Instance().SetMode(ads);
        Boot();
        CurrencyMgr::Instance().SetDiamond(diamonds);
        CurrencyMgr::Instance().LastDiamond = diamonds;
        Seconds(AdManager::LoadDelay + 0.1f);
    }
    static bool IsOpen(const char* window) { return WindowMgr::Instance().IsOpen(window); }
    static GameOverWindow& Over() { return *GameOverWindow::Instance(); }
    static UpgradeWindow& Upgrade() { return *UpgradeWindow::Instance(); }
    static double Diamond() { return CurrencyMgr::Instance().Diamond(); }
};
