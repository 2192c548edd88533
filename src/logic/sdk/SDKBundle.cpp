/*
 * Appends events as JSON lines to one file held by the singleton. SetOutput opens or swaps that
 * file, and both tracking calls go through Write.
 */
#include "logic/sdk/SDKBundle.h"

#include "core/DateTime.h"
#include "engine/log/Log.h"

void SDKBundle::SetOutput(const std::string& path) {
    SDKBundle& self = Instance();
    if (self.m_out.is_open()) self.m_out.close();
    self.m_out.clear();
    self.m_path = path;
    self.m_failed = false;
    if (path.empty()) return;
    self.m_out.open(path, std::ios::out | std::ios::app);
    if (!self.m_out.is_open()) engine::Log::Error("analytics: cannot open " + path + ", events are dropped");
}

void SDKBundle::TrackCustomEvent(const std::string& eventName, const std::vector<nlohmann::json>& _objs) {
    Instance().Write(eventName, _objs);
}

void SDKBundle::LevelTotalEvent() {
    Instance().Write(LevelTotalName, {});
}

void SDKBundle::Write(const std::string& name, const std::vector<nlohmann::json>& values) {
    if (!m_out.is_open()) return;
    const nlohmann::json line = {
        {"time", DateTime::UtcNow().ToRoundTrip()}, {"name", name}, {"values", values}};
    // Bytes that are not valid UTF-8 are replaced; the default handler would throw from dump.
    m_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    m_out.flush();
    // The stream stays failed after an error, so without m_failed each later event would log
    // again.
    if (!m_out && !m_failed) {
        m_failed = true;
        engine::Log::Error("analytics: cannot write to " + m_path + ", events are lost");
    }
}
