// Whole flows played headless by the real program. Each NAME.txt here is a script; runs on one data
// directory are separated by a line "--- restart". After the last run the dumped state must contain every
// value of NAME.json (keys the file leaves out are not compared, so the dump can grow).
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kDir = fs::path(LANEFIRE_SOURCE_DIR) / "tests" / "scenarios";

std::vector<std::string> ScenarioNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kDir))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every value of `expected` is in `actual` at the same place; objects may hold more keys.
void ExpectContains(const json& actual, const json& expected, const std::string& where) {
    if (expected.is_object() && actual.is_object()) {
        for (const auto& [key, value] : expected.items()) {
            ASSERT_TRUE(actual.contains(key)) << where << "/" << key << " is missing";
            ExpectContains(actual[key], value, where + "/" + key);
        }
        return;
    }
    EXPECT_EQ(actual, expected) << "at " << (where.empty() ? "/" : where);
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, EndsInTheExpectedState) {
    const std::string name = GetParam();
    const json expected = json::parse(test::ReadFile(kDir / (name + ".json")), nullptr, false);
    ASSERT_FALSE(expected.is_discarded()) << name << ".json is not valid JSON";
    test::TempDir dir;
    // The program plays the restarts itself, each run on the same data folder, as a person replays it.
    const std::string command = "'" LANEFIRE_BINARY "' --headless --seed 7 --script '" +
                                (kDir / (name + ".txt")).string() + "' --data-dir '" + dir.File("data") +
                                "' --dump-state > '" + dir.File("out") + "' 2> '" + dir.File("err") + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << " failed:\n"
                                                               << test::ReadFile(dir.File("err"));
    std::string last;
    std::istringstream out(test::ReadFile(dir.File("out")));
    for (std::string line; std::getline(out, line);)
        if (!line.empty()) last = line;
    const json state = json::parse(last, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << last;
    ExpectContains(state, expected, "");
}

// A run that fails ends the script there, with its exit code: the runs after it do not play.
TEST(ScenarioRestart, AFailedRunStopsTheScript) {
    test::TempDir dir;
    dir.WriteFile("script.txt", "click Nowhere/btn\n--- restart\ndump\n");
    const std::string command = "'" LANEFIRE_BINARY "' --headless --script '" + dir.File("script.txt") +
                                "' --data-dir '" + dir.File("data") + "' > '" + dir.File("out") + "' 2> '" +
                                dir.File("err") + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(test::ReadFile(dir.File("out")), "");
    EXPECT_NE(test::ReadFile(dir.File("err")).find("no node at Nowhere/btn"), std::string::npos)
        << test::ReadFile(dir.File("err"));
}

INSTANTIATE_TEST_SUITE_P(Flows, Scenario, ::testing::ValuesIn(ScenarioNames()),
                         [](const auto& c) { return c.param; });

} // namespace
