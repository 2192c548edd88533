/*
 * Sends each line to the stderr logger, then to the file logger if one is open, then to the
 * listeners in order of their ids. Info, Warning and Error all go through Write, and the loggers,
 * the console switch and the listeners live in one state object that is built on first use.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <memory>

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    bool consoleOn = true;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
};

// A function-local static, so logging already works while other files' globals are being
// initialised.
LogState& State() {
    static LogState state;
    if (!state.console) {
        auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        state.console = std::make_shared<spdlog::logger>("lanefire", sink);
        state.console->set_pattern("[%l] %v");
    }
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    // Reached only by a value outside the enum.
    return spdlog::level::info;
}

} // namespace

const char* Name(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // The text is an argument, not the format, so braces in it are printed as they stand.
    if (s.consoleOn) s.console->log(ToSpd(level), "{}", text);
    if (s.file) s.file->log(ToSpd(level), "{}", text);
    // Listeners may remove themselves; iterate over ids present at the start.
    for (auto it = s.listeners.begin(); it != s.listeners.end();) {
        auto current = it++;
        current->second(level, text);
    }
}

void Log::OpenFile(const std::string& path) {
    LogState& s = State();
    if (s.file) s.file->flush();
    // Dropped before the new file is tried: if opening throws, the file logger stays null and the
    // Error below reaches just the console and the listeners.
    s.file.reset();
    if (path.empty()) return;
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        s.file = std::make_shared<spdlog::logger>("lanefire-file", sink);
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        // Info is the lowest level Write passes on, so each line is flushed as it is logged.
        s.file->flush_on(spdlog::level::info);
    } catch (const spdlog::spdlog_ex& e) {
        Error(std::string("cannot open log file ") + path + ": " + e.what());
    }
}

void Log::Reset() {
    OpenFile("");
    LogState& s = State();
    s.listeners.clear();
    s.consoleOn = true;
}

void Log::SetConsole(bool enabled) {
    State().consoleOn = enabled;
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    // Ids are not reused, and Reset leaves the counter alone, so an id from before a Reset cannot
    // remove a newer listener.
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    State().listeners.erase(id);
}

} // namespace engine
