#include "app/Game.h"

#include "app/LogicWiring.h"
#include "app/Script.h"
#include "app/StateDump.h"
#include "app/UiWiring.h"
#include "camera/CameraComponents.h"
#include "core/CoreComponents.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "ui/WindowComponents.h"
#include "units/UnitsComponents.h"

#include <iostream>

namespace app {

void RegisterGameComponents() {
    RegisterCoreComponents();
    RegisterCameraComponents();
    RegisterUnitsComponents();
    RegisterWindowComponents();
}

platform::GameHooks MakeGameHooks(const platform::Options& options, std::shared_ptr<Script> script) {
    platform::GameHooks hooks;
    hooks.boot = [options] {
        RegisterGameComponents();
        const engine::Template* scene = engine::Assets::LoadTemplate("Scene/Main");
        if (!scene) {
            engine::Log::Error("Scene/Main not found in " + engine::Assets::Root());
            return;
        }
        engine::Assets::Instantiate(*scene, nullptr);
        WireLogic(options);
        WireUi();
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
