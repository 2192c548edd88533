#pragma once

#include "app/AutoplayBrain.h"
#include "app/AutoplaySight.h"

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The autoplay bot (--autoplay): plays the game through taps alone, as a person would, looking at the
// screen four times a second (the state dump's facts, read from the game; AutoplayBrain decides). It
// prints one JSON line per wave: the wave, how it ended, the currencies, the bus, the kills, the lanes'
// levels, the soldier price and the game and wall time since the run began. It stops after `waves` cleared
// waves (0: never) or when the bus is destroyed; with `runs`, it plays that many runs instead: it revives
// once by advert when adverts are ready, then gives up, collects, buys upgrades, funds the city and starts
// again, printing a line at each run's end.
class Autoplay {
public:
    // Frames between two looks at the screen: a quarter of a second at 60 frames a second, about as
    // often as a quick player taps.
    static constexpr int kLookFrames = 15;
    // The buttons stay where they are while the same windows are open: they are looked at again when
    // the windows change, else every few looks (finding them costs as much as a few frames).
    static constexpr int kUiLooks = 8;
    // Game seconds a wave may take before the bot calls the game stuck.
    static constexpr double kStuckSeconds = 1200.0;
    // Looks at home the diamonds must stay put before the settlement's reward counts as landed.
    static constexpr int kStillLooks = 8;

    Autoplay(int waves, std::ostream& out);
    Autoplay(int waves, int runs, bool adsReady, std::ostream& out,
             AutoplayBrain::Strategy strategy = AutoplayBrain::Strategy::Merge);

    // Feeds this frame's taps; call before every frame.
    void BeforeFrame();
    bool Finished() const { return m_finished; }
    // 0, or 1 when the game stopped making progress (logged).
    int ExitCode() const { return m_failed ? 1 : 0; }

    // The line of a wave that ended with `result` ("cleared" or "busDestroyed").
    static nlohmann::ordered_json WaveLine(int wave, const std::string& result, const AutoplaySight& sight,
                                           double gameSeconds, long long wallMs);

    // The line of a run's end, once its diamonds are collected and spent: with the upgrade levels, each
    // building's level and the diamonds poured into it.
    static nlohmann::ordered_json RunLine(int run, int wave, double diamondReward,
                                          const AutoplaySight& sight);

private:
    // What the bot did since the bus last fell.
    struct Errands {
        bool revived = false;
        bool over = false; // gave up: the run is over
        bool collectTapped = false;
        bool rewardRead = false;
        bool mapOpened = false;
        bool poured = false;
        bool mapClosed = false;
        bool reported = false;
        bool sawGame = false; // the battle went on after the revive
    };

    void Look();
    void Report(int wave, const std::string& result, const AutoplaySight& sight);
    // Counts a wave tap by what it does: a purchase, the second tap of a lane move or a prop.
    void Count(const AutoplaySight& sight, glm::vec2 tap);
    // After a run: the tap the settlement, the upgrade window, the map and the home screen ask for.
    enum class Step {
        Revive,
        GiveUp,
        Collect,
        Upgrade,
        CloseUpgrades,
        OpenMap,
        Pour,
        CollectIncome,
        CloseMap,
        Start
    };
    struct Errand {
        Step step;
        glm::vec2 at; // pixels from the top-left
    };
    std::optional<Errand> NextErrand(const AutoplaySight& sight);
    void RunErrands(const AutoplaySight& sight);
    // The run ended by the bus: reported, and the settlement's errands begin.
    void GaveUp(const AutoplaySight& sight);

    int m_waves;
    std::vector<UiTarget> m_ui; // the buttons as last seen
    std::vector<std::string> m_windows;
    int m_looksSinceUi = 0;
    std::ostream& m_out;
    std::chrono::steady_clock::time_point m_wallStart;
    int m_frame = 0;
    bool m_releasePending = false;
    glm::vec2 m_release{0.0f}; // engine pixels
    double m_runStart = -1.0;  // game time the run began; negative before
    double m_lastProgress = 0.0;
    int m_wave = 0; // the wave under way, 0 before the run
    // Since the last wave line: game seconds into the run the zombies came (negative before), and the
    // purchases, lane moves and props paid with gold, and the most gold held.
    double m_waveStart = -1.0;
    double m_goldPeak = 0.0;
    int m_buys = 0, m_moves = 0, m_props = 0;
    int m_moveTo = -1, m_moveToCount = 0; // the lane a move was tapped onto, and what it held
    int m_cleared = 0;
    int m_runs = 0; // 0: one run that ends when the bus falls
    bool m_adsReady = false;
    AutoplayBrain::Strategy m_strategy = AutoplayBrain::Strategy::Merge;
    int m_run = 0; // runs ended
    Errands m_errands;
    int m_endWave = 0;
    double m_endDiamond = 0.0;
    double m_reward = 0.0;
    double m_lastDiamond = -1.0;
    bool m_holding = false;
    int m_holdLooks = 0;
    int m_stillLooks = 0;
    glm::vec2 m_lastErrandTap{-1.0f};
    bool m_finished = false;
    bool m_failed = false;
};

} // namespace app
