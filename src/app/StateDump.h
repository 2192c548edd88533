#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace app {

// The observable game state as one JSON object (printed by --dump-state when the run ends and by a
// script's `dump`), assembled from sections each subsystem adds: a name and a function filling an
// object. The sections' keys appear at the top level in the order the sections were added.
class StateDump {
public:
    using Fill = std::function<void(nlohmann::ordered_json& state)>;

    // Adds a section after the others, or replaces the section of that name where it stands.
    static void AddSection(const std::string& name, Fill fill);
    static void RemoveSection(const std::string& name);
    // A key two sections both write is logged and keeps the first section's value.
    static nlohmann::ordered_json Json() { return Json({}); }
    // Without the sections named in `skip`, for a reader that looks often and needs only a part.
    static nlohmann::ordered_json Json(const std::vector<std::string>& skip);
    static std::string Text() { return Json().dump(); }
};

// The sections of the game: state, currencies, level, tutorial, bus, city, battle, sounds and ui.
void AddGameSections();

} // namespace app
