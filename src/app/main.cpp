/*
 * Turns the command line into one run and returns its exit code. Parsing, the data check, the
 * script and the assets are dealt with in that order, and each can end the program before a loop
 * starts. What is left is a choice of hooks and of a loop to run them.
 */
#include "app/AssetsGate.h"
#include "app/Autoplay.h"
#include "app/CheckTemplates.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/Script.h"
#include "app/Showcase.h"
#include "platform/HeadlessLoop.h"
#include "platform/Options.h"
#include "platform/WindowLoop.h"

#include <iostream>
#include <memory>
#include <optional>

#ifndef LANEFIRE_ASSETS_DIR
#define LANEFIRE_ASSETS_DIR "assets"
#endif

int main(int argc, char** argv) {
    app::CommandLine command;
    // Has to come before Parse, or it would overwrite a directory named on the command line.
    command.options.assetsDir = LANEFIRE_ASSETS_DIR;
    if (const std::optional<int> code = command.Parse(argc, argv, std::cout, std::cerr)) return *code;
    const platform::Options& options = command.options;
    if (command.checkData) {
        const std::string dir = command.checkDir.empty() ? options.assetsDir : command.checkDir;
        return app::CheckData(dir);
    }

    std::shared_ptr<app::Script> script;
    if (!options.script.empty()) {
        std::string error;
        std::optional<app::Script> loaded = app::Script::Load(options.script, error);
        if (!loaded) {
            std::cerr << "lanefire: " << error << "\n";
            return 2;
        }
        script = std::make_shared<app::Script>(std::move(*loaded));
    }

    if (command.assetsNamed)
        if (const std::optional<int> code = app::RefuseBrokenAssets(options.assetsDir, std::cerr))
            return *code;

    std::shared_ptr<app::Autoplay> bot;
    if (command.autoplay)
        bot =
            std::make_shared<app::Autoplay>(command.waves, command.runs, command.options.ads == "ready",
                                            std::cout, *app::AutoplayBrain::StrategyNamed(command.strategy));

    // The showcase gets neither the script nor the bot, though a script that fails to load still
    // ends the run above.
    const platform::GameHooks hooks =
        options.showcase ? app::MakeShowcaseHooks(options) : app::MakeGameHooks(options, script, bot);
    return options.headless ? platform::RunHeadless(options, hooks) : platform::RunWindow(options, hooks);
}
