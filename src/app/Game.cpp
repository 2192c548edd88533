#include "app/Game.h"

#include "app/Composition.h"
#include "app/Script.h"
#include "app/StateDump.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TemplateRequires.h"
#include "engine/log/Log.h"

#include <iostream>

namespace app {
namespace {

// The engine's main camera is the one tagged "MainCamera": the battle camera.
[[maybe_unused]] const bool kScene = engine::TemplateRequires::Register(
    {.owner = "Game", .templatePath = "Scene/Main", .tags = {{"CameraCtrl/GameCamera", "MainCamera"}}});

} // namespace

platform::GameHooks MakeGameHooks(const platform::Options& options, std::shared_ptr<Script> script) {
    platform::GameHooks hooks;
    hooks.boot = [options] {
        RegisterGameComponents();
        WireGame();
        const engine::Template* scene = engine::Assets::LoadTemplate("Scene/Main");
        if (!scene) {
            engine::Log::Error("Scene/Main not found in " + engine::Assets::Root());
            return;
        }
        engine::Assets::Instantiate(*scene, nullptr);
        WireLogic(options);
    };
    if (script) {
        hooks.beforeFrame = [script] { script->BeforeFrame(); };
        hooks.finished = [script] { return script->Finished(); };
        hooks.exitCode = [script] { return script->ExitCode(); };
    }
    if (options.dumpState) hooks.shutdown = [] { std::cout << DumpState() << std::endl; };
    return hooks;
}

} // namespace app
