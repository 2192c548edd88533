#include "app/Game.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

namespace app {

platform::GameHooks MakeGameHooks(const platform::Options&) {
    platform::GameHooks hooks;
    hooks.boot = [] {
        const engine::Template* scene = engine::Assets::LoadTemplate("Scene/Main");
        if (!scene) {
            engine::Log::Error("Scene/Main not found in " + engine::Assets::Root());
            return;
        }
        engine::Assets::Instantiate(*scene, nullptr);
    };
    return hooks;
}

} // namespace app
