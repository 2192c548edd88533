/*
 * Plays the game unattended: it looks at the state at intervals, presses the pointer where a
 * player would, and writes one JSON line per wave and, when a number of runs is set, one per run.
 * BeforeFrame drives it, lifting the last press before Look takes a fresh sight. In battle Look
 * asks AutoplayBrain for the next tap; once a run is lost, RunErrands presses what NextErrand
 * picks until the next run starts. The run's start time, negative between runs, and the errand
 * flags decide which path is taken.
 */
#include "app/Autoplay.h"

#include "app/AutoplayBrain.h"
#include "app/UiTargets.h"
#include "core/BattleMgr.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "ui/WindowMgr.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace app {
namespace {

// Sights measure y down from the top, the input system up from the bottom: on a screen 1280 high,
// y 100 becomes 1180.
glm::vec2 ToEngine(glm::vec2 topLeft) {
    return {topLeft.x, static_cast<float>(engine::Screen::Height()) - topLeft.y};
}

} // namespace

Autoplay::Autoplay(int waves, std::ostream& out)
    : m_waves(waves), m_out(out), m_wallStart(std::chrono::steady_clock::now()) {}

// A run count above zero is what turns on the errands between runs; with zero, the first lost bus
// ends the bot.
Autoplay::Autoplay(int waves, int runs, bool adsReady, std::ostream& out, AutoplayBrain::Strategy strategy)
    : Autoplay(waves, out) {
    m_runs = runs;
    m_adsReady = adsReady;
    m_strategy = strategy;
}

// Both arrays follow the order of the sight's builds, so the same index in "builds" and "poured"
// means the same building.
nlohmann::ordered_json Autoplay::RunLine(int run, int wave, double diamondReward,
                                         const AutoplaySight& sight) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    nlohmann::ordered_json poured = nlohmann::ordered_json::array();
    for (const AutoplaySight::Build& build : sight.builds) {
        levels.push_back(build.level);
        poured.push_back(build.poured);
    }
    return {{"run", run},
            {"wave", wave},
            {"bestWave", sight.bestWave},
            {"diamondReward", diamondReward},
            {"diamond", sight.diamond},
            {"upgrades", sight.upgrades},
            {"builds", std::move(levels)},
            {"poured", std::move(poured)}};
}

// Picks at most one errand per look, in a fixed order: revive or give up, collect, read the
// reward, upgrades, map, report, start. Nothing means wait and look again. Most flags that move it
// forward are set by RunErrands only when the tap is really made, so an errand is offered again
// until then.
std::optional<Autoplay::Errand> Autoplay::NextErrand(const AutoplaySight& sight) {
    auto button = [&](const std::string& suffix, Step step) -> std::optional<Errand> {
        if (const auto at = sight.Button(suffix)) return Errand{step, *at};
        return std::nullopt;
    };
    if (!m_errands.over) {
        // The revive offer ran out before a tap: the game gave up for the player.
        if (sight.battleState == "GameOver" && m_runStart >= 0.0) {
            GaveUp(sight);
            return std::nullopt;
        }
        if (sight.battleState != "WaitRevive") return std::nullopt;
        // One revive per run. A second loss, after the battle was seen running again, falls
        // through to giving up.
        if (m_adsReady && !m_errands.revived) return button(AutoplayBrain::kReviveAdvert, Step::Revive);
        if (m_errands.revived && !m_errands.sawGame) return std::nullopt; // the advert is on
        return button(AutoplayBrain::kGiveUp, Step::GiveUp);
    }
    if (!m_errands.collectTapped) {
        if (m_adsReady)
            if (auto advert = button(AutoplayBrain::kCollectAdvert, Step::Collect)) return advert;
        return button(AutoplayBrain::kCollect, Step::Collect);
    }
    // The reward is read once the diamonds stop rising (their icons fly to the counter first).
    const bool home = sight.gameState == "Main" && sight.battleState == "Wait";
    if (!m_errands.rewardRead) {
        if (!home || m_stillLooks < kStillLooks) return std::nullopt;
        // Has to come before upgrades and pouring, which spend diamonds: 40 at the loss and 65
        // once settled give a reward of 25.
        m_reward = sight.diamond - m_endDiamond;
        m_errands.rewardRead = true;
    }
    if (sight.WindowOpen("UpgradeWindow")) {
        // One card per tap, chosen anew from each sight, until none is offered and the window is
        // closed.
        if (const std::optional<int> card = AutoplayBrain::CheapestUpgrade(sight))
            return button(AutoplayBrain::UpgradeButton(*card), Step::Upgrade);
        return button(AutoplayBrain::kUpgradeClose, Step::CloseUpgrades);
    }
    if (sight.WindowOpen("MapWindow")) {
        m_errands.mapOpened = true;
        // Income whose collect point lies outside the screen is passed over, since a tap there
        // couldn't reach it.
        for (const AutoplaySight::Build& build : sight.builds)
            if (build.unlocked && build.collectReady && build.collect && build.collect->x > 0.0f &&
                build.collect->y > 0.0f && build.collect->x < static_cast<float>(sight.width) &&
                build.collect->y < static_cast<float>(sight.height))
                return Errand{Step::CollectIncome, *build.collect};
        if (!m_errands.poured && sight.diamond >= 1.0)
            if (auto pour = button(AutoplayBrain::kPour, Step::Pour)) return pour;
        return button(AutoplayBrain::kMapClose, Step::CloseMap);
    }
    // After the map was opened, nothing more happens until its close button was tapped, so the
    // report includes what was done there.
    if (!home || (m_errands.mapOpened && !m_errands.mapClosed)) return std::nullopt;
    const bool incomeReady = std::any_of(sight.builds.begin(), sight.builds.end(),
                                         [](const auto& b) { return b.unlocked && b.collectReady; });
    if (!m_errands.mapOpened && (sight.diamond >= 1.0 || incomeReady))
        return button(AutoplayBrain::kMapButton, Step::OpenMap);
    // The start button may need several looks before it is tapped; the flag keeps the run's line
    // from being written again meanwhile.
    if (!m_errands.reported) {
        m_errands.reported = true;
        nlohmann::ordered_json line = RunLine(++m_run, m_endWave, m_reward, sight);
        line["playSeconds"] = std::round(engine::Time::Now() * 1000.0) / 1000.0;
        m_out << line.dump() << std::endl;
        if (m_run >= m_runs) {
            m_finished = true;
            return std::nullopt;
        }
    }
    return button(AutoplayBrain::kStartButton, Step::Start);
}

// Report needs the run's start time for its game seconds, so the start is cleared last. The
// diamonds kept here are the base for the reward.
void Autoplay::GaveUp(const AutoplaySight& sight) {
    Report(m_wave, "busDestroyed", sight);
    m_errands.over = true;
    m_endWave = m_wave;
    m_endDiamond = sight.diamond;
    m_runStart = -1.0;
}

void Autoplay::RunErrands(const AutoplaySight& sight) {
    if (m_holding) {
        // Pours while the diamonds go down; the first look waits for the hold to take.
        if (++m_holdLooks > 2 && sight.diamond == m_lastDiamond) {
            engine::Input::PointerUp(0, m_release);
            m_holding = false;
            m_errands.poured = true;
        }
        m_lastDiamond = sight.diamond;
        return;
    }
    const bool home = sight.gameState == "Main" && sight.battleState == "Wait";
    // Counts looks in a row at home with unchanged diamonds; a change or leaving home starts it
    // over at 0.
    m_stillLooks = home && sight.diamond == m_lastDiamond ? m_stillLooks + 1 : 0;
    m_lastDiamond = sight.diamond;
    const std::optional<Errand> errand = NextErrand(sight);
    // A button is tapped once it has stood still for a look: windows slide in.
    if (!errand || errand->at != m_lastErrandTap) {
        m_lastErrandTap = errand ? errand->at : glm::vec2(-1.0f);
        return;
    }
    m_lastErrandTap = glm::vec2(-1.0f);
    m_lastProgress = engine::Time::Now();
    m_release = ToEngine(errand->at);
    engine::Input::PointerDown(0, m_release);
    // Pouring needs a long press, so BeforeFrame must not lift it; the holding branch above does.
    m_releasePending = errand->step != Step::Pour;
    switch (errand->step) {
    case Step::Revive:
        m_errands.revived = true;
        m_errands.sawGame = false;
        break;
    case Step::GiveUp:
        GaveUp(sight);
        break;
    case Step::Collect:
        m_errands.collectTapped = true;
        break;
    case Step::Pour:
        m_holding = true;
        m_holdLooks = 0;
        break;
    case Step::CloseMap:
        m_errands.mapClosed = true;
        break;
    default:
        break;
    }
}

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

// Takes the wave that ended as an argument because the sight may already show the next one. The
// counters restart afterwards, so each line covers only its own stretch, and the gold peak
// restarts from the gold in hand.
void Autoplay::Report(int wave, const std::string& result, const AutoplaySight& sight) {
    const auto wall =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_wallStart);
    nlohmann::ordered_json line =
        WaveLine(wave, result, sight, engine::Time::Now() - m_runStart, wall.count());
    // The pace of play: when the wave's zombies came, what the bot did since the last line, and the game
    // time since the program began (menus between runs included).
    line["waveStart"] = nullptr;
    // A negative start means no battle was seen in this wave, and the field stays null.
    if (m_waveStart >= 0.0) line["waveStart"] = std::round(m_waveStart * 1000.0) / 1000.0;
    line["buys"] = m_buys;
    line["moves"] = m_moves;
    line["props"] = m_props;
    line["goldPeak"] = m_goldPeak;
    line["playSeconds"] = std::round(engine::Time::Now() * 1000.0) / 1000.0;
    m_out << line.dump() << std::endl;
    m_waveStart = -1.0;
    m_buys = m_moves = m_props = 0;
    m_goldPeak = sight.gold;
}

// Works out what a tap was for by comparing it with the button positions in the same sight it was
// chosen from. Buys and props count at once; a move is only noted, and Look confirms it.
void Autoplay::Count(const AutoplaySight& sight, glm::vec2 tap) {
    if (sight.Button(AutoplayBrain::kAddButton) == tap) {
        ++m_buys;
        return;
    }
    for (const AutoplaySight::Prop& prop : sight.props)
        if (sight.Button(std::string(AutoplayBrain::kSkillBar) + prop.name) == tap) {
            ++m_props;
            return;
        }
    const bool selected =
        std::any_of(sight.lanes.begin(), sight.lanes.end(), [](const auto& lane) { return lane.selected; });
    if (!selected) return;
    for (const AutoplaySight::Lane& lane : sight.lanes)
        if (!lane.selected && lane.screen == tap) {
            m_moveTo = lane.index;
            // Arriving soldiers are included: 3 in the lane and 1 on the way give 4, so the next
            // look must find at least 5.
            m_moveToCount = static_cast<int>(lane.soldiers.size()) + lane.arriving;
        }
}

void Autoplay::Look() {
    // Between runs the bot looks at the city and at every button each time: the windows move.
    const bool errands = m_runs > 0 && (m_errands.over || m_runStart < 0.0 || m_holding);
    const BattleState battle = BattleMgr::Instance().state;
    const bool battling = battle == BattleState::Game || battle == BattleState::Wait;
    const std::vector<std::string>& windows = WindowMgr::Instance().OpenList();
    // The button list is kept between looks and rebuilt when the open windows change, outside
    // battle when runs are set, during errands, or after enough looks.
    if ((m_runs > 0 && !battling) || errands || windows != m_windows || ++m_looksSinceUi >= kUiLooks) {
        m_windows = windows;
        m_ui = UiTargetList();
        m_looksSinceUi = 0;
    }
    const AutoplaySight sight =
        AutoplaySight::FromGame(errands, m_ui, engine::Screen::Width(), engine::Screen::Height());
    const double now = engine::Time::Now();
    // Resets everything that belongs to one run, so errand flags and counts from the previous run
    // don't leak into this one.
    if (m_runStart < 0.0 && sight.gameState == "Battle" && sight.battleState == "Game") {
        m_runStart = m_lastProgress = now;
        m_wave = sight.wave;
        m_errands = {};
        m_waveStart = -1.0;
        m_buys = m_moves = m_props = 0;
        m_goldPeak = sight.gold;
    }
    if (m_runStart >= 0.0 && sight.inBattle && m_waveStart < 0.0) m_waveStart = now - m_runStart;
    m_goldPeak = std::max(m_goldPeak, sight.gold);
    // A move counts once its soldiers are seen on their way to the lane (a tap the game refused moves none).
    if (m_moveTo >= 0) {
        for (const AutoplaySight::Lane& lane : sight.lanes)
            if (lane.index == m_moveTo &&
                static_cast<int>(lane.soldiers.size()) + lane.arriving > m_moveToCount)
                ++m_moves;
        m_moveTo = -1;
    }
    if (sight.battleState == "Game") m_errands.sawGame = true;
    if (m_runStart >= 0.0) {
        if (sight.wave > m_wave) {
            Report(m_wave, "cleared", sight);
            m_wave = sight.wave;
            m_lastProgress = now;
            // A limit of zero or less never ends the bot here.
            if (m_waves > 0 && ++m_cleared >= m_waves) {
                m_finished = true;
                return;
            }
        }
        if (sight.battleState == "WaitRevive" && m_runs == 0) {
            Report(m_wave, "busDestroyed", sight);
            m_finished = true;
            return;
        }
    }
    // Measured in game time since the last cleared wave, errand tap or run start, so a bot that
    // gets nowhere ends as failed instead of playing forever.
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
    // The holding check keeps a long press in RunErrands' hands until it is released.
    if (m_runs > 0 && (m_errands.over || m_holding || sight.battleState == "WaitRevive" ||
                       sight.battleState == "GameOver")) {
        RunErrands(sight);
        return;
    }
    if (const std::optional<glm::vec2> tap = AutoplayBrain::NextTap(sight, m_strategy)) {
        Count(sight, *tap);
        m_release = ToEngine(*tap);
        engine::Input::PointerDown(0, m_release);
        m_releasePending = true;
    }
}

void Autoplay::BeforeFrame() {
    if (m_finished) return;
    // A press lasts from one call to the next, and is lifted before Look can make another with the
    // same pointer.
    if (m_releasePending) {
        engine::Input::PointerUp(0, m_release);
        m_releasePending = false;
    }
    if (m_frame++ % kLookFrames == 0) Look();
}

} // namespace app
