#pragma once

#include "app/UiTargets.h"

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace app {

// What a player sees of the game, read from the state dump or from the game itself (the same facts):
// the screens and the run's numbers, the buttons that can be tapped and where the lanes are on the
// screen. Screen points are pixels from the top-left, as in a screenshot.
struct AutoplaySight {
    struct Soldier {
        int level = 0;
        std::string gun; // empty when the dump does not say

        bool operator==(const Soldier&) const = default;
    };
    struct Lane {
        int index = 0;
        bool unlocked = false;
        int capacity = 0; // stand points
        bool merging = false;
        bool selected = false;
        int arriving = 0; // soldiers still on their way to it (inMove)
        std::vector<Soldier> soldiers;
        glm::vec2 screen{0.0f};

        bool Full() const { return static_cast<int>(soldiers.size()) + arriving >= capacity; }
        bool operator==(const Lane&) const = default;
    };
    struct Prop {
        std::string name; // SlowDown, Invincible, Missile
        bool on = false;
        double cost = 0.0;

        bool operator==(const Prop&) const = default;
    };

    struct Build {
        bool unlocked = false;
        bool collectReady = false;
        std::optional<glm::vec2> collect; // the centre of its panel's collect button while a tap reaches it
        int level = 0;
        double poured = 0.0; // diamonds poured in so far

        bool operator==(const Build&) const = default;
    };

    std::string gameState;
    std::string battleState;
    std::string tutorial;
    double gold = 0.0;
    double diamond = 0.0;
    int wave = 0;
    int bestWave = 0;
    std::vector<std::string> openWindows;
    nlohmann::ordered_json upgrades;                 // levels of starting gold, the bus and each gun
    std::vector<std::optional<double>> upgradeCosts; // card order; nothing on a locked gun
    std::vector<Build> builds;
    bool inBattle = false;
    int inMoveSoldier = 0;
    double soldierCost = 0.0;
    bool busAlive = false;
    double busHp = 0.0;
    double busMaxHp = 0.0;
    long long kills = 0;
    std::vector<Lane> lanes;
    std::vector<Prop> props;
    int width = 0, height = 0; // the screen

    // The centre of the reachable button whose path ends with `suffix`, or nothing.
    std::optional<glm::vec2> Button(const std::string& suffix) const;
    bool ScreenFree(glm::vec2 point) const; // no button there
    bool WindowOpen(const std::string& name) const;

    // Reads the dump; keys it does not hold keep their defaults.
    static AutoplaySight Read(const nlohmann::ordered_json& state, int width, int height);
    // Reads the game as the dump without its "ui" section shows it (and without "city" unless `city`),
    // with `ui` as the buttons: what Read gives for that dump, without building it.
    static AutoplaySight FromGame(bool city, const std::vector<UiTarget>& ui, int width, int height);

    bool operator==(const AutoplaySight&) const = default;

private:
    struct Target {
        std::string path;
        glm::vec2 low{0.0f}, high{0.0f};
        bool reachable = false;

        bool operator==(const Target&) const = default;
    };
    std::vector<Target> m_targets;

    // A panel the map's header (or anything else) covers cannot be tapped, however ready it is:
    // `paths` holds each building's collect button.
    void DropCoveredCollects(const std::vector<std::string>& paths);
};

} // namespace app
