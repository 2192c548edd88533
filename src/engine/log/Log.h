#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The program's log: information, warning and error lines, to stderr and (once opened) a file.
// Texts are written exactly as given (UTF-8); nothing in them is treated as a format string.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Also writes every line to this file (appending). An empty path stops writing to a file.
    static void OpenFile(const std::string& path);
    // Quiet mode keeps stderr free (tests and headless runs that print JSON on stdout still log to the file).
    static void SetConsole(bool enabled);

    using Listener = std::function<void(LogLevel, std::string_view)>;
    // Observers of every line (tests use them to assert exact log texts). Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    // As in a fresh process: no file, no listeners, the console on.
    static void Reset();
};

const char* Name(LogLevel level);

} // namespace engine
