// The controls of every screen stay inside the safe area a notched phone leaves: the real program, played
// headless with --safe-area, dumps each screen, and every tappable rectangle of the dump's "ui" must lie
// within the insets.
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

const std::string kMain = "Main/UIRoot/NormalPanel/Win_MainWindow/Root";
const std::string kTop = "Main/UIRoot/NormalPanel/Win_TopDataWindow/Root";
const std::string kUpgrade = "Main/UIRoot/ModalPanel/Win_UpgradeWindow/Root";
const std::string kMap = "Main/UIRoot/NormalPanel/Win_MapWindow/Root";

struct Screen {
    int width, height;
    int top, right, bottom, left;
};

// The dumps of one run: a line of JSON per "dump" of the script.
std::vector<json> Play(const test::TempDir& dir, const std::string& name, const std::string& script,
                       const Screen& s) {
    dir.WriteFile(name + ".txt", script);
    const std::string insets = std::to_string(s.top) + "," + std::to_string(s.right) + "," +
                               std::to_string(s.bottom) + "," + std::to_string(s.left);
    const std::string command =
        "'" LANEFIRE_BINARY "' --headless --seed 7 --script '" + dir.File(name + ".txt") + "' --data-dir '" +
        dir.File("data") + "' --width " + std::to_string(s.width) + " --height " + std::to_string(s.height) +
        " --safe-area " + insets + " > '" + dir.File("out") + "' 2> '" + dir.File("err") + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::ReadFile(dir.File("err"));
    std::vector<json> dumps;
    std::istringstream out(test::ReadFile(dir.File("out")));
    for (std::string line; std::getline(out, line);)
        if (!line.empty()) dumps.push_back(json::parse(line, nullptr, false));
    return dumps;
}

// Every control of the dump inside the insets, on a dump with `window` open.
void ExpectInside(const json& dump, const std::string& window, const Screen& s) {
    EXPECT_FALSE(dump.is_discarded());
    std::string windows;
    for (const auto& name : dump["openWindows"]) windows += name.get<std::string>() + " ";
    EXPECT_NE(windows.find(window + " "), std::string::npos) << windows;
    EXPECT_FALSE(dump["ui"].empty()) << windows;
    for (const auto& target : dump["ui"]) {
        const json& r = target["screen"];
        const int x = r["x"], y = r["y"], w = r["width"], h = r["height"];
        const std::string where = target["path"].get<std::string>() + " on " + windows + "at " +
                                  std::to_string(s.width) + "x" + std::to_string(s.height);
        EXPECT_GE(y, s.top) << where;
        EXPECT_LE(y + h, s.height - s.bottom) << where;
        EXPECT_GE(x, s.left) << where;
        EXPECT_LE(x + w, s.width - s.right) << where;
    }
}

class SafeArea : public ::testing::TestWithParam<Screen> {};

TEST_P(SafeArea, EveryControlOfEveryScreenStaysInsideTheInsets) {
    const Screen s = GetParam();
    test::TempDir dir;
    // The tutorial run of a first launch, then a returning player's home, upgrades, city, run and its end.
    const std::vector<json> first = Play(dir, "first", "wait 3\ndump\n", s);
    std::vector<json> later =
        Play(dir, "later",
             "wait 1\ndump\nclick " + kMain + "/btnUpgrade\nwait 0.8\ndump\nclick " + kUpgrade +
                 "/BG/But_close\nwait 1\nclick " + kMain + "/btnMap\nwait 1.5\ndump\nclick " + kMap +
                 "/But_close\nwait 2\nclick " + kMain + "/btnStart\nwait 2\ndump\nclick " + kTop +
                 "/Ctrl/ButOut\nwait 0.5\ndump\nclick " + kTop + "/Confirm/Card/btnLeave\nwait 0.8\ndump\n",
             s);
    later.insert(later.begin(), first.begin(), first.end());
    // The leave question is the top bar's own.
    const std::vector<std::string> shown = {"BattleWindow", "MainWindow",    "UpgradeWindow", "MapWindow",
                                            "BattleWindow", "TopDataWindow", "GameOverWindow"};
    ASSERT_EQ(later.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) ExpectInside(later[i], shown[i], s);
}

INSTANTIATE_TEST_SUITE_P(Phones, SafeArea,
                         ::testing::Values(Screen{540, 960, 90, 0, 60, 0},
                                           Screen{1080, 2400, 150, 30, 100, 30},
                                           Screen{720, 1280, 0, 0, 0, 0}),
                         [](const auto& c) {
                             const Screen& s = c.param;
                             return std::to_string(s.width) + "x" + std::to_string(s.height) + "Inset" +
                                    std::to_string(s.top);
                         });

} // namespace
