#include "app/Game.h"

#include "app/StateDump.h"
#include "core/CoreComponents.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

#include <iostream>

namespace app {

platform::GameHooks MakeGameHooks(const platform::Options& options) {
    platform::GameHooks hooks;
    hooks.boot = [] {
        RegisterCoreComponents();
        const engine::Template* scene = engine::Assets::LoadTemplate("Scene/Main");
        if (!scene) {
            engine::Log::Error("Scene/Main not found in " + engine::Assets::Root());
            return;
        }
        engine::Assets::Instantiate(*scene, nullptr);
    };
    if (options.dumpState) hooks.shutdown = [] { std::cout << DumpState() << std::endl; };
    return hooks;
}

} // namespace app
