/*
 * Passes the listed window and framework component types to the engine's registry, one Register
 * call per type. A type added here also needs its header included above. WindowMgr::InstantiateWin
 * later looks for a BaseWindow on the node built from a template.
 */
#include "ui/WindowComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "ui/AdWindow.h"
#include "ui/KovaGraphicRaycaster.h"
#include "ui/KovaMsgTipWindow.h"
#include "ui/LoadingWindow.h"
#include "ui/MainWindow.h"
#include "ui/SettingWindow.h"
#include "ui/TopDataWindow.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"

void RegisterWindowComponents() {
    engine::ComponentRegistry::Register<WindowInfo>();
    engine::ComponentRegistry::Register<UIRootTwoD>();
    engine::ComponentRegistry::Register<KovaGraphicRaycaster>();
    engine::ComponentRegistry::Register<KovaMsgTipWindow>();
    engine::ComponentRegistry::Register<LoadingWindow>();
    engine::ComponentRegistry::Register<MainWindow>();
    engine::ComponentRegistry::Register<TopDataWindow>();
    engine::ComponentRegistry::Register<SettingWindow>();
    engine::ComponentRegistry::Register<AdWindow>();
}
