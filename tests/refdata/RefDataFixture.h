#pragma once

#include "engine/assets/Assets.h"
#include "engine/log/LogCapture.h"
#include "refdata/RefBase.h"
#include "refdata/RefBuild.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefLanguage.h"
#include "refdata/RefShop.h"
#include "refdata/RefSign.h"
#include "refdata/RefSoldier.h"
#include "refdata/RefTask.h"
#include "refdata/RefUnits.h"
#include "refdata/RefZombie.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The state of a fresh process (the test main resets it: empty record caches, the game's resources), a
// quiet log that the test reads, and (on request) a resource folder of the test's own.
class RefDataFixture : public ::testing::Test {
protected:
    // A resource folder of this test's own, made the assets root.
    std::string AssetsDir() { return m_assets.Dir(); }
    void WriteAsset(const std::string& path, const std::string& text) { m_assets.WriteFile(path, text); }

    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines)
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        return out;
    }

    engine::LogCapture log;

private:
    test::TempAssetsOnRequest m_assets;
};
