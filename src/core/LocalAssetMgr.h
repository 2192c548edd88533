#pragma once

#include "core/TextAsset.h"
#include "engine/audio/Audio.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
struct Template;
}

// Finds the game's resources by their fixed path schemes; a miss is logged and gives nothing.
class LocalAssetMgr {
public:
    // Loads "refdata/" + name synchronously and hands the result to `callback`, null when missing.
    static void Load_RefData(const std::string& name, const std::function<void(const TextAsset*)>& callback);
    static const engine::Template* Load_Prefab(const std::string& name);
    static const engine::Template* Load_UIPrefab(const std::string& name);
    static const engine::Template* Load_UI(const std::string& name);
    // The sprite's resource path ("Atlas/<pack>/<name>") when the image exists, valid until the next
    // call: one buffer is reused, so that a sprite looked up per kill builds no string.
    static const std::string* Load_UISprite(std::string_view pack, std::string_view name);
    // Loads the clip "Sound/<name>" (an Ogg Vorbis file) into the audio layer under `name`. A clip that
    // is missing or does not decode is logged, naming it, and gives NoClip: the game plays on without it.
    static engine::ClipId Load_Music(const std::string& name);
};
