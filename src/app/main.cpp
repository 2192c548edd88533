#include "app/CheckTemplates.h"
#include "app/Game.h"
#include "app/Script.h"
#include "app/Showcase.h"
#include "platform/HeadlessLoop.h"
#include "platform/Options.h"
#include "platform/WindowLoop.h"

#include <CLI/CLI.hpp>

#include <iostream>

#ifndef LANEFIRE_ASSETS_DIR
#define LANEFIRE_ASSETS_DIR "assets"
#endif

int main(int argc, char** argv) {
    platform::Options options;
    options.assetsDir = LANEFIRE_ASSETS_DIR;

    CLI::App cli{"Lanefire: defend the bus, merge the soldiers, build the city."};
    cli.add_flag("--headless", options.headless, "Run without a window at a fixed 1/60 s step");
    cli.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "Seed of every random draw");
    cli.add_option("--data-dir", options.dataDir, "Where the save, the log and the analytics go");
    cli.add_option("--assets", options.assetsDir, "The resource folder")->check(CLI::ExistingDirectory);
    cli.add_option("--script", options.script, "Replay scripted input from FILE")->check(CLI::ExistingFile);
    cli.add_flag("--dump-state", options.dumpState, "Print the observable game state as JSON at the end");
    cli.add_option("--screenshot", options.screenshot, "Write the last rendered frame as PNG");
    cli.add_flag("--showcase", options.showcase, "Show the engine showcase scene instead of the game");
    cli.add_option("--width", options.width, "Window width in pixels")->check(CLI::PositiveNumber);
    cli.add_option("--height", options.height, "Window height in pixels")->check(CLI::PositiveNumber);
    cli.add_option("--ads", options.ads, "Rewarded adverts: ready, never or fail")
        ->check(CLI::IsMember({"ready", "never", "fail"}));

    std::string checkDir;
    CLI::App* checkData = cli.add_subcommand("check-data", "Validate the reference tables and templates");
    checkData->add_option("DIR", checkDir, "The resource folder to check (default: the shipped one)");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "lanefire: " << e.what() << "\nRun 'lanefire --help' for the options.\n";
        return 2;
    }
    if (*checkData) {
        return app::CheckData(checkDir.empty() ? options.assetsDir : checkDir);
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

    const platform::GameHooks hooks =
        options.showcase ? app::MakeShowcaseHooks(options) : app::MakeGameHooks(options, script);
    return options.headless ? platform::RunHeadless(options, hooks) : platform::RunWindow(options, hooks);
}
