// The typed reads and writes of the store and what it tells the player, the same on both backends: each
// backend keeps its values (Find, Slot) and says how it stands (State).
#include "engine/store/Store.h"

#include <cstring>

namespace engine {
namespace {

template <typename T, typename V>
bool Same(const T& held, const V& value) {
    return held == value;
}

// Bitwise, so that -0 replaces 0 and a NaN is not written again every frame (memcmp: the browser
// toolchain's library lacks std::bit_cast).
bool Same(float held, float value) {
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits are what is compared, on purpose.
    return std::memcmp(&held, &value, sizeof held) == 0;
}

template <typename T, typename V>
bool Holds(const StoreValue* stored, const V& value) {
    const T* held = stored ? std::get_if<T>(stored) : nullptr;
    return held && Same(*held, value);
}

template <typename T>
T ValueOr(const StoreValue* stored, const T& defaultValue) {
    const T* held = stored ? std::get_if<T>(stored) : nullptr;
    return held ? *held : defaultValue;
}

} // namespace

std::string SaveProblemText(SaveState state) {
    switch (state) {
    case SaveState::Saving:
        return "";
    case SaveState::Memory:
        return "Progress is kept in memory only: it will not be saved.";
    case SaveState::NoFile:
        return "No save file could be made: progress will not be saved.";
    case SaveState::NoFileYet:
        return "No save file could be made yet: progress cannot be saved until it can.";
    case SaveState::Failing:
        return "Progress cannot be saved: the save file cannot be written.";
    case SaveState::FolderGone:
        return "Progress cannot be saved: the save folder is gone.";
    case SaveState::ReadOnly:
        return "The save is read-only: progress will not be saved.";
    case SaveState::Unreadable:
        return "The save cannot be read: progress will not be saved.";
    case SaveState::Newer:
        return "The save belongs to a newer version of the game: progress will not be saved.";
    case SaveState::InUse:
        return "The save is in use by another copy of the game: progress will not be saved.";
    case SaveState::OpenElsewhere:
        return "The save is open in another tab: progress will not be saved here.";
    case SaveState::Link:
        return "The save file is a link to another file: progress will not be saved.";
    }
    return "";
}

std::string Store::SaveProblem() const {
    return SaveProblemText(State());
}

bool Store::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

int Store::GetInt(std::string_view key, int defaultValue) const {
    return ValueOr(Find(key), defaultValue);
}

float Store::GetFloat(std::string_view key, float defaultValue) const {
    return ValueOr(Find(key), defaultValue);
}

std::string Store::GetString(std::string_view key, const std::string& defaultValue) const {
    return ValueOr(Find(key), defaultValue);
}

void Store::SetInt(std::string_view key, int value) {
    if (!Holds<int>(Find(key), value)) Slot(key) = value;
}

void Store::SetFloat(std::string_view key, float value) {
    if (!Holds<float>(Find(key), value)) Slot(key) = value;
}

void Store::SetString(std::string_view key, std::string_view value) {
    if (Holds<std::string>(Find(key), value)) return;
    StoreValue& slot = Slot(key);
    // Reuses the string's buffer when the key already held text.
    if (std::string* text = std::get_if<std::string>(&slot))
        text->assign(value);
    else
        slot.emplace<std::string>(value);
}

} // namespace engine
