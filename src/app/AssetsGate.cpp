#include "app/AssetsGate.h"

#include "app/CheckTemplates.h"
#include "app/Printable.h"
#include "engine/log/Log.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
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
// code and everything it printed; -1 when it did not end by itself, with why in `stopped`.
int RunCheck(const std::string& dir, std::string& output, std::string& stopped) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        stopped = "no pipe to it could be made";
        return -1;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        stopped = "it could not be started";
        return -1;
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[1]);
        // The check's errors reach the parent through the console, whatever the parent set for it.
        engine::Log::SetConsole(true);
        const int code = CheckData(dir);
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;)
        if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) {
        stopped = "it could not be waited for";
        return -1;
    }
    if (WIFSIGNALED(status)) {
        const char* name = ::strsignal(WTERMSIG(status));
        stopped = std::string("it stopped on signal ") + std::to_string(WTERMSIG(status)) +
                  (name ? std::string(" (") + name + ")" : std::string());
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The last lines the check printed that are not progress, which say why it stopped.
std::vector<std::string> LastWords(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.rfind("[info]", 0) != 0) lines.push_back(line);
    constexpr std::size_t kKept = 3;
    if (lines.size() > kKept) lines.erase(lines.begin(), lines.end() - kKept);
    return lines;
}

// What makes two lines the same problem: the resource a "not found" names (each use of a broken
// sprite says so), or else the whole line.
std::string ProblemKey(const std::string& line) {
    constexpr std::string_view kResource = "resource \"";
    const std::size_t at = line.find(kResource);
    if (at == std::string::npos || line.find("\" not found") == std::string::npos) return line;
    const std::size_t end = line.find('"', at + kResource.size());
    return "resource " + line.substr(at + kResource.size(), end - at - kResource.size());
}

struct Problem {
    std::string line;     // the first line that told it
    std::size_t more = 0; // further lines that told the same
};

// Each distinct problem once, in the order told: check-data names a broken file before what it breaks.
std::vector<Problem> Distinct(const std::vector<std::string>& lines) {
    std::vector<Problem> problems;
    std::map<std::string, std::size_t> seen;
    for (const std::string& line : lines) {
        const auto [it, added] = seen.try_emplace(ProblemKey(line), problems.size());
        if (added)
            problems.push_back({line});
        else
            ++problems[it->second].more;
    }
    return problems;
}

} // namespace

std::optional<int> RefuseBrokenAssets(const std::string& dir, std::ostream& err) {
    std::string output;
    std::string stopped;
    const int code = RunCheck(dir, output, stopped);
    if (code == 0) return std::nullopt;
    const std::string named = Printable(dir);
    const auto shown = [](const std::string& line) {
        return Printable(line.size() > kLongestLine ? line.substr(0, kLongestLine) + "..." : line);
    };
    if (code < 0) {
        err << "lanefire: --assets: checking " << named << " did not finish: " << stopped
            << "; it is not used. Its last words:\n";
        for (const std::string& line : LastWords(output)) err << "  " << shown(line) << "\n";
        return 1;
    }
    std::vector<std::string> lines;
    std::istringstream in(output);
    constexpr std::string_view kError = "[error] ";
    for (std::string line; std::getline(in, line);)
        if (const std::size_t at = line.find(kError); at != std::string::npos)
            lines.push_back(line.substr(at + kError.size()));
    const std::vector<Problem> problems = Distinct(lines);
    err << "lanefire: --assets: " << named << " cannot be used, " << problems.size()
        << (problems.size() == 1 ? " problem" : " problems") << " ('lanefire check-data " << named
        << "' lists them all):\n";
    for (std::size_t i = 0; i < problems.size() && i < kShownProblems; ++i) {
        err << "  " << shown(problems[i].line);
        if (problems[i].more > 0) err << " (and " << problems[i].more << " more like it)";
        err << "\n";
    }
    if (problems.size() > kShownProblems)
        err << "  ... and " << problems.size() - kShownProblems << " more\n";
    return 1;
}

} // namespace app
