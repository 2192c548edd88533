#include "app/Game.h"

#include "app/Autoplay.h"
#include "app/Composition.h"
#include "app/Script.h"
#include "app/StateDump.h"
#include "core/DateTime.h"
#include "core/TimeSpan.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TemplateRequires.h"
#include "engine/log/Log.h"
#include <nlohmann/json.hpp>

#include <iostream>
#include <set>
#include <string>

namespace app {
namespace {

// The first template named by `t` or the templates it nests that is not in the assets folder, or empty.
std::string MissingTemplate(const engine::Template& t, std::set<std::string>& seen);

std::string MissingIn(const nlohmann::json& j, std::set<std::string>& seen) {
    if (j.is_object()) {
        if (const auto ref = j.find("template"); ref != j.end() && ref->is_string()) {
            const std::string path = ref->get<std::string>();
            const engine::Template* nested = engine::Assets::LoadTemplate(path);
            if (!nested) return path;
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

// The engine's main camera is the one tagged "MainCamera": the battle camera.
[[maybe_unused]] const engine::TemplateRequires& kScene = engine::TemplateRequires::Register(
    {.owner = "Game", .templates = {"Scene/Main"}, .tags = {{"CameraCtrl/GameCamera", "MainCamera"}}});

} // namespace

platform::GameHooks MakeGameHooks(const platform::Options& options, std::shared_ptr<Script> script,
                                  std::shared_ptr<Autoplay> bot) {
    platform::GameHooks hooks;
    AddGameSections();
    auto failed = std::make_shared<bool>(false);
    hooks.boot = [options, failed] {
        if (options.clockOffset != 0.0) DateTime::ShiftClock(TimeSpan::FromSeconds(options.clockOffset));
        RegisterGameComponents();
        WireGame();
        constexpr const char* kScene = "Scene/Main";
        const engine::Template* scene = engine::Assets::LoadTemplate(kScene);
        std::set<std::string> seen;
        const std::string missing = scene ? MissingTemplate(*scene, seen) : kScene;
        if (!missing.empty()) {
            engine::Log::Error("the first scene cannot load: " + missing + " is not in " +
                               engine::Assets::Root());
            *failed = true;
            return;
        }
        engine::Assets::Instantiate(*scene, nullptr);
        WireLogic(options);
        WireUi();
    };
    hooks.bootFailed = [failed] { return *failed; };
    if (script) {
        hooks.beforeFrame = [script] { script->BeforeFrame(); };
        hooks.finished = [script] { return script->Finished(); };
        hooks.exitCode = [script] {
            if (!script->Finished()) script->ReportUnfinished();
            return script->ExitCode();
        };
    }
    if (bot) {
        hooks.beforeFrame = [bot] { bot->BeforeFrame(); };
        hooks.finished = [bot] { return bot->Finished(); };
        hooks.exitCode = [bot] { return bot->ExitCode(); };
    }
    hooks.state = [] { return StateDump::Text(); };
    if (options.dumpState) hooks.shutdown = [] { std::cout << StateDump::Text() << std::endl; };
    return hooks;
}

} // namespace app
