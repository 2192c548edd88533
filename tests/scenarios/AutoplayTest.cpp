// The autoplay bot played by the real program: the same seed gives the same waves, and one seeded run is
// pinned by a hash of its wave lines, so that a change of the game's behaviour shows here.
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

struct Outcome {
    int code = -1;
    std::vector<json> lines; // stdout, one JSON value a line
    std::string err;
};

Outcome Lanefire(const test::TempDir& dir, const std::string& args) {
    const std::string command = "'" LANEFIRE_BINARY "' --headless " + args + " --data-dir '" +
                                dir.File("data") + "' > '" + dir.File("out") + "' 2> '" + dir.File("err") +
                                "'";
    const int status = std::system(command.c_str());
    Outcome run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = test::ReadFile(dir.File("err"));
    std::istringstream out(test::ReadFile(dir.File("out")));
    for (std::string line; std::getline(out, line);)
        if (!line.empty()) run.lines.push_back(json::parse(line, nullptr, false));
    return run;
}

// The wave lines without the wall time, the one value that differs between two runs.
std::string Replayable(const std::vector<json>& lines) {
    std::string text;
    for (json line : lines) {
        line.erase("wallMs");
        text += line.dump() + "\n";
    }
    return text;
}

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

constexpr int kWaves = 3;
const char* const kKeys[] = {"wave",  "result", "gold",        "diamond",     "busHp",      "busMaxHp",
                             "kills", "lanes",  "soldierCost", "gameSeconds", "wallMs",     "waveStart",
                             "buys",  "moves",  "props",       "goldPeak",    "playSeconds"};

TEST(ScenariosAutoplay, TheSameSeedPlaysTheSameWaves) {
    test::TempDir first, second;
    const std::string args = "--autoplay --waves " + std::to_string(kWaves) + " --seed 1";
    const Outcome a = Lanefire(first, args);
    const Outcome b = Lanefire(second, args);
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    ASSERT_FALSE(a.lines.empty());
    for (const json& line : a.lines) {
        ASSERT_TRUE(line.is_object()) << line;
        for (const char* key : kKeys) EXPECT_TRUE(line.contains(key)) << key << " missing in " << line;
    }
    EXPECT_EQ(Replayable(a.lines), Replayable(b.lines));

    // Cleared waves come one after the other, each with more kills.
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        EXPECT_EQ(a.lines[i]["wave"], static_cast<int>(i) + 1) << a.lines[i];
        if (i > 0) {
            EXPECT_GT(a.lines[i]["kills"], a.lines[i - 1]["kills"]) << a.lines[i];
        }
    }
    EXPECT_EQ(a.lines.front()["result"], "cleared") << "the bot loses the first wave";

    // A change of the game's behaviour changes the lines. When it is intended, pin the new hash.
    constexpr std::uint64_t kPinned = 12178263178979943831ull;
    EXPECT_EQ(Fnv1a(Replayable(a.lines)), kPinned) << "the lines of seed 1:\n" << Replayable(a.lines);
}

TEST(ScenariosAutoplay, ARestartRestoresTheWaveAndTheLanes) {
    test::TempDir dir;
    const Outcome played = Lanefire(dir, "--autoplay --waves 2 --seed 3");
    ASSERT_EQ(played.code, 0) << played.err;
    ASSERT_EQ(played.lines.size(), 2u) << played.err;
    ASSERT_EQ(played.lines.back()["result"], "cleared");

    // The home screen half a second later: the restored soldiers are still jumping onto their lanes (a
    // full lane of one level merges once they stand).
    dir.WriteFile("wait.txt", "wait 0.5\n");
    const Outcome back = Lanefire(dir, "--seed 3 --dump-state --script '" + dir.File("wait.txt") + "'");
    ASSERT_EQ(back.code, 0) << back.err;
    ASSERT_FALSE(back.lines.empty());
    const json& state = back.lines.back();
    EXPECT_EQ(state["gameState"], "Main");
    EXPECT_EQ(state["wave"], 3);
    const json& saved = state["carInfo"]["lanes"];
    bool any = false;
    for (std::size_t i = 0; i < state["lanes"].size(); ++i) {
        json levels = json::array();
        for (const char* list : {"soldiers", "inMove"})
            for (const json& soldier : state["lanes"][i][list]) levels.push_back(soldier["level"]);
        const json want = i < saved.size() ? saved[i] : json::array();
        EXPECT_EQ(levels, want) << "lane " << i;
        any = any || !want.empty();
    }
    EXPECT_TRUE(any) << "no soldier was saved: " << state["carInfo"];
}

// Three runs on one data dir: each falls, gives up after its revive, collects and spends the diamonds
// on upgrades and the city through taps, then starts the next from home.
TEST(ScenariosAutoplay, RunsOneAfterAnotherSpendingTheirDiamonds) {
    test::TempDir first, second;
    const std::string args = "--autoplay --runs 3 --seed 2 --ads ready";
    const Outcome a = Lanefire(first, args);
    const Outcome b = Lanefire(second, args);
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_EQ(Replayable(a.lines), Replayable(b.lines));

    std::vector<json> runs;
    int falls = 0, bestWave = 0;
    for (const json& line : a.lines) {
        ASSERT_TRUE(line.is_object()) << line;
        if (line.contains("result")) {
            falls += line["result"] == "busDestroyed" ? 1 : 0;
            continue;
        }
        runs.push_back(line);
        // A fall ends each run: the revive brings the bus back once, silently.
        EXPECT_EQ(falls, static_cast<int>(runs.size())) << line;
        bestWave = std::max(bestWave, line["wave"].get<int>());
        EXPECT_EQ(line["run"], static_cast<int>(runs.size())) << line;
        EXPECT_EQ(line["bestWave"], bestWave) << line;
        EXPECT_GT(line["diamondReward"], 0.0) << line;
        EXPECT_LT(line["diamond"], line["diamondReward"]) << "the reward was not spent: " << line;
    }
    ASSERT_EQ(runs.size(), 3u) << a.err;
    const auto levels = [](const json& run) {
        const json& u = run["upgrades"];
        int sum = u["startGold"].get<int>() + u["bus"].get<int>();
        for (const json& gun : u["guns"]) sum += gun.get<int>();
        return sum;
    };
    for (std::size_t i = 1; i < runs.size(); ++i)
        EXPECT_GT(levels(runs[i]), levels(runs[i - 1])) << "no upgrade bought after run " << i;

    // The city got the rest: its first building holds diamonds poured from the map.
    first.WriteFile("wait.txt", "wait 0.5\n");
    const Outcome city = Lanefire(first, "--seed 2 --dump-state --script '" + first.File("wait.txt") + "'");
    ASSERT_EQ(city.code, 0) << city.err;
    ASSERT_FALSE(city.lines.empty());
    const json& builds = city.lines.back()["builds"];
    ASSERT_FALSE(builds.empty());
    EXPECT_GT(builds[0]["poured"], 0.0) << builds[0];

    constexpr std::uint64_t kPinned = 2301466634298325814ull;
    EXPECT_EQ(Fnv1a(Replayable(a.lines)), kPinned) << "the lines of three runs of seed 2:\n"
                                                   << Replayable(a.lines);
}

// Without adverts there is no revive and the settlement is collected by its own button.
TEST(ScenariosAutoplay, RunsWithoutAdvertsCollectByTheButton) {
    test::TempDir dir;
    const Outcome played = Lanefire(dir, "--autoplay --runs 1 --seed 2 --ads never");
    ASSERT_EQ(played.code, 0) << played.err;
    ASSERT_GE(played.lines.size(), 2u) << played.err;
    const json& run = played.lines.back();
    EXPECT_EQ(run["run"], 1) << run;
    EXPECT_GT(run["diamondReward"], 0.0) << run;
    EXPECT_EQ(played.lines[played.lines.size() - 2]["result"], "busDestroyed");
}

} // namespace
