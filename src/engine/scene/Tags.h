#pragma once

#include <string_view>

namespace engine {

// The tag names templates may use. "Untagged" and "MainCamera" exist from the start; the game
// declares its own names at boot, beside its layers.
class Tags {
public:
    static bool IsDefined(std::string_view name);
    static void Define(std::string_view name);
};

} // namespace engine
