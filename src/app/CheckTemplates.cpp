#include "app/CheckTemplates.h"

#include "app/Composition.h"
#include "app/Game.h"
#include "core/SoundClips.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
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
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

// Every file below `folder` with the extension, as resource paths (no extension), sorted so the output
// is stable. What cannot be a resource under such a name (a directory, a looping link) is left to the
// loaders and to ReportUnreadable, so that each problem is named once.
std::vector<std::string> Resources(const fs::path& root, const std::string& folder,
                                   const std::string& extension) {
    std::vector<std::string> paths;
    std::error_code ec;
    const fs::path dir = root / folder;
    if (!fs::is_directory(dir, ec)) return paths;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it); it.increment(ec)) {
        std::error_code typeError;
        if (it->path().extension() != extension || !it->is_regular_file(typeError)) continue;
        fs::path rel = it->path().lexically_relative(root);
        rel.replace_extension();
        paths.push_back(rel.generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Entries of the folder whose kind cannot even be told (a link that loops or leads nowhere), and a
// folder that cannot be walked to its end.
void ReportUnreadable(const fs::path& root) {
    std::error_code ec;
    auto it = fs::recursive_directory_iterator(root, ec);
    for (; !ec && it != fs::end(it); it.increment(ec)) {
        std::error_code typeError;
        it->status(typeError);
        if (typeError)
            engine::Log::Error("check-data: " + it->path().lexically_relative(root).generic_string() + ": " +
                               typeError.message());
    }
    if (ec) engine::Log::Error("check-data: " + root.generic_string() + ": " + ec.message());
}

// What stands under a resource's name when it is not a file: "a directory", or empty.
std::string NotAFile(const std::string& path, const std::string& extension) {
    std::error_code ec;
    return fs::is_directory(engine::Assets::FullPath(path, extension), ec) ? "a directory, not a file" : "";
}

std::vector<std::string> JsonResources(const fs::path& root, const std::string& folder) {
    return Resources(root, folder, ".json");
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
    for (const auto& [path, type] : r.components) {
        const engine::Node* n = find(path);
        const std::string& name = type;
        if (n && std::none_of(n->Components().begin(), n->Components().end(),
                              [&name](const auto& c) { return name == c->TypeName(); }))
            error("needs a " + type + " on \"" + path + "\"");
    }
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
    // Climbs from the node and puts each name in front, stopping before the root's own name: a
    // node Door in Body under the root gives "Body/Door". If the node is the root, the loop never
    // runs and the path stays empty.
    for (const engine::Node* n = &node; n && n != &root; n = n->Parent())
        path = path.empty() ? n->Name() : n->Name() + "/" + path;
    return path.empty() ? "." : path;
}

// The nodes a list's `at` names below `root`: each "*" step stands for every child. A named step that
// is not there is an error of the list's owner.
std::vector<engine::Node*> Resolve(const engine::TemplateRequires& r, engine::Node& root,
                                   const std::string& file) {
    std::vector<engine::Node*> nodes{&root};
    std::string_view rest = r.at;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        std::vector<engine::Node*> next;
        for (engine::Node* n : nodes) {
            if (step == "*") {
                next.insert(next.end(), n->Children().begin(), n->Children().end());
            } else if (engine::Node* child = n->Find(step)) {
                next.push_back(child);
            } else {
                engine::Log::Error("check-data: " + file + ": " + r.owner + " looks up the child \"" +
                                   (n == &root ? "" : RelativePath(root, *n) + "/") + std::string(step) +
                                   "\", which is not there");
            }
        }
        nodes = std::move(next);
    }
    return nodes;
}

// Applies the component-bound lists to every node of a built template that carries their component.
void CheckComponentRequires(const std::vector<engine::TemplateRequires>& lists, engine::Node& root,
                            engine::Node& node, const std::string& file) {
    for (const engine::TemplateRequires& r : lists) {
        if (!r.templates.empty()) continue;
        for (const auto& c : node.Components())
            if (r.component == c->TypeName()) {
                const std::string where = file + " node \"" + RelativePath(root, node) + "\"";
                for (engine::Node* at : Resolve(r, node, where))
                    CheckRequires(r, *at,
                                  at == &node ? where : file + " node \"" + RelativePath(root, *at) + "\"");
                break;
            }
    }
    for (engine::Node* child : node.Children()) CheckComponentRequires(lists, root, *child, file);
}

} // namespace

std::vector<engine::TemplateRequires> GameTemplateLists() {
    std::vector<engine::TemplateRequires> lists = engine::TemplateRequires::All();
    // The game opens each window by its type's name.
    platform::Session::RegisterEngineComponents();
    RegisterGameComponents();
    for (const std::string& type : engine::ComponentRegistry::Names()) {
        const std::unique_ptr<engine::Component> probe = engine::ComponentRegistry::Create(type);
        if (dynamic_cast<const BaseWindow*>(probe.get()))
            lists.push_back({.owner = "WindowMgr", .templates = {"ui/Win_" + type}});
    }
    return lists;
}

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
        ReportUnreadable(assetsDir);
        // Sprites are decoded only where a frame is drawn: a file that is no PNG would pass a headless run.
        // First, so that a broken image is named before the templates that cannot use it.
        int images = 0;
        for (const std::string& path : Resources(assetsDir, "", ".png")) {
            if (!engine::Image::Load((fs::path(assetsDir) / (path + ".png")).string()))
                engine::Log::Error("check-data: image " + path + ".png is not a PNG that can be read");
            ++images;
        }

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
                    if (std::find(r.templates.begin(), r.templates.end(), path) != r.templates.end())
                        for (engine::Node* at : Resolve(r, *root, file))
                            CheckRequires(r, *at,
                                          r.at.empty() ? file
                                                       : file + " node \"" + RelativePath(*root, *at) + "\"");
                CheckComponentRequires(lists, *root, *root, file);
            }
        }
        // Each template the code loads by name, once, with everyone who loads it.
        std::map<std::string, std::vector<std::string>> loaders;
        for (const engine::TemplateRequires& r : lists)
            for (const std::string& path : r.templates) {
                std::vector<std::string>& owners = loaders[path];
                if (std::find(owners.begin(), owners.end(), r.owner) == owners.end())
                    owners.push_back(r.owner);
            }
        for (const auto& [path, owners] : loaders) {
            if (engine::Assets::Exists(path, ".json")) continue;
            std::string who;
            for (std::size_t k = 0; k < owners.size(); ++k)
                who += (k == 0 ? "" : k + 1 == owners.size() ? " and " : ", ") + owners[k];
            const std::string what = NotAFile(path, ".json");
            engine::Log::Error("check-data: " + who + (owners.size() == 1 ? " loads" : " load") +
                               " the template " + path + ", which " +
                               (what.empty() ? "does not exist" : "is " + what));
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
        // Clips are decoded at boot, where a bad one would only be logged: here it fails the check.
        // A resource folder without sounds at all (a fixture of templates only) is warned of, not failed.
        int sounds = 0;
        std::error_code ec;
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
    // The result is kept and not returned at once, so that problems in the tables do not hide
    // those in the templates.
    const int tables = RunCheckData(assetsDir);
    // A folder that is not there has been reported once; nothing else can be checked in it.
    std::error_code ec;
    if (!fs::is_directory(assetsDir, ec)) return 1;
    const int others = CheckTemplates(assetsDir);
    // Reduced to 0 or 1 because a raw count is no good as a process status: on POSIX systems 256
    // would read as 0.
    return tables == 0 && others == 0 ? 0 : 1;
}

} // namespace app
