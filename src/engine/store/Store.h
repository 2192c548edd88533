#pragma once

#include "engine/store/StoreValue.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The persistent key-value store (int, float, string values under string keys) on SQLite.
// A write is visible to the next read at once; Flush makes every write so far durable. The platform
// loop flushes at the end of each frame that wrote, on quit and on focus loss, so a killed process
// loses at most its last frame. Without a writable file the store lives in memory only. A file removed
// during play (with its folder, or replaced) is made again at the next flush with every value, even a
// flush with nothing new to write (the one on quitting). The journal is kept to a few pages, so saving
// goes on with little room left on the disk.
class Store {
public:
    static Store& Instance();

    Store();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens (creating) the store file; an open file is closed (flushed) first, and the values held
    // before are replaced by the file's. Only a file that is not a store (not SQLite, another program's
    // database, corrupt) is renamed aside ("<file>.broken-<timestamp>") for a fresh store. Whatever
    // else goes wrong leaves the file where it is, is said once in the log and shows in CanSave and
    // SaveProblem:
    // - the path is a symbolic link: never written through, the store starts from defaults;
    // - the file cannot be made (a full disk): every flush tries again, as after a removal;
    // - the file cannot be written (disk full, read-only, no permission): its values are read as far
    //   as they can be; where it could still be opened for writing, every flush retries the writes;
    // - it belongs to a newer version of the game: left untouched, the store starts from defaults;
    // - another process holds it (a lock on "<file>.lock" that ends with that process): its values
    //   are read, nothing is written.
    // A row holding a value this store cannot have written is skipped with an error; its key reads as
    // absent. Returns IsOpen().
    bool Open(const std::string& path);
    // Flushes and closes the file; the store then starts over empty, in memory.
    void Close();
    // A file is open for writing (its writes may still be failing).
    bool IsOpen() const;
    // Writes reach the file: it is open and the latest flush (or the opening) did not fail.
    bool CanSave() const;
    // The file given to Open, empty while the store was never opened on one.
    const std::string& Path() const;
    // Why progress is not saved, one sentence for the player; empty while CanSave.
    std::string SaveProblem() const;
    // Called with SaveProblem() when a flush finds that saving stopped working (a full disk, a file that
    // cannot be written, a folder removed and not made again), once until a flush succeeds again.
    void SetTroubleHandler(std::function<void(const std::string& problem)> handler);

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
    // What each backend keeps: the value under a key (null when absent), the value to write under a key
    // (listed as a pending write), and how saving stands.
    const StoreValue* Find(std::string_view key) const;
    StoreValue& Slot(std::string_view key);
    SaveState State() const;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
