// What a run writes besides its save: a failed write of any output is an error, no output ever lands in
// the save's own files, a stop signal closes the save as a normal end does, and a boot that will save
// nothing says so once in a toast.
#include "support/FileBytes.h"
#include "support/TempMount.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Runs the built program as a child process and judges it by its exit code, its output and the
// files it leaves. Start forks the program with both outputs redirected, Wait reaps it and reads
// the files back into a Ran, and RunProgram joins the two; the stop signal test calls the halves
// itself so that it can signal in between. The fixture's tests work on a save made by SetUp, while
// each boot case makes its own on a small mount, alters it and boots again.
struct Ran {
    // The exit code; -1 when a signal ended it.
    int code = -1;
    std::string out, err;
};

// Starts the program with `args`, its output into `out` (a path), and returns its id.
pid_t Start(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    // The pointers borrow from `args`, which outlives the fork, and execv needs the null entry to
    // find the end.
    std::vector<const char*> argv{LANEFIRE_BINARY};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    // The output is opened for appending, never truncated: a target that is the save itself must
    // reach the program whole. The error file is emptied, so it holds this run's messages only.
    // The alarm survives execv and ends a hung program after 120 seconds, which Wait reports as
    // -1; 127 means the program could not be started.
    if (pid == 0) {
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644), 1);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        ::alarm(120);
        ::execv(LANEFIRE_BINARY, const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    return pid;
}

Ran Wait(pid_t pid, const std::string& out, const std::string& err) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    Ran ran;
    ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Reading /dev/full yields zero bytes without end, so this read would never finish.
    if (out != "/dev/full") ran.out = test::ReadFile(out);
    ran.err = test::ReadFile(err);
    return ran;
}

Ran RunProgram(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    return Wait(Start(args, out, err), out, err);
}

// Without a newline, find returns npos and substr gives the whole text.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// GoogleTest builds a new fixture for each test, so no test sees a save changed by another.
class ScenariosOutput : public ::testing::Test {
protected:
    // A real save: a first launch played a little.
    void SetUp() override {
        ASSERT_EQ(
            RunProgram({"--headless", "--frames", "30", "--data-dir", data}, dir.File("boot"), err).code, 0);
        ASSERT_TRUE(fs::exists(data + "/save.db"));
    }

    // Must stay declared before `data` and `err`: members are initialised in order, and both call
    // dir.File.
    test::TempDir dir;
    const std::string data = dir.File("data");
    const std::string err = dir.File("err");
};

TEST_F(ScenariosOutput, DumpThatCannotBeWrittenIsAnError) {
    // /dev/full opens normally but fails each write as a full disk would, so the error can only
    // show once the dump is written.
    const Ran ran =
        RunProgram({"--headless", "--frames", "2", "--data-dir", data, "--dump-state"}, "/dev/full", err);
    EXPECT_EQ(ran.code, 1);
    EXPECT_NE(ran.err.find("lanefire: cannot write the output"), std::string::npos) << ran.err;
}

TEST_F(ScenariosOutput, ScreenshotOnAFullDiskIsAnErrorAndLeavesNoCutImage) {
    const test::TempMount disk("1m");
    if (!disk.CanFill()) GTEST_SKIP() << disk.Reason();
    // Room for a little, not for a whole frame's picture.
    ASSERT_TRUE(disk.FillLeaving(16 * 1024));
    // Only the picture goes to the small mount; the save stays in the fixture's folder and has
    // room.
    const std::string shot = disk.File("shot.png");
    const Ran ran = RunProgram({"--headless", "--frames", "2", "--data-dir", data, "--screenshot", shot},
                               dir.File("out"), err);
    EXPECT_EQ(ran.code, 1);
    EXPECT_NE(ran.err.find("lanefire: screenshot: cannot write " + shot), std::string::npos) << ran.err;
    std::vector<std::string> files;
    for (const auto& item : fs::directory_iterator(disk.Path())) files.push_back(item.path().filename());
    // The exact listing rules out a cut picture and also a temporary file left under another name.
    EXPECT_EQ(files, std::vector<std::string>{"filler"});
}

TEST_F(ScenariosOutput, StandardOutputIntoTheSaveIsRefusedBeforeAnythingRuns) {
    for (const char* name : {"save.db", "save.db.lock"}) {
        const std::string file = data + "/" + name;
        const std::string before = test::ReadFile(file);
        const Ran ran =
            RunProgram({"--headless", "--frames", "2", "--data-dir", data, "--dump-state"}, file, err);
        EXPECT_EQ(ran.code, 2) << name;
        EXPECT_EQ(FirstLine(ran.err),
                  "lanefire: the output goes into the save's file " + file + "; nothing was run");
        // Compared as a bool, so a failure prints the name and not the binary contents.
        EXPECT_TRUE(test::ReadFile(file) == before) << name << " changed";
    }
}

TEST_F(ScenariosOutput, ScreenshotThroughALinkToTheSaveIsRefused) {
    const std::string link = dir.File("picture.png");
    // The link's own path looks harmless, so the refusal has to come from resolving where it
    // leads.
    fs::create_symlink(data + "/save.db", link);
    const std::string before = test::ReadFile(data + "/save.db");
    const Ran ran = RunProgram({"--headless", "--frames", "2", "--data-dir", data, "--screenshot", link},
                               dir.File("out"), err);
    EXPECT_EQ(ran.code, 2);
    EXPECT_NE(FirstLine(ran.err).find("would replace the save's file " + data + "/save.db"),
              std::string::npos)
        << ran.err;
    EXPECT_TRUE(test::ReadFile(data + "/save.db") == before);
}

class ScenariosStopSignal : public ::testing::TestWithParam<int> {};

// The bot playing on; the signal comes once its save exists.
TEST_P(ScenariosStopSignal, ClosesTheSaveAsANormalEndDoes) {
    const test::TempDir dir;
    const std::string data = dir.File("data");
    const pid_t pid = Start({"--headless", "--autoplay", "--runs", "100", "--data-dir", data},
                            dir.File("out"), dir.File("err"));
    // Waits at most 400 x 25 ms, 10 seconds, for the write-ahead journal, which shows that the
    // store is open. Running out of time does not fail here; the signal is sent anyway.
    for (int i = 0; i < 400 && !fs::exists(data + "/save.db-wal"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(pid, GetParam());
    const Ran ran = Wait(pid, dir.File("out"), dir.File("err"));
    // SIGTERM is 15 and SIGINT is 2, so 143 and 130 are expected. A process killed by the signal's
    // default action would give -1 from Wait.
    EXPECT_EQ(ran.code, 128 + GetParam()) << "ended by itself, not by the signal's default";
    // The journal is folded back and removed only when the store is closed.
    EXPECT_FALSE(fs::exists(data + "/save.db-wal"));
    EXPECT_FALSE(fs::exists(data + "/save.db-shm"));
    EXPECT_EQ(ran.err.find("closed with unsaved writes"), std::string::npos) << ran.err;
}

INSTANTIATE_TEST_SUITE_P(Signals, ScenariosStopSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& c) {
                             return c.param == SIGTERM ? std::string("Term") : std::string("Interrupt");
                         });

struct BootCase {
    // Also the suffix of the generated test name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    // Done to the data folder (holding a save) on its own tmpfs before the boot; undone after.
    std::function<void(const test::TempMount&, const std::string& data, int& held)> make;
    // Null when the boot should show no toast about the save.
    const char* toast;
};

void PrintTo(const BootCase& c, std::ostream* out) {
    *out << c.name;
}

class ScenariosBootToast : public ::testing::TestWithParam<BootCase> {};

TEST_P(ScenariosBootToast, SaysOnceThatNothingWillBeSaved) {
    const BootCase& c = GetParam();
    const test::TempMount disk("2m");
    if (!disk.CanFill()) GTEST_SKIP() << disk.Reason();
    const std::string data = disk.File("data");
    const test::TempDir out;
    ASSERT_EQ(
        RunProgram({"--headless", "--frames", "30", "--data-dir", data}, out.File("boot"), out.File("err"))
            .code,
        0);
    // A case that leaves a descriptor open hands it back here; -1 means there is none to close.
    int held = -1;
    c.make(disk, data, held);
    const Ran ran = RunProgram({"--headless", "--frames", "240", "--data-dir", data, "--dump-state"},
                               out.File("out"), out.File("err"));
    // The mount is restored before the first assertion on the run, since a failing ASSERT returns
    // from the test at once.
    if (held >= 0) ::close(held);
    disk.Free();
    disk.SetReadOnly(false);
    ASSERT_EQ(ran.code, 0) << ran.err;
    // The dump starts at the last line that opens with a brace, after anything printed earlier;
    // with no such line the whole output is parsed. Parsing does not throw: bad text gives a
    // discarded value, which the next check catches.
    const json dump = json::parse(
        ran.out.substr(ran.out.rfind("\n{") == std::string::npos ? 0 : ran.out.rfind("\n{")), nullptr, false);
    ASSERT_TRUE(dump.is_object()) << ran.out;
    // Toasts on other matters are let through, but comparing the whole list makes a repeated save
    // toast fail as well.
    std::vector<std::string> saveToasts;
    for (const json& toast : dump["toasts"])
        if (toast.get<std::string>().find("save") != std::string::npos) saveToasts.push_back(toast);
    if (c.toast)
        EXPECT_EQ(saveToasts, std::vector<std::string>{c.toast});
    else
        EXPECT_TRUE(saveToasts.empty()) << dump["toasts"];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenariosBootToast,
    ::testing::Values(
        BootCase{"Saving", [](const test::TempMount&, const std::string&, int&) {}, nullptr},
        BootCase{"SecondCopy",
                 [](const test::TempMount&, const std::string& data, int& held) {
                     // The lock lasts as long as this descriptor, so it stays open through the
                     // boot. Without O_CREAT, the open relies on the lock file left by the first
                     // run.
                     held = ::open((data + "/save.db.lock").c_str(), O_RDWR);
                     ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
                 },
                 "The save is in use by another copy of the game: progress will not be saved."},
        BootCase{"ReadOnlyFolder",
                 [](const test::TempMount& disk, const std::string&, int&) {
                     ASSERT_TRUE(disk.SetReadOnly(true));
                 },
                 "The save is read-only: progress will not be saved."},
        BootCase{"FullDisk",
                 [](const test::TempMount& disk, const std::string&, int&) { ASSERT_TRUE(disk.Fill()); },
                 "Progress cannot be saved: the save file cannot be written."},
        BootCase{"FreshInstallOnAFullDisk",
                 [](const test::TempMount& disk, const std::string& data, int&) {
                     // Filling comes last: it uses up the room the removed save gave back, and the
                     // empty folder could not be counted on to fit afterwards.
                     fs::remove_all(data);
                     fs::create_directories(data);
                     ASSERT_TRUE(disk.Fill());
                 },
                 "No save file could be made yet: progress cannot be saved until it can."},
        BootCase{"NewerSave",
                 [](const test::TempMount&, const std::string& data, int&) {
                     // The header's user version (bytes 60 to 63, big-endian): a store of a later game.
                     std::fstream file(data + "/save.db", std::ios::in | std::ios::out | std::ios::binary);
                     // Byte 63 is the lowest of the four, so with the upper three at zero the
                     // version reads 2. Opening for both input and output keeps the rest of the
                     // file.
                     file.seekp(63);
                     file.put(2);
                 },
                 "The save belongs to a newer version of the game: progress will not be saved."}),
    [](const ::testing::TestParamInfo<BootCase>& c) { return c.param.name; });

} // namespace
