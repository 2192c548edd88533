#pragma once

#include <glm/vec4.hpp>

#include <optional>
#include <string_view>

namespace engine {

// The one parser of authored colour text: "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either
// letter case, each channel scaled to 0..1. Anything else (other lengths, a missing '#', a sign, space)
// is not a colour.
class HexColor {
public:
    static std::optional<glm::vec4> Parse(std::string_view text);
};

} // namespace engine
