#pragma once

#include "logic/AdType.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Scripted input for QA runs and bug reports (--script FILE), one command per line:
//   wait S          let S seconds of game time pass (0 to 86400)
//   frames N        let N frames pass (a whole number, 0 to 5184000)
//   tap X Y         press and release at screen pixel (X, Y), origin top-left (as in a screenshot)
//   down X Y        the finger's own steps, one frame each
//   move X Y
//   up X Y
//   click PATH      tap the centre of the node at PATH
//   ("Main/UIRoot/NormalPanel/Win_MainWindow/Root/btnStart"):
//                   a UI element through its canvas, any other node through the main camera
//   press PATH      put the finger down on the centre of the node at PATH
//   release PATH    lift it there
//   hold PATH S     press, let S seconds pass, release
//   clock +S        move the wall clock S seconds ahead (dates, timed rewards)
//   advert REASON   ask for a rewarded advert as the button of that reason does ("Relive"); the reward
//                   itself belongs to that button, so only its count shows (adRewards in the dump)
//   dump            print the game state as JSON on stdout
//   --- restart     end this run: what follows plays in a fresh start of the program, with the same flags
//                   on the same data folder (a first launch, then the launches after it)
// Coordinates go from 0 to 16384. A path with spaces is written in double quotes. Blank lines and text
// after '#' (outside quotes) are ignored; a UTF-8 byte-order mark is skipped.
class Script {
public:
    static constexpr double kMaxWaitSeconds = 86400.0;
    static constexpr int kMaxFrames = 5'184'000; // a day at 60 frames a second
    static constexpr double kMaxCoordinate = 16384.0;
    static constexpr double kMaxClockSeconds = 315'360'000.0; // ten years

    // The parsed script, or nothing with `error` saying which line is wrong.
    static std::optional<Script> Load(const std::string& path, std::string& error);
    static std::optional<Script> Parse(const std::string& name, const std::string& text, std::string& error);

    // The runs the "--- restart" lines divide the script into, in order; one without them is one run.
    std::vector<Script> Runs() const;

    // Feeds this frame's input; call before every frame.
    void BeforeFrame();
    bool Finished() const;
    // 0 once every command ran; 1 when one could not be carried out or the run ended before the last
    // one (the reason is in the log).
    int ExitCode() const;
    // Logs that the run ended before the script did, naming the line it had reached.
    void ReportUnfinished() const;

private:
    enum class Op { Wait, Frames, Tap, Down, Move, Up, Click, Press, Release, Clock, Advert, Dump };
    struct Command {
        Op op;
        int line;
        float x = 0, y = 0;                 // screen pixels, top-left origin
        double seconds = 0;                 // Wait, Clock
        int frames = 0;                     // Frames
        std::string path;                   // Click, Press, Release
        AdType adType = AdType::AddSoldier; // Advert
    };

    void Fail(const Command& c, const std::string& why);
    // The screen point (engine pixels) of the node the command names, or nothing after failing the run.
    std::optional<glm::vec2> NodePoint(const Command& c);
    // Starts the command at the cursor; returns true when it used up this frame.
    bool Begin(const Command& c);
    bool Waiting() const;

    std::string m_name;
    std::vector<Command> m_commands;
    // The commands that begin a run after a restart.
    std::vector<std::size_t> m_restarts;
    std::size_t m_next = 0;
    int m_framesLeft = 0;
    double m_waitUntil = -1.0;
    bool m_releasePending = false;
    glm::vec2 m_release{0.0f}; // engine pixels
    bool m_failed = false;
};

} // namespace app
