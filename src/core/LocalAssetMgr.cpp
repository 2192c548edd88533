/*
 * Turns short resource names into paths under fixed folders and asks the engine's asset layer for
 * text, templates, images or sound. A miss is logged with the path tried and comes back as null or
 * NoClip, through the callback for ref data, so callers must test the result. No state is kept
 * here apart from the sprite lookup's path buffer.
 */
#include "core/LocalAssetMgr.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

namespace {

const engine::Template* LoadTemplate(const std::string& path, const char* failure) {
    const engine::Template* t = engine::Assets::LoadTemplate(path);
    if (!t) engine::Log::Error(failure + path);
    return t;
}

} // namespace

void LocalAssetMgr::Load_RefData(const std::string& name,
                                 const std::function<void(const TextAsset*)>& callback) {
    const std::string path = "refdata/" + name;
    std::optional<std::string> text = engine::Assets::ReadText(path, ".txt");
    if (!text) {
        engine::Log::Error("Failed Load_RefData from " + path);
        callback(nullptr);
        return;
    }
    // Only the last path segment names the asset: "a/b" gives "b", and without a slash npos + 1
    // wraps to 0, which keeps the whole name. The asset is a local, so the pointer is valid only
    // while the callback runs.
    const TextAsset asset{name.substr(name.find_last_of('/') + 1), std::move(*text)};
    callback(&asset);
}

const engine::Template* LocalAssetMgr::Load_Prefab(const std::string& name) {
    return LoadTemplate("Prefab/" + name, "Failed Load_UIPrefab from ");
}

const engine::Template* LocalAssetMgr::Load_UIPrefab(const std::string& name) {
    return LoadTemplate("ui/Prefab/" + name, "Failed Load_UIPrefab from ");
}

const engine::Template* LocalAssetMgr::Load_UI(const std::string& name) {
    return LoadTemplate("ui/Win_" + name, "Failed UIPrb_Local from ");
}

const std::string* LocalAssetMgr::Load_UISprite(std::string_view pack, std::string_view name) {
    static std::string path;
    path.assign("Atlas/").append(pack).append("/").append(name);
    if (!engine::Assets::Exists(path, ".png")) {
        engine::Log::Error("Load_UISprite: sprite = " + path + ", failed!");
        return nullptr;
    }
    return &path;
}

engine::ClipId LocalAssetMgr::Load_Music(const std::string& name) {
    const std::string path = "Sound/" + name;
    if (!engine::Assets::Exists(path, ".ogg")) {
        engine::Log::Error("Failed Load_Music from " + path);
        return engine::NoClip;
    }
    std::string error;
    const engine::ClipId clip = engine::Audio::Load(name, engine::Assets::FullPath(path, ".ogg"), error);
    if (clip == engine::NoClip) engine::Log::Error("Failed Load_Music from " + path + ": " + error);
    return clip;
}
