/*
 * Runs the built program as a child process and checks its state dump, its error output and the
 * save file it leaves behind. Boot sends both outputs to files in the test's own temporary folder
 * and parses the dump, so Errors speaks of the latest run alone. The save lives under `data`,
 * which a test may point at a small mounted disk before the first Boot. The tests on kept progress
 * write a known save, hinder writing, boot again and compare.
 */
#include "engine/store/Store.h"
#include "support/TempDir.h"
#include "support/TempMount.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Boots the real program headless on a data directory of the test's own and reads its state dump.
class LogicBoot : public ::testing::Test {
protected:
    // Runs `frames` frames and returns the dumped state.
    nlohmann::json Boot(int frames) {
        // The shell does the redirecting, and the single quotes keep paths with spaces in one
        // piece.
        const std::string command = "'" LANEFIRE_BINARY "' --headless --frames " + std::to_string(frames) +
                                    " --data-dir '" + Data().string() + "' --dump-state > '" +
                                    dir.File("out") + "' 2> '" + dir.File("err") + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, so the exit code has to be unpacked. ASSERT_TRUE
        // cannot be used here because it needs a function returning void.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::ifstream out(dir.File("out"));
        std::string line, last;
        // Only the last non-empty line is taken as the dump, so anything printed before it does no
        // harm.
        while (std::getline(out, line))
            if (!line.empty()) last = line;
        // With exceptions off, broken or empty output gives a discarded value, which the next
        // check reports with the text.
        nlohmann::json state = nlohmann::json::parse(last, nullptr, false);
        EXPECT_FALSE(state.is_discarded()) << last;
        return state;
    }
    // The value the program stored, read back from its save file.
    int StoredInt(const std::string& key) {
        // The default of -1 tells a missing key from a stored 0. The store is closed again so that
        // a later Boot does not find it in use.
        engine::Store store;
        store.Open((Data() / "save.db").string());
        const int value = store.GetInt(key, -1);
        store.Close();
        return value;
    }
    fs::path Data() const { return data; }
    std::string Errors() const {
        std::ifstream in(dir.File("err"));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A save past the first launch with gold 12345, wave 7 and the first building unlocked.
    void WriteProgress() {
        // The first launch has to happen here, or the next Boot would still count as one and start
        // the tutorial.
        Boot(1);
        engine::Store store;
        ASSERT_TRUE(store.Open((Data() / "save.db").string()));
        store.SetString("Gold", "12345");
        store.SetInt("Wave_Key", 7);
        store.SetInt("BUILD_CUR_LEVEL_0", 1);
        store.SetString("BUILD_CUR_COST_0", "100");
    }
    void ExpectProgress(const nlohmann::json& state) {
        EXPECT_EQ(state["tutorial"], "None") << "not a first launch";
        EXPECT_EQ(state["gold"], 12345.0);
        EXPECT_EQ(state["wave"], 7);
        EXPECT_EQ(state["builds"][0]["level"], 1);
        EXPECT_EQ(state["builds"][0]["cost"], 100.0);
        // Matching values would not reveal a save set aside under another name, so the folder is
        // searched for one as well.
        for (const auto& item : fs::directory_iterator(Data()))
            EXPECT_EQ(item.path().filename().string().find(".broken-"), std::string::npos) << item.path();
    }

    test::TempDir dir;
    // Members are initialised in declaration order, so `dir` must stay above `data`.
    fs::path data = dir.Path() / "data";
};

TEST_F(LogicBoot, AFreshInstallLandsInTheTutorialRun) {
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

TEST_F(LogicBoot, TheTutorialRunHoldsTheFirstWave) {
    const nlohmann::json state = Boot(600);
    EXPECT_EQ(state["tutorial"], "SelectLine1");
    EXPECT_EQ(state["inBattle"], false);
    EXPECT_EQ(state["wave"], 1);
}

TEST_F(LogicBoot, ASecondLaunchLandsInTheMainMenu) {
    Boot(1);
    // The first Boot stored a GameCount of 1, which makes this a later launch. The count stays 1
    // rather than growing with each start.
    const nlohmann::json state = Boot(1);
    EXPECT_EQ(state["gameState"], "Main");
    EXPECT_EQ(state["battleState"], "Wait");
    EXPECT_EQ(state["tutorial"], "None");
    EXPECT_EQ(state["gameCount"], 1);
    EXPECT_EQ(state["carInfo"]["lanes"], nlohmann::json::array());
    EXPECT_EQ(StoredInt("GameCount"), 1);
}

TEST_F(LogicBoot, AFullDiskNeverCausesAFirstLaunch) {
    const test::TempMount disk("1m");
    if (!disk.CanFill()) GTEST_SKIP() << disk.Reason();
    // Only the save moves to the small disk. The captured output stays in `dir`, where a full disk
    // cannot cut it short.
    data = disk.Path();
    WriteProgress();
    ASSERT_TRUE(disk.Fill());
    ExpectProgress(Boot(600));
    EXPECT_NE(Errors().find("progress cannot be saved until writing works again"), std::string::npos)
        << Errors();
    disk.Free();
    ExpectProgress(Boot(1));
}

TEST_F(LogicBoot, AReadOnlyDataFolderNeverCausesAFirstLaunch) {
    const test::TempMount disk("1m");
    if (!disk.CanMakeReadOnly()) GTEST_SKIP() << disk.Reason();
    data = disk.Path();
    WriteProgress();
    ASSERT_TRUE(disk.SetReadOnly(true));
    ExpectProgress(Boot(600));
    EXPECT_NE(Errors().find("nothing will be saved"), std::string::npos) << Errors();
    ASSERT_TRUE(disk.SetReadOnly(false));
    ExpectProgress(Boot(1));
}

TEST_F(LogicBoot, ASecondInstanceRunsWithoutSaving) {
    WriteProgress();
    // The first instance holds the save while the second boots.
    engine::Store first;
    // The test process holds the store open, so the booted program meets a save owned by another
    // process.
    ASSERT_TRUE(first.Open((Data() / "save.db").string()));
    ExpectProgress(Boot(600));
    EXPECT_NE(Errors().find("is in use by another process"), std::string::npos) << Errors();
    first.SetInt("Wave_Key", 8);
    first.Close();
    EXPECT_EQ(StoredInt("Wave_Key"), 8) << "the second instance wrote nothing over it";
}

} // namespace
