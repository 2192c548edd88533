#include "engine/log/LogCapture.h"
#include "engine/store/Store.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using engine::LogCapture;
using engine::Store;

namespace {

constexpr int kRounds = 6;
constexpr int kBatch = 256;

std::string Prefix(int round) {
    return "r" + std::to_string(round) + ".";
}

std::string BatchValue(int iteration) {
    return std::to_string(iteration) + std::string(120, 'x');
}

// Reports on the pipe: 2i when flush i begins, 2i + 1 once it returned.
constexpr int Begun(int iteration) {
    return 2 * iteration;
}
constexpr int Done(int iteration) {
    return 2 * iteration + 1;
}

// The child: every iteration writes a counter and a batch of keys carrying it and flushes them. It never
// returns; the parent kills it.
[[noreturn]] void RunWriter(const std::string& path, int round, int reportFd) {
    Store store;
    if (!store.Open(path)) _exit(3);
    const std::string prefix = Prefix(round);
    for (int i = 0; i < 1'000'000; ++i) {
        store.SetInt(prefix + "n", i);
        for (int j = 0; j < kBatch; ++j) store.SetString(prefix + "k" + std::to_string(j), BatchValue(i));
        const int begun = Begun(i), done = Done(i);
        if (write(reportFd, &begun, sizeof begun) != sizeof begun) _exit(5);
        store.Flush();
        if (store.Dirty()) _exit(4);
        if (write(reportFd, &done, sizeof done) != sizeof done) _exit(5);
    }
    _exit(6);
}

// Reads reports until `killAt` arrived, kills the writer, then drains what it reported before dying.
// Returns the last iteration reported flushed.
int KillWriterMidRun(pid_t child, int fd, int killAt) {
    int last = -1, received = 0;
    bool killed = false;
    int value = 0;
    size_t have = 0;
    for (;;) {
        const ssize_t n = read(fd, reinterpret_cast<char*>(&value) + have, sizeof value - have);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        have += static_cast<size_t>(n);
        if (have < sizeof value) continue;
        have = 0;
        ++received;
        if (value % 2 == 1) last = value / 2;
        if (value == killAt && !killed) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    if (!killed) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(killed) << "the writer stopped after " << received << " reports";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    return last;
}

TEST(EngineStoreCrash, KilledWriterKeepsEveryReportedFlush) {
    test::TempDir dir;
    const std::string path = dir.File("save.db");
    std::vector<int> lastReported;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(path, round, fds[1]);
        }
        close(fds[1]);
        // Most kills land inside a flush, one right after a flush returned.
        const int iteration = 3 + round * 11;
        lastReported.push_back(
            KillWriterMidRun(child, fds[0], round == kRounds - 1 ? Done(iteration) : Begun(iteration)));
        close(fds[0]);
        ASSERT_GE(lastReported.back(), 0);

        LogCapture log;
        Store store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;
        // Every round so far: each reported flush is there, at most the one in progress beyond it, and
        // whole (the batch carries the same iteration as the counter).
        for (int r = 0; r <= round; ++r) {
            const std::string prefix = Prefix(r);
            const int n = store.GetInt(prefix + "n", -1);
            EXPECT_GE(n, lastReported[r]) << prefix;
            EXPECT_LE(n, lastReported[r] + 1) << prefix;
            for (int j = 0; j < kBatch; ++j)
                ASSERT_EQ(store.GetString(prefix + "k" + std::to_string(j)), BatchValue(n)) << prefix << j;
        }
        store.Close();
        for (const auto& item : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_EQ(item.path().filename().string().find(".broken-"), std::string::npos) << item.path();
    }
}

} // namespace
