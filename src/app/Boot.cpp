/*
 * Registers the game's components and hooks, then walks the scene template and every template
 * nested in it before a single node is built. MissingIn and MissingTemplate call each other depth
 * first over one shared set of visited paths, and the first path that fails to load ends the walk.
 */
#include "app/Boot.h"

#include "app/Composition.h"
#include "engine/assets/Assets.h"
#include <nlohmann/json.hpp>

#include <set>

namespace app {
namespace {

// The first template named by `t` or the templates it nests that is not in the assets folder, or empty.
std::string MissingTemplate(const engine::Template& t, std::set<std::string>& seen);

std::string MissingIn(const nlohmann::json& j, std::set<std::string>& seen) {
    if (j.is_object()) {
        if (const auto ref = j.find("template"); ref != j.end() && ref->is_string()) {
            std::string path = ref->get<std::string>();
            const engine::Template* nested = engine::Assets::LoadTemplate(path);
            if (!nested) return path;
            // A path is entered only once, which saves repeated work and also ends the recursion
            // when templates nest each other in a circle.
            if (seen.insert(path).second)
                if (std::string missing = MissingTemplate(*nested, seen); !missing.empty()) return missing;
        }
    }
    if (j.is_structured())
        for (const nlohmann::json& child : j)
            if (std::string missing = MissingIn(child, seen); !missing.empty()) return missing;
    return {};
}

std::string MissingTemplate(const engine::Template& t, std::set<std::string>& seen) {
    return t.root ? MissingIn(*t.root, seen) : std::string();
}

} // namespace

std::string BootGame() {
    RegisterGameComponents();
    WireGame();
    constexpr const char* kScene = "Scene/Main";
    const engine::Template* scene = engine::Assets::LoadTemplate(kScene);
    std::set<std::string> seen;
    std::string missing = scene ? MissingTemplate(*scene, seen) : kScene;
    if (!missing.empty()) return missing;
    engine::Assets::Instantiate(*scene, nullptr);
    return {};
}

} // namespace app
