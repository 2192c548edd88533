#include "app/AutoplaySight.h"
#include "app/Autoplay.h"
#include "app/StateDump.h"
#include "app/UiTargets.h"
#include "ui/RunEndFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

class AppAutoplaySight : public RunEndFixture {
protected:
    // The sections read a game that goes with the fixture.
    ~AppAutoplaySight() override {
        for (const char* name :
             {"state", "currency", "level", "tutorial", "bus", "city", "upgrades", "banner", "revive",
              "leaveConfirm", "battle", "combat", "sounds", "fx", "ui"})
            app::StateDump::RemoveSection(name);
    }
};

// The bot reads the game itself; what it sees must be what the state dump shows, at every look of a
// whole run: home, battle, the revive offer, the settlement, the upgrade window and the map.
TEST_F(AppAutoplaySight, TheGameReadDirectlyIsWhatTheDumpShows) {
    app::AddGameSections();
    BootHome(3000.0);
    std::ostringstream lines;
    app::Autoplay bot(0, 1, true, lines);
    std::set<std::string> seen;
    int looks = 0;
    for (int frame = 0; frame < 60 * 60 * 20 && !bot.Finished(); ++frame) {
        bot.BeforeFrame();
        Tick();
        if (frame % 7 != 0) continue;
        ++looks;
        const std::vector<app::UiTarget> ui = app::UiTargetList();
        for (const bool city : {false, true}) {
            nlohmann::ordered_json state =
                city ? app::StateDump::Json({"ui"}) : app::StateDump::Json({"ui", "city"});
            state["ui"] = app::UiTargets();
            const app::AutoplaySight dumped = app::AutoplaySight::Read(state, 540, 960);
            const app::AutoplaySight direct = app::AutoplaySight::FromGame(city, ui, 540, 960);
            ASSERT_TRUE(direct == dumped)
                << "frame " << frame << (city ? " with the city\n" : "\n") << state.dump();
            std::string screen = dumped.gameState + "/" + dumped.battleState;
            for (const std::string& window : dumped.openWindows) screen += " " + window;
            seen.insert(screen);
        }
    }
    EXPECT_TRUE(bot.Finished()) << lines.str();
    EXPECT_GT(looks, 100);
    const auto saw = [&](const std::string& part) {
        for (const std::string& screen : seen)
            if (screen.find(part) != std::string::npos) return true;
        return false;
    };
    for (const char* part : {"Battle/Game", "WaitRevive", "GameOverWindow", "UpgradeWindow", "MapWindow"})
        EXPECT_TRUE(saw(part)) << part;
}

} // namespace
