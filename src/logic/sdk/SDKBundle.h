#pragma once

#include "core/Singleton.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

// The analytics and attribution reporting of the publisher layer: every event becomes one JSON line
// {"time": ISO-8601 UTC, "name": ..., "values": [...]} appended to a file, flushed as it is written so
// that a crash loses no earlier event. Without an output file events are dropped.
class SDKBundle : public Singleton<SDKBundle> {
public:
    static constexpr const char* LevelTotalName = "level_Total_Count";

    // Appends to `path` from now on (created when missing); an empty path stops writing. A file that
    // cannot be opened is logged and events are dropped.
    static void SetOutput(const std::string& path);
    // A named event with positional values.
    static void TrackCustomEvent(const std::string& eventName, const std::vector<nlohmann::json>& _objs);
    // The attribution event "level_Total_Count", in the same file.
    static void LevelTotalEvent();

private:
    friend class Singleton<SDKBundle>;
    SDKBundle() = default;

    void Write(const std::string& name, const std::vector<nlohmann::json>& values);

    std::string m_path;
    std::ofstream m_out;
    bool m_failed = false; // a write failed: reported once per output
};
