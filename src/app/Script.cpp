#include "app/Script.h"

#include "app/StateDump.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

namespace app {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool Number(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The node at a slash path whose first segment names a root of the scene.
engine::Node* FindByPath(const std::string& path) {
    const std::size_t slash = path.find('/');
    engine::Node* root = engine::Scene::Current().FindRoot(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->Find(std::string_view(path).substr(slash + 1));
}

// Script coordinates are top-left based, like screenshots; the engine's are bottom-left.
glm::vec2 ToEngine(float x, float y) {
    return {x, static_cast<float>(engine::Screen::Height()) - y};
}

} // namespace

std::optional<Script> Script::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(path, text.str(), error);
}

std::optional<Script> Script::Parse(const std::string& name, const std::string& text, std::string& error) {
    Script script;
    script.m_name = name;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        const std::string where = name + ":" + std::to_string(number) + ": ";
        Command c{Op::Dump, number, 0.0f, 0.0f, {}};
        const std::string& verb = w[0];
        auto args = [&](std::size_t count) {
            if (w.size() != count + 1) {
                error = where + "'" + verb + "' takes " + std::to_string(count) + " value(s)";
                return false;
            }
            return true;
        };
        auto numbers = [&](std::size_t count) {
            if (!args(count)) return false;
            if (!Number(w[1], c.x) || (count > 1 && !Number(w[2], c.y))) {
                error = where + "'" + verb + "' needs numbers, got '" + line + "'";
                return false;
            }
            return true;
        };
        if (verb == "wait") {
            c.op = Op::Wait;
            if (!numbers(1)) return std::nullopt;
        } else if (verb == "frames") {
            c.op = Op::Frames;
            if (!numbers(1)) return std::nullopt;
        } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
            c.op = verb == "tap" ? Op::Tap : verb == "down" ? Op::Down : verb == "move" ? Op::Move : Op::Up;
            if (!numbers(2)) return std::nullopt;
        } else if (verb == "click") {
            c.op = Op::Click;
            if (!args(1)) return std::nullopt;
            c.path = w[1];
        } else if (verb == "dump") {
            if (!args(0)) return std::nullopt;
        } else {
            error = where + "unknown command '" + verb + "' (wait, frames, tap, down, move, up, click, dump)";
            return std::nullopt;
        }
        if ((c.op == Op::Wait || c.op == Op::Frames) && c.x < 0) {
            error = where + "'" + verb + "' cannot be negative";
            return std::nullopt;
        }
        // The frame count is kept as an int.
        if (c.op == Op::Frames && c.x > 2e9f) {
            error = where + "'frames' cannot be above 2000000000";
            return std::nullopt;
        }
        script.m_commands.push_back(std::move(c));
    }
    return script;
}

void Script::Fail(const Command& c, const std::string& why) {
    engine::Log::Error("script " + m_name + ":" + std::to_string(c.line) + ": " + why);
    m_failed = true;
    m_next = m_commands.size();
}

bool Script::Begin(const Command& c) {
    switch (c.op) {
    case Op::Wait:
        m_waitUntil = engine::Time::Now() + c.x;
        return false;
    case Op::Frames:
        m_framesLeft = static_cast<int>(c.x);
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
        m_releaseX = c.x;
        m_releaseY = c.y;
        return true;
    case Op::Click: {
        const engine::Node* node = FindByPath(c.path);
        if (!node) {
            Fail(c, "no node at " + c.path);
            return true;
        }
        glm::vec2 screen;
        if (const auto* rect = node->GetComponent<engine::RectTransform>(); rect && rect->GetCanvas()) {
            screen = rect->ScreenCenter();
        } else if (const engine::Camera* camera = engine::Camera::Main()) {
            screen = glm::vec2(camera->WorldToScreenPoint(node->Position()));
        } else {
            Fail(c, "no camera sees " + c.path);
            return true;
        }
        engine::Input::PointerDown(0, screen);
        m_releasePending = true;
        m_releaseX = screen.x;
        m_releaseY = static_cast<float>(engine::Screen::Height()) - screen.y;
        return true;
    }
    case Op::Dump:
        std::cout << DumpState() << std::endl;
        return false;
    }
    return false;
}

void Script::BeforeFrame() {
    if (m_releasePending) {
        engine::Input::PointerUp(0, ToEngine(m_releaseX, m_releaseY));
        m_releasePending = false;
        return;
    }
    if (m_framesLeft > 0) {
        --m_framesLeft;
        return;
    }
    // Half a frame of slack: sixty 1/60 s steps are one second.
    if (m_waitUntil >= 0.0 && engine::Time::Now() + 0.5 / 60.0 < m_waitUntil) return;
    m_waitUntil = -1.0;
    while (m_next < m_commands.size()) {
        const Command& c = m_commands[m_next++];
        if (Begin(c)) return;
        if (m_framesLeft > 0) {
            --m_framesLeft;
            return;
        }
        if (m_waitUntil >= 0.0 && engine::Time::Now() + 0.5 / 60.0 < m_waitUntil) return;
        m_waitUntil = -1.0;
    }
}

bool Script::Finished() const {
    return m_next >= m_commands.size() && !m_releasePending && m_framesLeft == 0 && m_waitUntil < 0.0;
}

} // namespace app
