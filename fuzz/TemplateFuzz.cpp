// A template of any bytes in a temporary resource folder whose other templates, materials and graphs
// are the shipped ones, so it may nest them ({"template": "Prefab/..."}) and reference into them.
// Built as check-data builds, under an inactive node, so fields and references are read but no code
// wakes; then cloned under an active node, as the game spawns its copies, and a frame runs. A tree
// with the boot component is not woken: it would start the whole game.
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
#include <string_view>
#include <vector>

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
        awake = engine.GetScene().CreateNode("awake");
    }
    test::TempDir root;
    engine::Engine engine;
    engine::Node* holder = nullptr;
    engine::Node* awake = nullptr;
};

bool Boots(const engine::Node& node) {
    for (const auto& c : node.Components())
        if (std::string_view(c->TypeName()) == "Launch") return true;
    for (const engine::Node* child : node.Children())
        if (Boots(*child)) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World* world = new World();
    world->root.WriteFile("Fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    engine::Assets::ClearCache();
    const engine::Template* t = engine::Assets::LoadTemplate("Fuzz");
    engine::Node* built = t ? engine::Assets::Instantiate(*t, world->holder) : nullptr;
    if (built) {
        engine::Assets::Clone(*built, Boots(*built) ? world->holder : world->awake);
        built->Destroy();
        world->engine.Tick(1.0f / 60.0f);
        for (engine::Node* parent : {world->awake, world->holder}) {
            const std::vector<engine::Node*> copies = parent->Children();
            for (engine::Node* n : copies) n->Destroy();
        }
    }
    world->engine.GetScene().FlushDestroyed();
    return 0;
}
