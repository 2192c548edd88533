#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Named layers (0..31) and masks over them. "Default" (0) and "UI" (5) exist from the start;
// the game defines its own names at boot.
class Layers {
public:
    static constexpr std::uint32_t All = 0xFFFFFFFFu;

    // The index of a layer name, or -1 when the name is not defined.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void Define(int layer, std::string_view name);
    // A mask with the named layers set; unknown names are left out.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static bool InMask(int layer, std::uint32_t mask) { return (mask >> layer) & 1u; }
};

} // namespace engine
