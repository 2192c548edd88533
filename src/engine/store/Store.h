#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The persistent key-value store (int, float, string values under string keys) on SQLite.
// A write is visible to the next read at once; Flush makes every write so far durable. The platform
// loop flushes at the end of each frame that wrote, on quit and on focus loss, so a killed process
// loses at most its last frame. Without an open file the store lives in memory only.
class Store {
public:
    static Store& Instance();

    Store();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens (creating) the store file. A file that cannot be opened or is not a valid store is renamed
    // aside ("<file>.broken-<timestamp>") with an error in the log, and a fresh store is started.
    // Returns false only when no store file could be created at all (the store then lives in memory).
    // The values held before are replaced by the file's; an open file is closed (flushed) first.
    bool Open(const std::string& path);
    // Flushes and closes the file; the store then starts over empty, in memory.
    void Close();
    bool IsOpen() const;

    bool HasKey(std::string_view key) const;
    // A key holding another kind of value reads as absent.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes not yet flushed exist.
    bool Dirty() const;
    void Flush();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
