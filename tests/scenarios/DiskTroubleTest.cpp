// The bot plays several runs while its data folder fills up, is removed or is replaced by a file, and
// gets it back: the game plays on as it would have; where saving stops it says so once in the log and
// once in a toast and saves again when it can; the next boot has every value.
#include "support/FileBytes.h"
#include "support/TempMount.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// One run (six waves with this seed), then its settlement and spending: trouble comes after wave 2 and goes
// after wave 4.
constexpr const char* kRuns = "1";
constexpr int kTroubleAfter = 2, kReliefAfter = 4;

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

struct Played {
    int code = -1;
    std::vector<json> lines;
    std::string err;
};

// Runs the bot on `data`. The program is stopped while `trouble` and `relief` run, so both happen at
// a known point with play still to come.
Played PlayRuns(const std::string& data, const std::string& err, const std::function<void()>& trouble,
                const std::function<void()>& relief) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        std::freopen(err.c_str(), "w", stderr);
        ::execl(LANEFIRE_BINARY, LANEFIRE_BINARY, "--headless", "--autoplay", "--runs", kRuns, "--seed", "3",
                "--data-dir", data.c_str(), "--dump-state", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    Played played;
    FILE* in = ::fdopen(out[0], "r");
    char* buffer = nullptr;
    size_t size = 0;
    int waves = 0;
    while (::getline(&buffer, &size, in) > 0) {
        json line = json::parse(buffer, nullptr, false);
        if (line.is_object() && line.contains("result") &&
            (++waves == kTroubleAfter || waves == kReliefAfter)) {
            ::kill(pid, SIGSTOP);
            (waves == kTroubleAfter ? trouble : relief)();
            ::kill(pid, SIGCONT);
        }
        played.lines.push_back(std::move(line));
    }
    std::free(buffer);
    std::fclose(in);
    int status = 0;
    ::waitpid(pid, &status, 0);
    played.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    played.err = test::ReadFile(err);
    return played;
}

// The state a normal boot on `data` dumps.
json Boot(const std::string& data, const std::string& out) {
    const std::string command = "'" LANEFIRE_BINARY "' --headless --frames 1 --data-dir '" + data +
                                "' --dump-state > '" + out + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::istringstream lines(test::ReadFile(out));
    std::string line, last;
    while (std::getline(lines, line))
        if (!line.empty()) last = line;
    return json::parse(last, nullptr, false);
}

// What a save keeps across launches.
json Progress(const json& state) {
    json builds = json::array();
    for (const json& b : state["builds"]) builds.push_back({b["level"], b["cost"]});
    return {{"gold", state["gold"]},
            {"diamond", state["diamond"]},
            {"bestWave", state["bestWave"]},
            {"upgrades", state["upgrades"]},
            {"builds", builds},
            {"gameCount", state["gameCount"]}};
}

std::string Lines(const std::vector<json>& lines) {
    std::string text;
    for (json line : lines) {
        if (line.contains("gameState")) continue; // the dump
        line.erase("wallMs");
        text += line.dump() + "\n";
    }
    return text;
}

struct Trouble {
    const char* name;
    // Done to the data folder `data` on the disk `disk` after wave 2, and undone after wave 4.
    std::function<void(const test::TempMount&disk, const std::string&data)> make, undo;
    // Null when saving never stops.
    const char* toast;
    // Said once; null when the store says nothing at all.
    const char* log;
};

void PrintTo(const Trouble& trouble, std::ostream* out) {
    *out << trouble.name;
}

class ScenariosDiskTrouble : public ::testing::TestWithParam<Trouble> {
protected:
    // The same runs on a data folder without trouble.
    static void SetUpTestSuite() {
        const test::TempDir calm;
        reference = new Played(PlayRuns(
            calm.File("data"), calm.File("err"), [] {}, [] {}));
    }
    static void TearDownTestSuite() {
        delete reference;
        reference = nullptr;
    }
    static Played* reference;
};

Played* ScenariosDiskTrouble::reference = nullptr;

TEST_P(ScenariosDiskTrouble, ThePlayGoesOnAndTheNextBootHasEverything) {
    const Trouble& trouble = GetParam();
    const test::TempMount disk("4m");
    if (!disk.CanFill()) GTEST_SKIP() << disk.Reason();
    ASSERT_EQ(reference->code, 0) << reference->err;
    const std::string data = disk.File("data");

    const Played played = PlayRuns(
        data, disk.File("err"), [&] { trouble.make(disk, data); }, [&] { trouble.undo(disk, data); });
    ASSERT_EQ(played.code, 0) << played.err;
    EXPECT_EQ(Lines(played.lines), Lines(reference->lines)) << "the game plays as it would have";
    if (trouble.log)
        EXPECT_EQ(Count(played.err, trouble.log), 1) << played.err;
    else
        EXPECT_EQ(Count(played.err, "store file "), 0) << played.err;
    const bool stopped = trouble.toast != nullptr;
    EXPECT_EQ(Count(played.err, ": saving again"), stopped ? 1 : 0) << played.err;
    const json& dump = played.lines.back();
    int saveToasts = 0;
    for (const json& toast : dump["toasts"]) {
        if (!toast.get<std::string>().starts_with("Progress")) continue;
        ++saveToasts;
        EXPECT_EQ(toast, trouble.toast);
    }
    EXPECT_EQ(saveToasts, stopped ? 1 : 0) << dump["toasts"];

    const json next = Boot(data, disk.File("next"));
    ASSERT_TRUE(next.is_object());
    EXPECT_EQ(Progress(next), Progress(dump));
    EXPECT_EQ(next["bestWave"], reference->lines.back()["bestWave"]);
    EXPECT_GT(next["gameCount"].get<int>(), 1);
}

void NoFolder(const test::TempMount&, const std::string& data) {
    fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenariosDiskTrouble,
    ::testing::Values(
        // The journal is kept to a few pages, folded back into the file: the room it already takes is
        // room enough for the saves of a run, so saving never stops.
        Trouble{"FullDisk", [](const test::TempMount& disk, const std::string&) { ASSERT_TRUE(disk.Fill()); },
                [](const test::TempMount& disk, const std::string&) { disk.Free(); }, nullptr, nullptr},
        // Removed and made again at once: nothing to undo, and no toast, since saving never stops.
        Trouble{"RemovedFolder", NoFolder, [](const test::TempMount&, const std::string&) {}, nullptr,
                " was removed during play; making it again with every value"},
        Trouble{"FolderReplacedByAFile",
                [](const test::TempMount&, const std::string& data) {
                    fs::remove_all(data);
                    std::ofstream(data) << "not a folder";
                },
                NoFolder, "Progress cannot be saved: the save folder is gone.", " cannot be made again ("}),
    [](const ::testing::TestParamInfo<Trouble>& c) { return c.param.name; });

// The folder removed while the game writes nothing (the home screen, a revive offer waiting): the
// flush on the way out makes it again with every value.
TEST(ScenariosIdleFolder, RemovedWhileNothingChangesIsMadeAgainAtTheExit) {
    const test::TempMount disk("4m");
    if (!disk.CanFill()) GTEST_SKIP() << disk.Reason();
    const std::string data = disk.File("data");
    ASSERT_TRUE(PlayRuns(
                    data, disk.File("err"), [] {}, [] {})
                    .code == 0);
    const json before = Boot(data, disk.File("before"));
    ASSERT_TRUE(before.is_object());

    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen(disk.File("idle-err").c_str(), "w", stderr);
        ::execl(LANEFIRE_BINARY, LANEFIRE_BINARY, "--headless", "--frames", "100000000", "--data-dir",
                data.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 400 && !fs::exists(data + "/save.db-wal"); ++i) ::usleep(10000);
    ::usleep(500000);
    ::kill(pid, SIGSTOP);
    fs::remove_all(data);
    ::kill(pid, SIGCONT);
    ::usleep(300000);
    EXPECT_FALSE(fs::exists(data)) << "nothing was written meanwhile: the case is the exit's flush";
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal's default";
    const std::string err = test::ReadFile(disk.File("idle-err"));
    EXPECT_EQ(Count(err, " was removed during play; making it again with every value"), 1) << err;
    const json after = Boot(data, disk.File("after"));
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(Progress(after), Progress(before));
}

} // namespace
