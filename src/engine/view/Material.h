#pragma once

#include "engine/scene/Fields.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A surface look shared by every renderer that uses it: a main colour plus named float, colour and
// texture-scale properties ("_OutlineWidth", "_YRange", "_BlindsValue", "_MainTex"...). Loaded from
// "assets/<path>.json" and cached, so the same path is the same material:
//   {"color": "#RRGGBB", "floats": {"_OutlineWidth": 0}, "colors": {"_OutlineColor": "#000000"},
//    "textureScales": {"_MainTex": [1, 1]}}
// Properties are set by name or, in per-frame code, by the id of the name.
class Material : public Asset {
public:
    // Null when the file is missing or malformed (a malformed file logs why).
    static std::shared_ptr<Material> Load(const std::string& path);
    // One id per property name for the life of the process.
    static int PropertyId(std::string_view name);

    // A copy that only its owner uses (per-renderer material), named after this one.
    std::shared_ptr<Material> Instantiate() const;

    glm::vec4 color{1.0f};

    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyId(name)); }
    // 0 (or white, or a scale of 1) when the property was never set.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(PropertyId(name)); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyId(name), value); }
    glm::vec4 GetColor(int id) const;
    glm::vec4 GetColor(std::string_view name) const { return GetColor(PropertyId(name)); }
    void SetColor(int id, const glm::vec4& value);
    void SetColor(std::string_view name, const glm::vec4& value) { SetColor(PropertyId(name), value); }
    glm::vec2 GetTextureScale(int id) const;
    glm::vec2 GetTextureScale(std::string_view name) const { return GetTextureScale(PropertyId(name)); }
    void SetTextureScale(int id, const glm::vec2& value);
    void SetTextureScale(std::string_view name, const glm::vec2& value) {
        SetTextureScale(PropertyId(name), value);
    }

private:
    struct Property {
        int id;
        glm::vec4 value;
    };
    const Property* Find(int id) const;
    Property& Slot(int id, const glm::vec4& initial);

    std::vector<Property> m_properties;
};

} // namespace engine
