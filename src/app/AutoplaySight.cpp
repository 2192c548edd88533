/*
 * Turns a JSON state dump into the snapshot the bot decides from, and answers questions about the
 * buttons in it. Read copies each section through small helpers that fall back to defaults, so a
 * partial dump still gives a usable snapshot. Button and ScreenFree both search the targets Read
 * took from the "ui" section. Buildings are read before those targets, so their collect points are
 * checked against them in a last pass.
 */
#include "app/AutoplaySight.h"

#include <algorithm>

namespace app {
namespace {

using nlohmann::ordered_json;

// T comes from the fallback, so the literal passed picks the conversion: 0 reads an int, 0LL a
// long long, 0.0 a double. An absent key, a null or a value of another kind gives the fallback
// instead of throwing.
template <typename T>
T Value(const ordered_json& j, const char* key, T fallback) {
    if (!j.is_object()) return fallback;
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->get<std::string>() : fallback;
    } else if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->get<bool>() : fallback;
    } else {
        return it->is_number() ? it->get<T>() : fallback;
    }
}

// Returns a reference into `j`, or to a shared null that fails the callers' is_array and is_object
// checks, so an absent section is simply skipped. The reference is good only while `j` lives.
const ordered_json& Member(const ordered_json& j, const char* key) {
    static const ordered_json none;
    if (!j.is_object()) return none;
    const auto it = j.find(key);
    return it == j.end() ? none : *it;
}

// A bare integer is a level with no gun named; the brain then compares soldiers by level.
AutoplaySight::Soldier ReadSoldier(const ordered_json& j) {
    AutoplaySight::Soldier s;
    if (j.is_number_integer()) {
        s.level = j.get<int>();
    } else {
        s.level = Value(j, "level", 0);
        s.gun = Value(j, "gun", std::string());
    }
    return s;
}

} // namespace

std::optional<glm::vec2> AutoplaySight::Button(const std::string& suffix) const {
    for (const Target& t : m_targets) {
        // The length check also keeps the unsigned subtraction below from wrapping round when the
        // path is shorter than the suffix.
        if (!t.reachable || t.path.size() < suffix.size()) continue;
        if (t.path.compare(t.path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return (t.low + t.high) * 0.5f;
    }
    return std::nullopt;
}

// Stricter than Button: targets that cannot be reached block the point too, and a point on an edge
// counts as covered.
bool AutoplaySight::ScreenFree(glm::vec2 point) const {
    for (const Target& t : m_targets)
        if (point.x >= t.low.x && point.x <= t.high.x && point.y >= t.low.y && point.y <= t.high.y)
            return false;
    return true;
}

bool AutoplaySight::WindowOpen(const std::string& name) const {
    return std::find(openWindows.begin(), openWindows.end(), name) != openWindows.end();
}

AutoplaySight AutoplaySight::Read(const ordered_json& state, int width, int height) {
    AutoplaySight s;
    s.width = width;
    s.height = height;
    s.gameState = Value(state, "gameState", std::string());
    s.battleState = Value(state, "battleState", std::string());
    s.tutorial = Value(state, "tutorial", std::string());
    s.gold = Value(state, "gold", 0.0);
    s.diamond = Value(state, "diamond", 0.0);
    s.wave = Value(state, "wave", 0);
    s.bestWave = Value(state, "bestWave", 0);
    if (const ordered_json& open = Member(state, "openWindows"); open.is_array())
        for (const ordered_json& name : open)
            if (name.is_string()) s.openWindows.push_back(name.get<std::string>());
    s.upgrades = Member(state, "upgrades");
    // A cost that is not a number keeps its place as an empty entry, because the index is the card
    // number. With costs 50, null, 30 and 40 diamonds, CheapestUpgrade considers only card 2.
    if (const ordered_json& costs = Member(state, "upgradeCosts"); costs.is_array())
        for (const ordered_json& cost : costs)
            s.upgradeCosts.push_back(cost.is_number() ? std::optional(cost.get<double>()) : std::nullopt);
    std::vector<std::string> collectPaths;
    if (const ordered_json& builds = Member(state, "builds"); builds.is_array()) {
        for (const ordered_json& b : builds) {
            // Pushed for every building, even when empty, so that paths and builds share one
            // index.
            collectPaths.push_back(Value(b, "path", std::string()));
            Build build{Value(b, "unlocked", false), Value(b, "collectReady", false), std::nullopt};
            const ordered_json& screen = Member(b, "screen");
            if (screen.is_object())
                build.collect = glm::vec2(Value(screen, "x", 0.0f), Value(screen, "y", 0.0f));
            build.level = Value(b, "level", 0);
            build.poured = Value(b, "poured", 0.0);
            s.builds.push_back(build);
        }
    }
    s.inBattle = Value(state, "inBattle", false);
    s.inMoveSoldier = Value(state, "inMoveSoldier", 0);
    s.soldierCost = Value(state, "soldierCost", 0.0);
    s.kills = Value(state, "kills", 0LL);
    const ordered_json& bus = Member(state, "bus");
    s.busHp = Value(bus, "hp", 0.0);
    s.busMaxHp = Value(bus, "maxHp", 0.0);
    // A dump without a bus reads as not alive, which stops battle taps; a bus without a state
    // reads as alive.
    s.busAlive = bus.is_object() && Value(bus, "state", std::string()) != "destroyed";
    if (const ordered_json& lanes = Member(state, "lanes"); lanes.is_array()) {
        for (const ordered_json& l : lanes) {
            Lane lane;
            lane.index = Value(l, "index", 0);
            lane.unlocked = Value(l, "unlocked", false);
            lane.capacity = Value(l, "capacity", 0);
            lane.merging = Value(l, "merging", false);
            lane.selected = Value(l, "selected", false);
            // Only the number on the way matters: with capacity 6, four standing and two arriving
            // make the lane full.
            if (const ordered_json& inMove = Member(l, "inMove"); inMove.is_array())
                lane.arriving = static_cast<int>(inMove.size());
            if (const ordered_json& soldiers = Member(l, "soldiers"); soldiers.is_array())
                for (const ordered_json& soldier : soldiers) lane.soldiers.push_back(ReadSoldier(soldier));
            if (const ordered_json& screen = Member(l, "screen");
                screen.is_array() && screen.size() == 2 && screen[0].is_number() && screen[1].is_number())
                lane.screen = {screen[0].get<float>(), screen[1].get<float>()};
            s.lanes.push_back(std::move(lane));
        }
    }
    // The dump's order is kept, and the brain switches on the first prop it can pay for, so order
    // acts as priority.
    if (const ordered_json& props = Member(state, "props"); props.is_object()) {
        for (const auto& [name, p] : props.items())
            s.props.push_back({name, Value(p, "on", false), Value(p, "cost", 0.0)});
    }
    if (const ordered_json& ui = Member(state, "ui"); ui.is_array()) {
        for (const ordered_json& u : ui) {
            const ordered_json& r = Member(u, "screen");
            // The corner and size become two corners: x 100 and width 40 span 100 to 140, and
            // Button taps 120.
            const glm::vec2 low(Value(r, "x", 0.0f), Value(r, "y", 0.0f));
            const glm::vec2 size(Value(r, "width", 0.0f), Value(r, "height", 0.0f));
            s.m_targets.push_back(
                {Value(u, "path", std::string()), low, low + size, Value(u, "reachable", false)});
        }
    }
    // Must follow the "ui" section: with no targets read yet, every collect point would be
    // dropped.
    s.DropCoveredCollects(collectPaths);
    return s;
}

void AutoplaySight::DropCoveredCollects(const std::vector<std::string>& paths) {
    for (std::size_t i = 0; i < builds.size(); ++i)
        if (builds[i].collect) {
            // Matches the whole path, not an ending as Button does. A button missing from the
            // targets counts as covered; collectReady stays as read.
            const auto target = std::find_if(m_targets.begin(), m_targets.end(),
                                             [&](const Target& t) { return t.path == paths[i]; });
            if (target == m_targets.end() || !target->reachable) builds[i].collect.reset();
        }
}

} // namespace app
