/*
 * Keeps the tag names in one list shared by the whole program, which Define extends without
 * duplicates.
 */
#include "engine/scene/Tags.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::string>& Names() {
    // Built on first use, so calls from static initialisers work too.
    static std::vector<std::string> names = {"Untagged", "MainCamera"};
    return names;
}

} // namespace

bool Tags::IsDefined(std::string_view name) {
    const auto& names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void Tags::Define(std::string_view name) {
    if (!IsDefined(name)) Names().emplace_back(name);
}

} // namespace engine
