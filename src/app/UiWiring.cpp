/*
 * Installs callbacks in four managers, so that these reach the windows through plain functions.
 * The callbacks look up their window or the window manager when they run, not when they are
 * installed.
 */
#include "app/UiWiring.h"

#include "core/GameStateMgr.h"
#include "logic/LevelMgr.h"
#include "logic/MyAdManager.h"
#include "logic/sdk/AdManager.h"
#include "ui/AdWindow.h"
#include "ui/KovaMsgTipWindow.h"
#include "ui/TopDataWindow.h"
#include "ui/WindowMgr.h"

namespace app {

void WireUi() {
    GameStateMgr::Instance().SetWindowActions(
        [](const std::string& name) { WindowMgr::Instance().OpenWindow(name, false); },
        [](const std::string& name) { WindowMgr::Instance().CloseWindow(name); });
    // Without a top bar the wave number is dropped, not kept for later.
    LevelMgr::Instance().SetWaveDisplay([](int wave) {
        if (TopDataWindow* top = TopDataWindow::Instance()) top->RefreshWave(wave);
    });
    MyAdManager::Instance().SetTipHandler([](const std::string& text) {
        if (KovaMsgTipWindow* tip = KovaMsgTipWindow::Instance()) tip->ShowTip(true, text);
    });
    AdManager::Instance().SetScreenHandler([] { WindowMgr::Instance().OpenWindow<AdWindow>(false); });
}

} // namespace app
