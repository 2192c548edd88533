#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace app {

// A visible, enabled button or pointer trigger on a canvas: its node `path` from the scene root, its
// screen rectangle in whole pixels (the part a mask leaves) (origin top-left, as in a screenshot) and
// whether a tap at its centre reaches it (no other raycast target on top takes the tap).
struct UiTarget {
    std::string path;
    long x = 0, y = 0, width = 0, height = 0;
    bool reachable = false;
};

// Every one of them, in hierarchy order.
std::vector<UiTarget> UiTargetList();
// The same as the state dump shows them: `path`, `screen` {x, y, width, height} and `reachable`.
nlohmann::ordered_json UiTargets();

} // namespace app
