// The store of the browser build: the values in memory, each flush written whole into one of two slot
// files (SlotFile), which the page keeps in IndexedDB. The browser has no SQLite.
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "engine/store/web/SlotFile.h"
#include "engine/store/web/StoreWritten.h"

#include <ctime>
#include <optional>

namespace engine {
namespace {

// Shared by every store and created on first use, so the hook can be set before a store exists.
std::function<void()>& WrittenHook() {
    static std::function<void()> hook;
    return hook;
}

// Read only while a store is being opened; a later change does not affect one already open.
bool& HeldElsewhere() {
    static bool held = false;
    return held;
}

// UTC, as eight digits, a dash and six digits, so names ending in it sort by age.
std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", std::gmtime(&now));
    return text;
}

} // namespace

void SetStoreWrittenHook(std::function<void()> hook) {
    WrittenHook() = std::move(hook);
}

void SetStoreHeldElsewhere(bool held) {
    HeldElsewhere() = held;
}

// Once Open has returned, `file` is set exactly when the mode is Writing; the other modes keep
// values in memory only.
struct Store::Impl {
    enum class Mode { Memory, Writing, NoFile, Unreadable, OpenElsewhere };
    Mode mode = Mode::Memory;
    std::string path;
    std::optional<SlotFile> file;
    SlotValues values;
    bool dirty = false;
    // Stays true from the first failed write until one succeeds or the store is closed, so a run
    // of failures is logged once.
    bool flushFailing = false;
    std::function<void(const std::string&)> onTrouble;

    const SlotValue* Find(std::string_view key) const {
        const auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }

    void Flush() {
        if (!dirty) return;
        if (!file) {
            // With nowhere to write, the changes count as handled and Dirty does not stay true for
            // good.
            dirty = false;
            return;
        }
        std::string error;
        if (!file->Write(values, error)) {
            if (!flushFailing) Log::Error("cannot write the save: " + error);
            flushFailing = true;
            // `dirty` stays set, so the next flush tries again with the values of that moment.
            return;
        }
        flushFailing = false;
        dirty = false;
        if (WrittenHook()) WrittenHook()();
    }
};

Store& Store::Instance() {
    static Store store;
    return store;
}

Store::Store() : m_impl(std::make_unique<Impl>()) {}

Store::~Store() = default;

// Close comes first because it writes the old file's pending values and clears all state. The
// slots are loaded before the mode is chosen, since a save held elsewhere still supplies its
// values.
bool Store::Open(const std::string& path) {
    Close();
    Impl& s = *m_impl;
    s.path = path;
    SlotFile file(path);
    SlotFile::Read read = file.Load();
    if (HeldElsewhere()) {
        // Its values are shown as they were last kept; the tab that holds the save writes it.
        Log::Warning("save " + path + " is open in another tab; playing from " +
                     (read.result == SlotFile::Read::Result::Loaded ? "its values" : "defaults") +
                     " in memory, nothing will be saved here");
        if (read.result == SlotFile::Read::Result::Loaded) s.values = std::move(read.values);
        // The local SlotFile is dropped here, so no later flush can reach the slots.
        s.mode = Impl::Mode::OpenElsewhere;
        return false;
    }
    switch (read.result) {
    case SlotFile::Read::Result::Loaded:
        if (!read.problem.empty())
            Log::Warning("save " + path + ": kept the newest whole copy (" + read.problem + ")");
        s.values = std::move(read.values);
        break;
    case SlotFile::Read::Result::Fresh:
        break;
    case SlotFile::Read::Result::Broken: {
        std::string error;
        // The broken slots must be out of the way before a fresh start, whose first write would
        // overwrite slot 0.
        if (!file.MoveAside(Stamp(), error)) {
            Log::Error("save " + path + " is broken (" + read.problem + ") and " + error);
            s.mode = Impl::Mode::Unreadable;
            return false;
        }
        Log::Error("save " + path + " is broken (" + read.problem + "): moved aside, starting fresh");
        break;
    }
    case SlotFile::Read::Result::Unreadable:
        Log::Error("cannot read the save: " + read.problem);
        s.mode = Impl::Mode::Unreadable;
        return false;
    }
    // Carries over the sequence and newest slot found by Load, so the first write goes to the
    // other slot.
    s.file.emplace(std::move(file));
    s.mode = Impl::Mode::Writing;
    // A fresh save exists at once, so a save that cannot be written shows before any progress is lost.
    if (read.result != SlotFile::Read::Result::Loaded) {
        // Set by hand because Flush skips a clean store, and a fresh one has no changes yet.
        s.dirty = true;
        s.Flush();
        if (s.flushFailing) {
            // Without the file the state reads as NoFile instead of Failing, and the store goes on
            // in memory.
            s.file.reset();
            s.mode = Impl::Mode::NoFile;
            s.dirty = false;
            return false;
        }
    }
    return true;
}

// The flush has to come before the file and values are dropped. `dirty` is still set after it only
// when that write failed, and those changes are then lost. The trouble handler is kept for the
// next Open.
void Store::Close() {
    Impl& s = *m_impl;
    s.Flush();
    if (s.file && s.dirty) Log::Error("save closed with unsaved writes");
    s.file.reset();
    s.mode = Impl::Mode::Memory;
    s.path.clear();
    s.values.clear();
    s.dirty = false;
    s.flushFailing = false;
}

bool Store::IsOpen() const {
    return m_impl->file.has_value();
}

bool Store::CanSave() const {
    return m_impl->file && !m_impl->flushFailing;
}

const std::string& Store::Path() const {
    return m_impl->path;
}

SaveState Store::State() const {
    switch (m_impl->mode) {
    case Impl::Mode::Writing:
        return m_impl->flushFailing ? SaveState::Failing : SaveState::Saving;
    case Impl::Mode::Memory:
        return SaveState::Memory;
    case Impl::Mode::NoFile:
        return SaveState::NoFile;
    case Impl::Mode::Unreadable:
        return SaveState::Unreadable;
    case Impl::Mode::OpenElsewhere:
        return SaveState::OpenElsewhere;
    }
    return SaveState::Memory;
}

const StoreValue* Store::Find(std::string_view key) const {
    return m_impl->Find(key);
}

// Marks the store dirty before the caller assigns, so call it only to change a value. A new key
// starts as the int 0, which SetString then replaces with text. The reference stays valid while
// other keys are added, as map nodes do not move.
StoreValue& Store::Slot(std::string_view key) {
    m_impl->dirty = true;
    const auto it = m_impl->values.find(key);
    return it != m_impl->values.end() ? it->second
                                      : m_impl->values.emplace(std::string(key), 0).first->second;
}

void Store::DeleteKey(std::string_view key) {
    const auto it = m_impl->values.find(key);
    // Deleting an absent key leaves the store clean, which spares a rewrite of the whole slot.
    if (it == m_impl->values.end()) return;
    m_impl->values.erase(it);
    m_impl->dirty = true;
}

void Store::DeleteAll() {
    m_impl->values.clear();
    m_impl->dirty = true;
}

bool Store::Dirty() const {
    return m_impl->dirty;
}

void Store::Flush() {
    Impl& s = *m_impl;
    const bool wasFailing = s.flushFailing;
    s.Flush();
    // Told only on the change from working to failing: two failed flushes in a row give one call.
    // Open and Close flush through Impl directly, so their failures do not reach the handler.
    if (!wasFailing && s.flushFailing && s.onTrouble) s.onTrouble(SaveProblem());
}

void Store::SetTroubleHandler(std::function<void(const std::string& problem)> handler) {
    m_impl->onTrouble = std::move(handler);
}

} // namespace engine
