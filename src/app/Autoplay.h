#pragma once

#include "app/AutoplaySight.h"

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <iosfwd>
#include <string>

namespace app {

// The autoplay bot (--autoplay): plays the game through taps alone, as a person would, looking at the
// screen through the state dump four times a second (AutoplayBrain decides). It prints one JSON line per
// wave: the wave, how it ended, the currencies, the bus, the kills, the lanes' levels, the soldier price
// and the game and wall time since the run began. It stops after `waves` cleared waves (0: never) or
// when the bus is destroyed.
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

    Autoplay(int waves, std::ostream& out);

    // Feeds this frame's taps; call before every frame.
    void BeforeFrame();
    bool Finished() const { return m_finished; }
    // 0, or 1 when the game stopped making progress (logged).
    int ExitCode() const { return m_failed ? 1 : 0; }

    // The line of a wave that ended with `result` ("cleared" or "busDestroyed").
    static nlohmann::ordered_json WaveLine(int wave, const std::string& result, const AutoplaySight& sight,
                                           double gameSeconds, long long wallMs);

private:
    void Look();
    void Report(int wave, const std::string& result, const AutoplaySight& sight);

    int m_waves;
    nlohmann::ordered_json m_ui; // the buttons as last seen
    nlohmann::ordered_json m_windows;
    int m_looksSinceUi = 0;
    std::ostream& m_out;
    std::chrono::steady_clock::time_point m_wallStart;
    int m_frame = 0;
    bool m_releasePending = false;
    glm::vec2 m_release{0.0f}; // engine pixels
    double m_runStart = -1.0;  // game time the run began; negative before
    double m_lastProgress = 0.0;
    int m_wave = 0; // the wave under way, 0 before the run
    int m_cleared = 0;
    bool m_finished = false;
    bool m_failed = false;
};

} // namespace app
