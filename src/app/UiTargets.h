#pragma once

#include <nlohmann/json.hpp>

namespace app {

// Every visible, enabled button and pointer trigger on a canvas, in hierarchy order: its node `path`
// from the scene root, its `screen` rectangle in pixels (the part a mask leaves) (origin top-left, as in a
// screenshot: x, y, width, height) and whether a tap at its centre `reachable`s it (no other raycast target
// on top takes the tap).
nlohmann::ordered_json UiTargets();

} // namespace app
