/*
 * Reads a text script into a list of commands and plays it back as pointer input, waits, clock
 * shifts, adverts and state dumps. Load hands the file's text to Parse, and Runs splits the result
 * at its restart marks. BeforeFrame, called once per frame, finishes what the last command left
 * open and then starts commands through Begin until one takes up the frame. The cursor m_next,
 * m_framesLeft, m_waitUntil and m_releasePending carry that progress between frames, and Finished
 * reads them to tell when the run is over.
 */
#include "app/Script.h"

#include "app/Printable.h"
#include "app/StateDump.h"
#include "core/DateTime.h"
#include "core/EnumNames.h"
#include "core/TimeSpan.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Charconv.h"
#include "engine/view/Camera.h"
#include "logic/MyAdManager.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>

namespace app {
namespace {

// The words of a line: blanks separate them, double quotes hold a word with blanks (or '#'), and '#'
// outside quotes starts a comment. False when a quote is not closed.
bool Words(const std::string& line, std::vector<std::string>& words) {
    std::string word;
    // inWord is kept apart from word being non-empty so that "" counts as a word, an empty one.
    // Quotes may open in mid-word: a"b c"d gives the single word ab cd.
    bool inWord = false, quoted = false;
    for (const char ch : line) {
        if (quoted) {
            if (ch == '"')
                quoted = false;
            else
                word += ch;
        } else if (ch == '"') {
            quoted = inWord = true;
        } else if (ch == '#') {
            break;
        } else if (ch == ' ' || ch == '\t' || ch == '\r') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return !quoted;
}

// Accepts the text only if the whole of it is one finite number: 12px stops before the end, and an
// infinity or NaN fails isfinite. On false, out may still have been changed.
bool Number(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = engine::FromChars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The node at a slash path whose first segment names a root of the scene.
engine::Node* FindByPath(const std::string& path) {
    // For A/B/C the root is A, and B/C is searched below it. Without a slash the root itself is
    // the answer.
    const std::size_t slash = path.find('/');
    engine::Node* root = engine::Scene::Current().FindRoot(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->Find(std::string_view(path).substr(slash + 1));
}

// Script coordinates are top-left based, like screenshots; the engine's are bottom-left.
glm::vec2 ToEngine(float x, float y) {
    return {x, static_cast<float>(engine::Screen::Height()) - y};
}

std::string Limit(double value) {
    std::ostringstream text;
    // Fixed notation keeps a large limit readable: 1000000 would otherwise print as 1e+06.
    text << std::fixed << std::setprecision(0) << value;
    return text.str();
}

} // namespace

std::optional<Script> Script::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + Printable(path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(path, text.str(), error);
}

// Stops at the first line it refuses, with error filled, so a caller gets a complete script or
// none. The checks below return true, or set error and return false, which lets a branch chain
// them with && and ||.
std::optional<Script> Script::Parse(const std::string& name, const std::string& text, std::string& error) {
    Script script;
    script.m_name = name;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    std::istringstream lines(text.starts_with(kBom) ? text.substr(kBom.size()) : text);
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        if (line.ends_with('\r')) line.pop_back();
        const std::string where = Printable(name) + ":" + std::to_string(lineNumber) + ": ";
        std::vector<std::string> w;
        if (!Words(line, w)) {
            error = where + "a quote is not closed in '" + Excerpt(line) + "'";
            return std::nullopt;
        }
        if (w.empty()) continue;
        Command c{Op::Dump, lineNumber, 0, 0, 0, 0, {}};
        const std::string& verb = w[0];
        const std::string said = "'" + Excerpt(verb) + "'";
        auto refuse = [&](const std::string& why) {
            error = where + said + " " + why;
            return false;
        };
        // The verb is in w[0], so two values mean three words. This check has to come first in a
        // chain, because number and the uses of w[1] index w without a size test.
        auto args = [&](std::size_t count) {
            return w.size() == count + 1 || refuse("takes " + std::to_string(count) + " value(s)");
        };
        // The value at w[i] as a number from 0 to `max`.
        auto number = [&](std::size_t i, double max, const char* unit, double& out) {
            if (!Number(w[i], out)) return refuse("needs numbers, got '" + Excerpt(line) + "'");
            if (out < 0) return refuse("cannot be negative");
            if (out > max)
                return refuse("takes at most " + Limit(max) + " " + unit + ", got '" + Excerpt(w[i]) + "'");
            return true;
        };
        auto point = [&] {
            double x = 0, y = 0;
            if (!args(2) || !number(1, kMaxCoordinate, "pixels", x) ||
                !number(2, kMaxCoordinate, "pixels", y))
                return false;
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
            return true;
        };
        bool ok = true;
        if (verb == "wait") {
            c.op = Op::Wait;
            ok = args(1) && number(1, kMaxWaitSeconds, "seconds", c.seconds);
        } else if (verb == "frames") {
            c.op = Op::Frames;
            double count = 0;
            ok = args(1) && number(1, kMaxFrames, "frames", count) &&
                 (count == std::floor(count) || refuse("takes a whole number, got '" + Excerpt(w[1]) + "'"));
            if (ok) c.frames = static_cast<int>(count);
        } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
            c.op = verb == "tap" ? Op::Tap : verb == "down" ? Op::Down : verb == "move" ? Op::Move : Op::Up;
            ok = point();
        } else if (verb == "click" || verb == "press" || verb == "release") {
            c.op = verb == "click" ? Op::Click : verb == "press" ? Op::Press : Op::Release;
            ok = args(1);
            if (ok) c.path = w[1];
        } else if (verb == "hold") {
            double seconds = 0;
            if (!args(2) || !number(2, kMaxWaitSeconds, "seconds", seconds)) return std::nullopt;
            // One hold becomes three commands with the same line number: Press, Wait and, pushed
            // at the end of the loop body, Release. The Release looks the path up again, so the
            // pointer is lifted where the node is by then.
            script.m_commands.push_back({Op::Press, lineNumber, 0, 0, 0, 0, w[1]});
            script.m_commands.push_back({Op::Wait, lineNumber, 0, 0, seconds, 0, {}});
            c.op = Op::Release;
            c.path = w[1];
        } else if (verb == "clock") {
            c.op = Op::Clock;
            // The sign is required, then cut off so that one limit serves both directions: -90 is
            // checked as 90 and stored as -90. A second sign, as in +-5, is refused as negative.
            ok = args(1) && (w[1].starts_with('+') || w[1].starts_with('-') ||
                             refuse("takes +SECONDS or -SECONDS, got '" + Excerpt(w[1]) + "'"));
            if (ok) {
                const bool back = w[1].starts_with('-');
                w[1].erase(0, 1);
                ok = number(1, kMaxClockSeconds, "seconds", c.seconds);
                if (back) c.seconds = -c.seconds;
            }
        } else if (verb == "advert") {
            c.op = Op::Advert;
            ok = args(1);
            if (ok) {
                // Exactly an advert reason's name, as the buttons pass it.
                std::optional<AdType> type = ParseEnumName<AdType>(w[1]);
                // The value is turned back into its name and compared, so a different spelling is
                // refused even if ParseEnumName accepts it.
                if (type && (*type == AdType::None || Name(*type) != w[1])) type.reset();
                ok = type || refuse("needs an advert reason (AddSoldier ... DoubleCollect), got '" +
                                    Excerpt(w[1]) + "'");
                if (type) c.adType = *type;
            }
        } else if (verb == "dump") {
            ok = args(0);
        } else if (verb == "---") {
            if (!args(1) || (w[1] != "restart" && !refuse("is only followed by restart")))
                return std::nullopt;
            // The mark is an index into m_commands, not a line number, so a hold before it counts
            // as three.
            script.m_restarts.push_back(script.m_commands.size());
            continue;
        } else {
            error = where + "unknown command " + said +
                    " (wait, frames, tap, down, move, up, click, press, release, hold, clock, advert, dump," +
                    " --- restart)";
            ok = false;
        }
        if (!ok) return std::nullopt;
        script.m_commands.push_back(std::move(c));
    }
    return script;
}

std::vector<Script> Script::Runs() const {
    std::vector<Script> runs;
    std::size_t begin = 0;
    // Copies the commands from begin up to end, then moves begin along. Seven commands with a mark
    // at 4 give runs of four and three; a mark at the very start or end, or two in a row, give an
    // empty run.
    auto cut = [&](std::size_t end) {
        Script& run = runs.emplace_back();
        run.m_name = m_name;
        run.m_commands.assign(m_commands.begin() + static_cast<std::ptrdiff_t>(begin),
                              m_commands.begin() + static_cast<std::ptrdiff_t>(end));
        begin = end;
    };
    for (const std::size_t start : m_restarts) cut(start);
    cut(m_commands.size());
    return runs;
}

// Moving the cursor to the end skips the remaining commands, so the run can finish early, while
// m_failed keeps the exit code at 1.
void Script::Fail(const Command& c, const std::string& why) {
    engine::Log::Error("script " + Printable(m_name) + ":" + std::to_string(c.line) + ": " + Printable(why));
    m_failed = true;
    m_next = m_commands.size();
}

// The result is passed to the input as it is, without ToEngine. When no point comes back, Fail has
// already been called, so callers need not report it.
std::optional<glm::vec2> Script::NodePoint(const Command& c) {
    const engine::Node* node = FindByPath(c.path);
    if (!node) {
        Fail(c, "no node at " + Excerpt(c.path, 200));
        return std::nullopt;
    }
    if (const auto* rect = node->GetComponent<engine::RectTransform>(); rect && rect->GetCanvas())
        return rect->ScreenCenter();
    if (const engine::Camera* camera = engine::Camera::Main())
        return glm::vec2(camera->WorldToScreenPoint(node->Position()));
    Fail(c, "no camera sees " + Excerpt(c.path, 200));
    return std::nullopt;
}

// True means the command has used up this frame. False lets BeforeFrame go on: to the next command
// after a clock or dump, or into the wait that Wait and Frames have just set up.
bool Script::Begin(const Command& c) {
    switch (c.op) {
    case Op::Wait:
        m_waitUntil = engine::Time::Now() + c.seconds;
        return false;
    case Op::Frames:
        m_framesLeft = c.frames;
        return false;
    case Op::Down:
        engine::Input::PointerDown(0, ToEngine(c.x, c.y));
        return true;
    case Op::Move:
        engine::Input::PointerMove(0, ToEngine(c.x, c.y));
        return true;
    case Op::Up:
        engine::Input::PointerUp(0, ToEngine(c.x, c.y));
        return true;
    case Op::Tap:
        engine::Input::PointerDown(0, ToEngine(c.x, c.y));
        m_releasePending = true;
        m_release = ToEngine(c.x, c.y);
        return true;
    case Op::Click:
    case Op::Press:
    case Op::Release: {
        const std::optional<glm::vec2> point = NodePoint(c);
        if (!point) return true;
        if (c.op == Op::Release) {
            engine::Input::PointerUp(0, *point);
            return true;
        }
        engine::Input::PointerDown(0, *point);
        // A click is released on the next frame at the saved point, even if the node has moved; a
        // press leaves the pointer down for a later command to lift.
        m_releasePending = c.op == Op::Click;
        m_release = *point;
        return true;
    }
    case Op::Clock:
        DateTime::ShiftClock(TimeSpan::FromSeconds(c.seconds));
        return false;
    case Op::Advert:
        MyAdManager::Instance().ShowRewardAD(c.adType, [] {});
        return true;
    case Op::Dump:
        std::cout << StateDump::Text() << std::endl;
        return false;
    }
    return false;
}

bool Script::Waiting() const {
    // Half a frame of slack: sixty 1/60 s steps are one second.
    return m_waitUntil >= 0.0 && engine::Time::Now() + 0.5 / 60.0 < m_waitUntil;
}

// Open work goes first: a pending release, then counted frames, then a timed wait. The release
// takes a frame of its own, so the command after a tap starts two frames after the pointer went
// down.
void Script::BeforeFrame() {
    if (m_releasePending) {
        engine::Input::PointerUp(0, m_release);
        m_releasePending = false;
        return;
    }
    if (m_framesLeft > 0) {
        --m_framesLeft;
        return;
    }
    if (Waiting()) return;
    m_waitUntil = -1.0;
    while (m_next < m_commands.size()) {
        const Command& c = m_commands[m_next++];
        if (Begin(c)) return;
        // The frame that starts the count is its first: frames 3 leaves 2 here, two more calls
        // bring it to 0, and the next command starts on the call after those. With frames 0 the
        // loop goes straight on.
        if (m_framesLeft > 0) {
            --m_framesLeft;
            return;
        }
        if (Waiting()) return;
        m_waitUntil = -1.0;
    }
}

bool Script::Finished() const {
    // A negative m_waitUntil means no wait. BeforeFrame resets it on the first call after the time
    // is up, so a wait on the last line still holds the run open.
    return m_next >= m_commands.size() && !m_releasePending && m_framesLeft == 0 && m_waitUntil < 0.0;
}

int Script::ExitCode() const {
    // Finished is also true after Fail, so m_failed has to be tested as well.
    return m_failed || !Finished() ? 1 : 0;
}

// With the cursor at 3 the line comes from entry 2, and with the cursor at 0 from entry 0, so the
// script must hold at least one command.
void Script::ReportUnfinished() const {
    // The command under way is the one before the cursor.
    const Command& at = m_commands[m_next == 0 ? 0 : m_next - 1];
    engine::Log::Error("script did not finish: " + Printable(m_name) + " stopped at line " +
                       std::to_string(at.line) + " (the run ended first: --frames or the window closed)");
}

} // namespace app
