// A template of any bytes in a temporary resource folder whose other templates, materials and graphs
// are the shipped ones, so it may nest them ({"template": "Prefab/..."}) and reference into them.
// Built as check-data builds, under an inactive node, so fields and references are read but no game
// code wakes; then cloned.
#include "app/Composition.h"
#include "engine/assets/Assets.h"
#include "engine/frame/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "platform/Session.h"
#include "support/TempDir.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

struct World {
    World() {
        engine::Log::SetConsole(false);
        platform::Session::RegisterEngineComponents();
        app::RegisterGameComponents();
        for (const auto& entry : std::filesystem::directory_iterator(LANEFIRE_ASSETS_DIR))
            std::filesystem::create_directory_symlink(entry.path(), root.Path() / entry.path().filename());
        engine::Assets::SetRoot(root.Path().string());
        holder = engine.GetScene().CreateNode("fuzz");
        holder->SetActive(false);
    }
    test::TempDir root;
    engine::Engine engine;
    engine::Node* holder = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World* world = new World();
    world->root.WriteFile("Fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    engine::Assets::ClearCache();
    const engine::Template* t = engine::Assets::LoadTemplate("Fuzz");
    engine::Node* built = t ? engine::Assets::Instantiate(*t, world->holder) : nullptr;
    if (built) {
        engine::Assets::Clone(*built, world->holder)->Destroy();
        built->Destroy();
    }
    world->engine.GetScene().FlushDestroyed();
    return 0;
}
