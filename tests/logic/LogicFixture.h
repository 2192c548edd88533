#pragma once

#include "core/BattleMgr.h"
#include "core/DateTime.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "engine/log/LogCapture.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "logic/CurrencyMgr.h"
#include "logic/LevelMgr.h"
#include "logic/MyAdManager.h"
#include "logic/TutorialMgr.h"
#include "logic/sdk/SDKBundle.h"
#include "refdata/RefBuild.h"
#include "refdata/RefSoldier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

// What one message type delivered, in order.
struct Inbox {
    std::vector<Payload> payloads;
    void On(const Payload& p) { payloads.push_back(p); }
};

// The state of a fresh process (the test main resets it: an empty in-memory store, empty tables, no
// message handlers, the managers at their first values), with analytics going to a file of the test's own.
class LogicFixture : public ::testing::Test {
protected:
    LogicFixture() { SDKBundle::SetOutput(AnalyticsPath()); }

    static const RefSoldier& AddSoldierRow(int id, GunType gun, double upgradeCost = 10.0, int defaultLv = 1,
                                           float profit = 0.25f) {
        auto row = std::make_unique<RefSoldier>();
        row->SoldierId = id;
        row->GunType = gun;
        row->UpgradeCost = upgradeCost;
        row->DefaultLv = defaultLv;
        row->Profit = profit;
        const RefSoldier& ref = *row;
        RefSoldier::cacheMap.Set(id, std::move(row));
        return ref;
    }
    // Nine soldier types, ids 1 to 9, the guns in enum order from Pistol.
    static void AddNineSoldierRows() {
        for (int id = 1; id <= 9; ++id) AddSoldierRow(id, static_cast<GunType>(id));
    }
    static const RefBuild& AddBuildRow(int id, double unlockCost = 100.0, double reward = 60.0,
                                       int rewardTime = 1, float height = 4.0f) {
        auto row = std::make_unique<RefBuild>();
        row->BuildId = id;
        row->UnlockCost = unlockCost;
        row->Reward = reward;
        row->RewardTime = rewardTime;
        row->BuildHeight = height;
        const RefBuild& ref = *row;
        RefBuild::cacheMap.Set(id, std::move(row));
        return ref;
    }

    // The boot's steps 6, 12 and 13 on the current store and tables.
    static void InitLogic() {
        CurrencyMgr::Instance().Init();
        TutorialMgr::Instance().Init();
        LevelMgr::Instance().Init();
    }

    // Starts collecting the messages of `type` from now on.
    const std::vector<Payload>& Listen(SendType type) {
        Inbox& inbox = m_inboxes[type];
        Send::RegisterMsg(type, &inbox, &Inbox::On);
        return inbox.payloads;
    }

    std::string AnalyticsPath() const { return m_dir.File("analytics.jsonl"); }
    std::filesystem::path Dir() const { return m_dir.Path(); }
    // Every analytics line written so far.
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(AnalyticsPath());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // The names and values of the analytics lines, without their times.
    std::vector<nlohmann::json> EventsWithoutTime() const {
        std::vector<nlohmann::json> out = Events();
        for (nlohmann::json& e : out) e.erase("time");
        return out;
    }

    engine::LogCapture log;

private:
    test::TempDir m_dir;
    std::map<SendType, Inbox> m_inboxes;
};
