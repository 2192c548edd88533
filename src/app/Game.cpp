/*
 * Builds the callbacks through which the platform loop boots, drives and inspects the game. The
 * scene is not booted while they are built: that work sits in lambdas that own copies or shared
 * pointers of what they use, so they stay valid after MakeGameHooks returns. The loop learns of a
 * failed boot through bootFailed.
 */
#include "app/Game.h"

#include "app/Autoplay.h"
#include "app/Boot.h"
#include "app/Composition.h"
#include "app/Script.h"
#include "app/StateDump.h"
#include "core/DateTime.h"
#include "core/GameStateMgr.h"
#include "core/TimeSpan.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TemplateRequires.h"
#include "engine/log/Log.h"

#include <iostream>
#include <string>

namespace app {
namespace {

// The engine's main camera is the one tagged "MainCamera": the battle camera.
[[maybe_unused]] const engine::TemplateRequires& kScene = engine::TemplateRequires::Register(
    {.owner = "Game", .templates = {"Scene/Main"}, .tags = {{"CameraCtrl/GameCamera", "MainCamera"}}});

} // namespace

platform::GameHooks MakeGameHooks(const platform::Options& options, const std::shared_ptr<Script>& script,
                                  const std::shared_ptr<Autoplay>& bot) {
    platform::GameHooks hooks;
    AddGameSections();
    // Shared by boot, which sets it, and bootFailed, which reads it; a plain local would be gone
    // by then.
    auto failed = std::make_shared<bool>(false);
    hooks.boot = [options, failed] {
        // The shift comes before BootGame so that code run during the boot already reads the
        // shifted time.
        if (options.clockOffset != 0.0) DateTime::ShiftClock(TimeSpan::FromSeconds(options.clockOffset));
        if (const std::string missing = BootGame(); !missing.empty()) {
            engine::Log::Error("the first scene cannot load: " + missing + " is not in " +
                               engine::Assets::Root());
            *failed = true;
            return;
        }
        WireLogic(options);
        WireUi();
    };
    hooks.bootFailed = [failed] { return *failed; };
    if (script) {
        hooks.beforeFrame = [script] { script->BeforeFrame(); };
        hooks.finished = [script] { return script->Finished(); };
        hooks.exitCode = [script] {
            if (!script->Finished()) script->ReportUnfinished();
            return script->ExitCode();
        };
    }
    // A bot takes precedence: when both are given, its three hooks replace the script's.
    if (bot) {
        hooks.beforeFrame = [bot] { bot->BeforeFrame(); };
        hooks.finished = [bot] { return bot->Finished(); };
        hooks.exitCode = [bot] { return bot->ExitCode(); };
    }
    hooks.state = [] { return StateDump::Text(); };
    hooks.inRun = [] { return GameStateMgr::Instance().curState == GameState::Battle; };
    if (options.dumpState) hooks.shutdown = [] { std::cout << StateDump::Text() << std::endl; };
    return hooks;
}

} // namespace app
