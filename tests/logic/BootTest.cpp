#include "engine/store/Store.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Boots the real program headless on a data directory of the test's own and reads its state dump.
class Logic_Boot : public ::testing::Test {
protected:
    // Runs `frames` frames and returns the dumped state.
    nlohmann::json Boot(int frames) {
        const std::string command = "'" LANEFIRE_BINARY "' --headless --frames " + std::to_string(frames) +
                                    " --data-dir '" + Data().string() + "' --dump-state > '" +
                                    dir.File("out") + "' 2> '" + dir.File("err") + "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::ifstream out(dir.File("out"));
        std::string line, last;
        while (std::getline(out, line))
            if (!line.empty()) last = line;
        const nlohmann::json state = nlohmann::json::parse(last, nullptr, false);
        EXPECT_FALSE(state.is_discarded()) << last;
        return state;
    }
    // The value the program stored, read back from its save file.
    int StoredInt(const std::string& key) {
        engine::Store store;
        store.Open((Data() / "save.db").string());
        const int value = store.GetInt(key, -1);
        store.Close();
        return value;
    }
    fs::path Data() const { return dir.Path() / "data"; }

    test::TempDir dir;
};

TEST_F(Logic_Boot, AFreshInstallLandsInTheTutorialRun) {
    const nlohmann::json state = Boot(1);
    EXPECT_EQ(state["gameState"], "Battle");
    EXPECT_EQ(state["battleState"], "Game");
    EXPECT_EQ(state["tutorial"], "SelectLine1");
    EXPECT_EQ(state["gameCount"], 1);
    EXPECT_EQ(state["gold"], 100.0);
    EXPECT_EQ(state["diamond"], 0.0);
    EXPECT_EQ(state["wave"], 1);
    EXPECT_EQ(state["carInfo"]["lanes"], nlohmann::json::parse("[[1,1],[1,1,1,1],[2,2,2,2,2],[],[]]"));
    // Stored at once, before the player taps anything.
    EXPECT_EQ(StoredInt("GameCount"), 1);
    EXPECT_TRUE(fs::exists(Data() / "analytics.jsonl"));
}

TEST_F(Logic_Boot, TheTutorialRunHoldsTheFirstWave) {
    const nlohmann::json state = Boot(600);
    EXPECT_EQ(state["tutorial"], "SelectLine1");
    EXPECT_EQ(state["inBattle"], false);
    EXPECT_EQ(state["wave"], 1);
}

TEST_F(Logic_Boot, ASecondLaunchLandsInTheMainMenu) {
    Boot(1);
    const nlohmann::json state = Boot(1);
    EXPECT_EQ(state["gameState"], "Main");
    EXPECT_EQ(state["battleState"], "Wait");
    EXPECT_EQ(state["tutorial"], "None");
    EXPECT_EQ(state["gameCount"], 1);
    EXPECT_EQ(state["carInfo"]["lanes"], nlohmann::json::array());
    EXPECT_EQ(StoredInt("GameCount"), 1);
}

} // namespace
