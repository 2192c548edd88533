/*
 * Keeps one table of 32 layer names for the whole process, with an empty string for an index that
 * has no name, and searches it to turn names into indexes and masks.
 */
#include "engine/scene/Layers.h"

#include "engine/log/Log.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

} // namespace

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    // An empty name matches no layer. If two layers share a name, the lower index is returned.
    for (int i = 0; i < 32; ++i)
        if (!names[static_cast<std::size_t>(i)].empty() && names[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return Names()[static_cast<std::size_t>(layer)];
}

void Layers::Define(int layer, std::string_view name) {
    if (layer < 0 || layer >= 32) {
        Log::Error("Layers::Define: layer index out of range for " + std::string(name));
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = name;
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        // With the initial names, "Default" and "UI" give 1 | 32 = 33. The unsigned 1 keeps a
        // shift to bit 31 valid.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

} // namespace engine
