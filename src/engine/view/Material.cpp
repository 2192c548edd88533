/*
 * Loads materials from JSON and stores their named properties as a list of id and vec4 pairs,
 * searched in order. Load reads the text, parses it, fills a new material through the ordinary
 * setters and hands it to the cache. PropertyId turns a name into an id, with which getters look
 * up a slot through Find and setters find or add one through Slot. Floats, colours and texture
 * scales share one slot per id, so setting one kind under a name changes what the others read
 * there.
 */
#include "engine/view/Material.h"

#include "engine/assets/Assets.h"
#include "engine/assets/AuthoredKeys.h"
#include "engine/assets/ResourceCache.h"
#include "engine/log/Log.h"
#include "engine/util/HexColor.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>

namespace engine {
namespace {

using json = nlohmann::json;

std::optional<glm::vec4> ReadColor(const json& j) {
    if (j.is_string()) return HexColor::Parse(j.get<std::string>());
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1 so that a three-number array is opaque: [1, 0.5, 0] gives (1, 0.5, 0,
        // 1). Array numbers are not clamped to 0..1.
        glm::vec4 c(1.0f);
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return std::nullopt;
            c[static_cast<int>(i)] = j[i].get<float>();
        }
        return c;
    }
    return std::nullopt;
}

// Fills `m` from the file's JSON; false (after logging what is wrong) when it is malformed.
bool Parse(const std::string& path, const json& j, Material& m) {
    // Returning false lets a check log and leave in one statement. Earlier entries may already
    // have changed m by then, so the caller must discard it, as Load does.
    const auto bad = [&](const std::string& what) {
        Log::Error("Material " + path + ": " + what);
        return false;
    };
    if (!j.is_object()) return bad("must be a JSON object");
    AuthoredKeys::Report(j, {"color", "floats", "colors", "textureScales"}, path + ".json", "");
    if (auto it = j.find("color"); it != j.end()) {
        const auto c = ReadColor(*it);
        if (!c) return bad("\"color\" must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
        m.color = *c;
    }
    if (auto it = j.find("floats"); it != j.end()) {
        if (!it->is_object()) return bad("\"floats\" must be an object of numbers");
        for (auto& [name, value] : it->items()) {
            if (!value.is_number()) return bad("float \"" + name + "\" must be a number");
            m.SetFloat(name, value.get<float>());
        }
    }
    if (auto it = j.find("colors"); it != j.end()) {
        if (!it->is_object()) return bad("\"colors\" must be an object of colours");
        for (auto& [name, value] : it->items()) {
            const auto c = ReadColor(value);
            if (!c)
                return bad("colour \"" + name + "\" must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
            m.SetColor(name, *c);
        }
    }
    if (auto it = j.find("textureScales"); it != j.end()) {
        if (!it->is_object()) return bad("\"textureScales\" must be an object of [x, y]");
        for (auto& [name, value] : it->items()) {
            if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
                return bad("texture scale \"" + name + "\" must be [x, y]");
            m.SetTextureScale(name, {value[0].get<float>(), value[1].get<float>()});
        }
    }
    return true;
}

} // namespace

std::shared_ptr<Material> Material::Load(const std::string& path) {
    static ResourceCache<Material> cache;
    return cache.Get(path, [](const std::string& p) -> std::shared_ptr<Material> {
        const std::optional<std::string> text = Assets::ReadText(p, ".json");
        if (!text) return nullptr;
        // With exceptions turned off, bad JSON comes back as a discarded value instead of
        // throwing.
        const json j = json::parse(*text, nullptr, false);
        if (j.is_discarded()) {
            Log::Error("Material " + p + ": not valid JSON");
            return nullptr;
        }
        auto m = std::make_shared<Material>();
        m->path = p;
        if (!Parse(p, j, *m)) return nullptr;
        return m;
    });
}

int Material::PropertyId(std::string_view name) {
    // Not a cache, never cleared: materials and the renderer hold ids, so a name keeps its id for good.
    static std::map<std::string, int, std::less<>> ids;
    // std::less<> lets the map be searched with a string_view, without building a string for each
    // lookup.
    if (auto it = ids.find(name); it != ids.end()) return it->second;
    // Entries are never removed, so the size is the next unused id: 0, then 1, and so on.
    const int id = static_cast<int>(ids.size());
    ids.emplace(std::string(name), id);
    return id;
}

std::shared_ptr<Material> Material::Instantiate() const {
    // Copies the colour and all properties. The copy is not put in the cache, so changes to it do
    // not reach the users of the loaded material.
    auto copy = std::make_shared<Material>(*this);
    copy->path = path + " (Instance)";
    return copy;
}

const Material::Property* Material::Find(int id) const {
    for (const Property& p : m_properties)
        if (p.id == id) return &p;
    return nullptr;
}

// Finds or adds the slot; initial matters only when adding. The reference holds until another slot
// is added, since growing the vector can move the slots.
Material::Property& Material::Slot(int id, const glm::vec4& initial) {
    for (Property& p : m_properties)
        if (p.id == id) return p;
    m_properties.push_back({id, initial});
    return m_properties.back();
}

bool Material::HasProperty(int id) const {
    return Find(id) != nullptr;
}

float Material::GetFloat(int id) const {
    const Property* p = Find(id);
    return p ? p->value.x : 0.0f;
}

void Material::SetFloat(int id, float value) {
    Slot(id, glm::vec4(0.0f)).value.x = value;
}

glm::vec4 Material::GetColor(int id) const {
    const Property* p = Find(id);
    return p ? p->value : glm::vec4(1.0f);
}

void Material::SetColor(int id, const glm::vec4& value) {
    Slot(id, value).value = value;
}

glm::vec2 Material::GetTextureScale(int id) const {
    const Property* p = Find(id);
    // A new slot made by SetFloat(id, 2) reads here as (2, 0), because SetFloat starts from zeros.
    return p ? glm::vec2(p->value) : glm::vec2(1.0f);
}

void Material::SetTextureScale(int id, const glm::vec2& value) {
    Property& p = Slot(id, glm::vec4(1.0f));
    p.value.x = value.x;
    p.value.y = value.y;
}

} // namespace engine
