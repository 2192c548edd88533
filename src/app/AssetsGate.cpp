/*
 * Runs CheckData on a resource folder in a forked child and reads back through a pipe what the
 * child prints. The exit code alone decides whether the folder is accepted. The captured text
 * serves only to pick out the error lines, which go shortened and printable to the caller's
 * stream.
 */
#include "app/AssetsGate.h"

#include "app/CheckTemplates.h"
#include "app/Printable.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace app {
namespace {

constexpr std::size_t kShownProblems = 10;
constexpr std::size_t kLongestLine = 200;

// Runs the check in a child process, so that what it loads never stays in the game's caches. Its exit
// code and everything it printed; -1 when it did not end by itself.
int RunCheck(const std::string& dir, std::string& output) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    // Text still buffered here would be copied into the child, and its flush would send it down
    // the pipe as if the check had printed it.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return -1;
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[1]);
        const int code = CheckData(dir);
        // _exit does not flush stdio, so without these two calls the last buffered lines of the
        // check would be lost.
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;)
        if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    // The wait comes after the pipe is drained: a child with more output than the pipe holds
    // blocks until someone reads it, and would never exit.
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace

std::optional<int> RefuseBrokenAssets(const std::string& dir, std::ostream& err) {
    std::string output;
    const int code = RunCheck(dir, output);
    if (code == 0) return std::nullopt;
    const std::string named = Printable(dir);
    if (code < 0) {
        err << "lanefire: --assets: checking " << named << " did not finish; it is not used\n";
        return 1;
    }
    // Only the text after the marker is kept. A failed check that printed no such line is still
    // refused, with a count of 0.
    std::vector<std::string> problems;
    std::istringstream lines(output);
    constexpr std::string_view kError = "[error] ";
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t at = line.find(kError); at != std::string::npos)
            problems.push_back(line.substr(at + kError.size()));
    err << "lanefire: --assets: " << named << " cannot be used, " << problems.size()
        << (problems.size() == 1 ? " problem" : " problems") << " ('lanefire check-data " << named
        << "' lists them all):\n";
    for (std::size_t i = 0; i < problems.size() && i < kShownProblems; ++i) {
        const std::string& line = problems[i];
        err << "  " << Printable(line.size() > kLongestLine ? line.substr(0, kLongestLine) + "..." : line)
            << "\n";
    }
    // With 12 problems, ten are listed and this line says 2 more.
    if (problems.size() > kShownProblems)
        err << "  ... and " << problems.size() - kShownProblems << " more\n";
    return 1;
}

} // namespace app
