#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Scripted input for QA runs and bug reports (--script FILE), one command per line:
//   wait S          let S seconds of game time pass
//   frames N        let N frames pass
//   tap X Y         press and release at screen pixel (X, Y), origin top-left (as in a screenshot)
//   down X Y / move X Y / up X Y    the finger's own steps, one frame each
//   click PATH      tap the centre of the node at PATH
//   ("Main/UIRoot/NormalPanel/Win_MainWindow/Root/btnStart"):
//                   a UI element through its canvas, any other node through the main camera
//   advert REASON   ask for a rewarded advert as the button of that reason does ("Relive"); the reward
//                   itself belongs to that button, so only its count shows (adRewards in the dump)
//   dump            print the game state as JSON on stdout
// Blank lines and text after '#' are ignored.
class Script {
public:
    // The parsed script, or nothing with `error` saying which line is wrong.
    static std::optional<Script> Load(const std::string& path, std::string& error);
    static std::optional<Script> Parse(const std::string& name, const std::string& text, std::string& error);

    // Feeds this frame's input; call before every frame.
    void BeforeFrame();
    bool Finished() const;
    // 0, or 1 once a command could not be carried out (its error is in the log).
    int ExitCode() const { return m_failed ? 1 : 0; }

private:
    enum class Op { Wait, Frames, Tap, Down, Move, Up, Click, Advert, Dump };
    struct Command {
        Op op;
        int line;
        float x = 0, y = 0; // Wait: seconds in x; Frames: count in x
        std::string path;
    };

    void Fail(const Command& c, const std::string& why);
    // Starts the command at the cursor; returns true when it used up this frame.
    bool Begin(const Command& c);

    std::string m_name;
    std::vector<Command> m_commands;
    std::size_t m_next = 0;
    int m_framesLeft = 0;
    double m_waitUntil = -1.0;
    bool m_releasePending = false;
    float m_releaseX = 0, m_releaseY = 0;
    bool m_failed = false;
};

} // namespace app
