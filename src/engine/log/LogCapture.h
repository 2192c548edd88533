/*
 * Collects log lines in a vector through a listener that is added on construction and removed on
 * destruction.
 */
#pragma once

#include "engine/log/Log.h"

#include <string>
#include <vector>

namespace engine {

// Records every log line while it lives; tests assert exact texts with it.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture() {
        m_id = Log::AddListener([this](LogLevel level, std::string_view text) {
            // Copied into a string, as the view need not outlive the call.
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { Log::RemoveListener(m_id); }
    // The listener holds this object's address, and a copy would carry the same id and remove the
    // original's listener when destroyed.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Has(LogLevel level, const std::string& text) const {
        for (const Line& l : lines)
            if (l.level == level && l.text == text) return true;
        return false;
    }
    int Count(LogLevel level) const {
        int n = 0;
        for (const Line& l : lines) n += l.level == level ? 1 : 0;
        return n;
    }

    std::vector<Line> lines;

private:
    int m_id = 0;
};

} // namespace engine
