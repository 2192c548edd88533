#include "app/CheckTemplates.h"

#include "app/Game.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/frame/Engine.h"
#include "engine/log/Log.h"
#include "engine/view/Material.h"
#include "platform/Session.h"
#include "ui/WindowMgr.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

// Resource paths (no extension) of the JSON files below `folder`, sorted so the output is stable.
std::vector<std::string> JsonResources(const fs::path& root, const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code ec;
    const fs::path dir = root / folder;
    if (!fs::is_directory(dir, ec)) return paths;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        fs::path rel = fs::relative(entry.path(), root, ec);
        rel.replace_extension();
        paths.push_back(rel.generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace

int CheckTemplates(const std::string& assetsDir) {
    int errors = 0;
    const int listener = engine::Log::AddListener([&errors](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++errors;
    });
    {
        engine::Engine engine;
        platform::Session::RegisterEngineComponents();
        RegisterGameComponents();
        engine::Assets::SetRoot(assetsDir);

        int materials = 0;
        for (const std::string& path : JsonResources(assetsDir, "Materials")) {
            if (!engine::Material::Load(path))
                engine::Log::Error("check-data: material " + path + " does not load");
            ++materials;
        }
        int graphs = 0;
        for (const std::string& path : JsonResources(assetsDir, "Anim")) {
            if (!engine::AnimatorController::Load(path))
                engine::Log::Error("check-data: animator graph " + path + " does not load");
            ++graphs;
        }
        // Built under an inactive holder: fields and references are read, but no component wakes.
        engine::Node* holder = engine.GetScene().CreateNode("check-data");
        holder->SetActive(false);
        int templates = 0;
        for (const char* folder : {"Scene", "Prefab", "ui"}) {
            for (const std::string& path : JsonResources(assetsDir, folder)) {
                const engine::Template* t = engine::Assets::LoadTemplate(path);
                if (!t || !engine::Assets::Instantiate(*t, holder))
                    engine::Log::Error("check-data: template " + path + " does not build");
                ++templates;
            }
        }
        // Every window as the game loads it: its controls are looked up, and a missing one is an error.
        int windows = 0;
        const std::string prefix = "ui/Win_";
        for (const std::string& path : JsonResources(assetsDir, "ui")) {
            if (path.rfind(prefix, 0) != 0) continue;
            if (!WindowMgr::Instance().GetWindow(path.substr(prefix.size())))
                engine::Log::Error("check-data: window " + path + " does not load");
            ++windows;
        }
        WindowMgr::Instance().Clear();
        std::cout << "materials: " << materials << " loaded\n"
                  << "animator graphs: " << graphs << " loaded\n"
                  << "templates: " << templates << " built\n"
                  << "windows: " << windows << " loaded with their controls\n";
    }
    engine::Log::RemoveListener(listener);
    return errors;
}

} // namespace app
