#include "app/AssetsGate.h"
#include "app/Autoplay.h"
#include "app/CheckTemplates.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/Script.h"
#include "app/Showcase.h"
#include "platform/HeadlessLoop.h"
#include "platform/Options.h"
#include "platform/Session.h"
#include "platform/WindowLoop.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#ifndef LANEFIRE_ASSETS_DIR
#define LANEFIRE_ASSETS_DIR "assets"
#endif

namespace {

// What the standard output was sent to took every byte (a full disk, /dev/full: an error).
bool WroteOutput() {
    std::cout.flush();
    errno = 0;
    if (std::cout && std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::cerr << "lanefire: cannot write the output"
              << (errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : std::string()) << "\n";
    return false;
}

// A run never writes into the save's own files, whatever its output was pointed at.
std::optional<int> RefuseOutputOntoTheSave(const platform::Options& options) {
    if (!options.screenshot.empty())
        if (const std::string file = platform::Session::StoreFileAt(options, options.screenshot);
            !file.empty()) {
            std::cerr << "lanefire: --screenshot " << options.screenshot << " would replace the save's file "
                      << file << "; choose another path\n";
            return 2;
        }
    if (const std::string file = platform::Session::StoreFileOn(options, STDOUT_FILENO); !file.empty()) {
        std::cerr << "lanefire: the output goes into the save's file " << file << "; nothing was run\n";
        return 2;
    }
    return std::nullopt;
}

// The game (or the showcase) with `script`'s input, in this process.
int Play(const app::CommandLine& command, const std::shared_ptr<app::Script>& script) {
    const platform::Options& options = command.options;
    std::shared_ptr<app::Autoplay> bot;
    if (command.autoplay)
        bot =
            std::make_shared<app::Autoplay>(command.waves, command.runs, command.options.ads == "ready",
                                            std::cout, *app::AutoplayBrain::StrategyNamed(command.strategy));

    const platform::GameHooks hooks =
        options.showcase ? app::MakeShowcaseHooks(options) : app::MakeGameHooks(options, script, bot);
    const int code =
        options.headless ? platform::RunHeadless(options, hooks) : platform::RunWindow(options, hooks);
    return WroteOutput() ? code : 1;
}

// Plays `run` in a child process, a fresh start of the program; its exit code.
int PlayInChild(const app::CommandLine& command, const app::Script& run, std::size_t number) {
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = fork();
    if (pid < 0) {
        std::cerr << "lanefire: cannot start run " << number << " of the script: " << std::strerror(errno)
                  << "\n";
        return 1;
    }
    if (pid == 0) std::exit(Play(command, std::make_shared<app::Script>(run)));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return 1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    std::cerr << "lanefire: run " << number << " of the script ended by signal " << WTERMSIG(status) << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    app::CommandLine command;
    command.options.assetsDir = LANEFIRE_ASSETS_DIR;
    if (const std::optional<int> code = command.Parse(argc, argv, std::cout, std::cerr)) return *code;
    const platform::Options& options = command.options;
    if (command.checkData) {
        const std::string dir = command.checkDir.empty() ? options.assetsDir : command.checkDir;
        const int code = app::CheckData(dir);
        return WroteOutput() ? code : 1;
    }
    if (const std::optional<int> code = RefuseOutputOntoTheSave(options)) return *code;

    std::vector<app::Script> runs;
    if (!options.script.empty()) {
        std::string error;
        std::optional<app::Script> loaded = app::Script::Load(options.script, error);
        if (!loaded) {
            std::cerr << "lanefire: " << error << "\n";
            return 2;
        }
        runs = loaded->Runs();
    }

    if (command.assetsNamed)
        if (const std::optional<int> code = app::RefuseBrokenAssets(options.assetsDir, std::cerr))
            return *code;

    // A script's runs before its last restart each play in a program of their own, one after the other,
    // and stop the script when one fails; the last plays here.
    for (std::size_t i = 0; i + 1 < runs.size(); ++i)
        if (const int code = PlayInChild(command, runs[i], i + 1); code != 0) return code;
    return Play(command, runs.empty() ? nullptr : std::make_shared<app::Script>(std::move(runs.back())));
}
