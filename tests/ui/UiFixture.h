/*
 * Builds a fresh UI scene for each test and steps it by hand. The constructor first clears the
 * state that singletons and statics carry over, then registers the component types, and only then
 * creates the root with its four panels. Tests advance time through Tick and Wait in fixed steps,
 * so animations and timers land on the same frame in each run. The destructor clears the shared
 * state again for whatever runs next.
 */
#pragma once

#include "app/Composition.h"
#include "core/Send.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/Assets.h"
#include "engine/frame/Engine.h"
#include "engine/fx/FxComponents.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/Node.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiComponents.h"
#include "engine/view/ViewComponents.h"
#include "support/TempAssets.h"
#include "ui/ToastWindow.h"
#include "ui/UIRootTwoD.h"
#include "ui/UiRaycaster.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <string>

// The game's own resources, a fresh engine with the UI root and its four canvases (reference 1080 x 1920, 540
// x 960 screen), an empty store and message bus, and the window manager and toast history emptied.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine::Log::SetConsole(false);
        engine::Store::Instance().Close();
        engine::Store::Instance().DeleteAll();
        engine::Store::Instance().Flush();
        // Done before this test's UI nodes exist, so it drops listeners left by earlier tests and
        // none that this one adds.
        Send::Instance().broadcastTable.clear();
        engine::Time::Reset();
        engine::Screen::SetSize(540, 960);
        engine::Assets::SetRoot(LANEFIRE_ASSETS_DIR);
        engine::Assets::ClearCache();
        WindowMgr::Instance().Clear();
        ToastWindow::ClearShownTips();
        engine::RegisterAnimComponents();
        engine::RegisterViewComponents();
        engine::RegisterFxComponents();
        engine::RegisterUiComponents();
        app::RegisterGameComponents();

        uiRoot = engine.GetScene().CreateNode("UIRoot");
        int sortOrder = 0;
        // The panels get sort orders 0, 100, 200 and 300 in this order, so moving a name changes
        // its place in the stack.
        for (const char* name : {"NormalPanel", "ModalPanel", "TipsPanel", "SystemPanel"}) {
            engine::Node* panel = engine.GetScene().CreateNode(name, uiRoot);
            panel->AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});
            panel->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
            panel->AddComponent<UiRaycaster>();
            sortOrder += 100;
        }
        // Added last, when all four panels are already in place under the root.
        uiRoot->AddComponent<UIRootTwoD>();
    }
    ~UiFixture() override {
        // A destructor's body runs before members are destroyed, so the windows are let go while
        // the engine and its scene still exist.
        WindowMgr::Instance().Clear();
        engine::Assets::ClearCache();
        engine::Screen::SetSize(540, 960);
        // A test may leave time stopped, as the counter test does with a scale of 0.
        engine::Time::SetTimeScale(1.0f);
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
    }
    // At least `seconds` of frames of 1/60 s.
    void Wait(float seconds) { Tick(static_cast<int>(seconds * 60.0f + 0.999f)); }

    engine::Node* Panel(const char* name) const { return uiRoot->Find(name); }

    // Constructed before the constructor's body, which needs its scene, and destroyed after the
    // members declared below it.
    engine::Engine engine;
    engine::LogCapture log;
    engine::Node* uiRoot = nullptr;
};
