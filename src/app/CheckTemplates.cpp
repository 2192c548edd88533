#include "app/CheckTemplates.h"

#include "app/Composition.h"
#include "app/Game.h"
#include "core/SoundClips.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TemplateRequires.h"
#include "engine/audio/OggClip.h"
#include "engine/frame/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/view/Image.h"
#include "engine/view/Material.h"
#include "platform/Session.h"
#include "refdata/CheckData.h"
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

// Checks one list of what code looks up against a built node: the template root, or a node carrying
// the list's component. `where` names the file and, for a component, the node's path in it.
void CheckRequires(const engine::TemplateRequires& r, engine::Node& at, const std::string& where) {
    const auto error = [&](const std::string& what) {
        engine::Log::Error("check-data: " + where + ": " + r.owner + " " + what);
    };
    const auto find = [&](const std::string& path) -> engine::Node* {
        engine::Node* n = path == "." ? &at : at.Find(path);
        if (!n) error("looks up the child \"" + path + "\", which is not there");
        return n;
    };
    for (const std::string& path : r.children) find(path);
    for (const auto& [path, layer] : r.layers) {
        const engine::Node* n = find(path);
        if (n && engine::Layers::LayerToName(n->Layer()) != layer)
            error("needs \"" + path + "\" on the layer \"" + layer + "\", not \"" +
                  engine::Layers::LayerToName(n->Layer()) + "\"");
    }
    for (const auto& [path, tag] : r.tags) {
        const engine::Node* n = find(path);
        if (n && !n->CompareTag(tag))
            error("needs \"" + path + "\" tagged \"" + tag + "\", not \"" + n->Tag() + "\"");
    }
    for (const engine::TemplateRequires::AnimatorNeeds& needs : r.animators) {
        const engine::Node* n = find(needs.path);
        if (!n) continue;
        const engine::Animator* animator = n->GetComponent<engine::Animator>();
        const engine::AnimatorController* graph = animator ? animator->Controller() : nullptr;
        if (!graph) {
            error("needs an animator with a graph on \"" + needs.path + "\"");
            continue;
        }
        for (const std::string& state : needs.states)
            if (graph->FindState(state) < 0)
                error("plays the state \"" + state + "\", which " + graph->path + " does not have");
        for (const std::string& parameter : needs.parameters)
            if (graph->FindParameter(parameter) < 0)
                error("sets the parameter \"" + parameter + "\", which " + graph->path + " does not have");
        for (const int value : needs.events) {
            const bool fired =
                std::any_of(graph->States().begin(), graph->States().end(), [&](const auto& s) {
                    return std::any_of(s.clip.events.begin(), s.clip.events.end(),
                                       [&](const engine::AnimationEvent& e) { return e.value == value; });
                });
            if (!fired)
                error("handles the event " + std::to_string(value) + ", which no clip of " + graph->path +
                      " fires");
        }
    }
}

// `node`'s path below `root` ("." for the root itself).
std::string RelativePath(const engine::Node& root, const engine::Node& node) {
    std::string path;
    for (const engine::Node* n = &node; n && n != &root; n = n->Parent())
        path = path.empty() ? n->Name() : n->Name() + "/" + path;
    return path.empty() ? "." : path;
}

// Applies the component-bound lists to every node of a built template that carries their component.
void CheckComponentRequires(const std::vector<engine::TemplateRequires>& lists, const engine::Node& root,
                            engine::Node& node, const std::string& file) {
    for (const engine::TemplateRequires& r : lists) {
        if (!r.templatePath.empty()) continue;
        for (const auto& c : node.Components())
            if (r.component == c->TypeName()) {
                CheckRequires(r, node, file + " node \"" + RelativePath(root, node) + "\"");
                break;
            }
    }
    for (engine::Node* child : node.Children()) CheckComponentRequires(lists, root, *child, file);
}

} // namespace

int CheckTemplates(const std::string& assetsDir, const std::vector<engine::TemplateRequires>& lists) {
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
                engine::Node* root = t ? engine::Assets::Instantiate(*t, holder) : nullptr;
                ++templates;
                if (!root) {
                    engine::Log::Error("check-data: template " + path + " does not build");
                    continue;
                }
                const std::string file = path + ".json";
                for (const engine::TemplateRequires& r : lists)
                    if (r.templatePath == path) CheckRequires(r, *root, file);
                CheckComponentRequires(lists, *root, *root, file);
            }
        }
        for (const engine::TemplateRequires& r : lists)
            if (!r.templatePath.empty() && !engine::Assets::Exists(r.templatePath, ".json"))
                engine::Log::Error("check-data: " + r.owner + " loads the template " + r.templatePath +
                                   ", which does not exist");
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
        // Sprites are decoded only where a frame is drawn: a file that is no PNG would pass a headless run.
        int images = 0;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(assetsDir, ec); !ec && it != fs::end(it);
             it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".png") continue;
            if (!engine::Image::Load(it->path().string()))
                engine::Log::Error("check-data: image " + fs::relative(it->path(), assetsDir, ec).string() +
                                   " is not a PNG that can be read");
            ++images;
        }
        // Clips are decoded at boot, where a bad one would only be logged: here it fails the check.
        // A resource folder without sounds at all (a fixture of templates only) is warned of, not failed.
        int sounds = 0;
        const bool hasSounds = fs::is_directory(fs::path(assetsDir) / "Sound", ec);
        if (!hasSounds) engine::Log::Warning("check-data: no Sound folder: the game will be silent");
        for (const Sounds::Clip& clip : hasSounds ? Sounds::All() : std::span<const Sounds::Clip>()) {
            const std::string path = "Sound/" + std::string(clip.name) + ".ogg";
            ++sounds;
            if (!engine::Assets::Exists("Sound/" + std::string(clip.name), ".ogg")) {
                engine::Log::Error("check-data: sound " + path + " is missing");
                continue;
            }
            engine::Pcm pcm;
            std::string why;
            if (!engine::DecodeOggFile(engine::Assets::FullPath("Sound/" + std::string(clip.name), ".ogg"),
                                       pcm, why)) {
                engine::Log::Error("check-data: sound " + path + " does not decode: " + why);
                continue;
            }
            const auto full = std::count_if(pcm.samples.begin(), pcm.samples.end(),
                                            [](std::int16_t v) { return v >= 32767 || v <= -32767; });
            if (full > 0)
                engine::Log::Error("check-data: sound " + path + " clips: " + std::to_string(full) +
                                   " samples at full scale");
        }
        std::cout << "materials: " << materials << " loaded\n"
                  << "animator graphs: " << graphs << " loaded\n"
                  << "templates: " << templates << " built\n"
                  << "windows: " << windows << " loaded with their controls\n"
                  << "images: " << images << " read\n"
                  << "sounds: " << sounds << " decoded\n";
    }
    engine::Log::RemoveListener(listener);
    return errors;
}

int CheckData(const std::string& assetsDir) {
    const int tables = RunCheckData(assetsDir);
    // A folder that is not there has been reported once; nothing else can be checked in it.
    std::error_code ec;
    if (!fs::is_directory(assetsDir, ec)) return 1;
    const int others = CheckTemplates(assetsDir);
    return tables == 0 && others == 0 ? 0 : 1;
}

} // namespace app
