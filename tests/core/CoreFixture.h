#pragma once

#include "core/BattleMgr.h"
#include "core/DateTime.h"
#include "core/GameStateMgr.h"
#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "engine/assets/Assets.h"
#include "engine/frame/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/store/Store.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// A fresh engine on the state of a fresh process (the test main resets that), and the log the test reads.
class CoreFixture : public ::testing::Test {
protected:
    // The game-state switch opens and closes windows by name; here they are a list the test reads.
    CoreFixture() {
        openWindows.clear();
        GameStateMgr::Instance().SetWindowActions(
            [](const std::string& name) {
                if (std::find(openWindows.begin(), openWindows.end(), name) == openWindows.end())
                    openWindows.push_back(name);
            },
            [](const std::string& name) { std::erase(openWindows, name); });
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
    }

    // A resource folder of this test's own, made the assets root.
    std::string AssetsDir() { return m_assets.Dir(); }
    void WriteAsset(const std::string& path, const std::string& text) { m_assets.WriteFile(path, text); }

    // The windows the game-state switch has open, in opening order (opening an open one does nothing).
    static inline std::vector<std::string> openWindows;

    engine::Engine engine;
    engine::LogCapture log;

private:
    test::TempAssetsOnRequest m_assets;
};
