#include "app/Autoplay.h"

#include "app/AutoplayBrain.h"
#include "app/StateDump.h"
#include "app/UiTargets.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <cmath>
#include <ostream>

namespace app {
namespace {

glm::vec2 ToEngine(glm::vec2 topLeft) {
    return {topLeft.x, static_cast<float>(engine::Screen::Height()) - topLeft.y};
}

} // namespace

Autoplay::Autoplay(int waves, std::ostream& out)
    : m_waves(waves), m_out(out), m_wallStart(std::chrono::steady_clock::now()) {}

nlohmann::ordered_json Autoplay::WaveLine(int wave, const std::string& result, const AutoplaySight& sight,
                                          double gameSeconds, long long wallMs) {
    nlohmann::ordered_json lanes = nlohmann::ordered_json::array();
    for (const AutoplaySight::Lane& lane : sight.lanes) {
        nlohmann::ordered_json levels = nlohmann::ordered_json::array();
        for (const AutoplaySight::Soldier& soldier : lane.soldiers) levels.push_back(soldier.level);
        lanes.push_back(std::move(levels));
    }
    return {{"wave", wave},
            {"result", result},
            {"gold", sight.gold},
            {"diamond", sight.diamond},
            {"busHp", sight.busHp},
            {"busMaxHp", sight.busMaxHp},
            {"kills", sight.kills},
            {"lanes", std::move(lanes)},
            {"soldierCost", sight.soldierCost},
            // Fixed steps make the game time exact to the frame; the millisecond keeps the line short.
            {"gameSeconds", std::round(gameSeconds * 1000.0) / 1000.0},
            {"wallMs", wallMs}};
}

void Autoplay::Report(int wave, const std::string& result, const AutoplaySight& sight) {
    const auto wall =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_wallStart);
    m_out << WaveLine(wave, result, sight, engine::Time::Now() - m_runStart, wall.count()).dump()
          << std::endl;
}

void Autoplay::Look() {
    nlohmann::ordered_json state = StateDump::Json({"ui", "city"});
    if (state["openWindows"] != m_windows || ++m_looksSinceUi >= kUiLooks) {
        m_windows = state["openWindows"];
        m_ui = UiTargets();
        m_looksSinceUi = 0;
    }
    state["ui"] = m_ui;
    const AutoplaySight sight = AutoplaySight::Read(state, engine::Screen::Width(), engine::Screen::Height());
    const double now = engine::Time::Now();
    if (m_runStart < 0.0 && sight.gameState == "Battle" && sight.battleState == "Game") {
        m_runStart = m_lastProgress = now;
        m_wave = sight.wave;
    }
    if (m_runStart >= 0.0) {
        if (sight.wave > m_wave) {
            Report(m_wave, "cleared", sight);
            m_wave = sight.wave;
            m_lastProgress = now;
            if (m_waves > 0 && ++m_cleared >= m_waves) {
                m_finished = true;
                return;
            }
        }
        if (sight.battleState == "WaitRevive") {
            Report(m_wave, "busDestroyed", sight);
            m_finished = true;
            return;
        }
    }
    if (now - m_lastProgress > kStuckSeconds) {
        engine::Log::Error(m_runStart < 0.0
                               ? "autoplay: the run did not begin in " +
                                     std::to_string(static_cast<int>(kStuckSeconds)) + " s of game time"
                               : "autoplay: wave " + std::to_string(m_wave) +
                                     " was neither cleared nor lost in " +
                                     std::to_string(static_cast<int>(kStuckSeconds)) + " s of game time");
        m_failed = m_finished = true;
        return;
    }
    if (const std::optional<glm::vec2> tap = AutoplayBrain::NextTap(sight)) {
        m_release = ToEngine(*tap);
        engine::Input::PointerDown(0, m_release);
        m_releasePending = true;
    }
}

void Autoplay::BeforeFrame() {
    if (m_finished) return;
    if (m_releasePending) {
        engine::Input::PointerUp(0, m_release);
        m_releasePending = false;
    }
    if (m_frame++ % kLookFrames == 0) Look();
}

} // namespace app
