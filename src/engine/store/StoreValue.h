#pragma once

#include <string>
#include <variant>

namespace engine {

// What the store holds under a key, on every backend.
using StoreValue = std::variant<int, float, std::string>;

// Why a store does not save, as both backends tell the player (SaveProblemText).
enum class SaveState {
    Saving,
    // Never opened on a file.
    Memory,
    NoFile,
    // No file could be made at the opening; every flush tries again.
    NoFileYet,
    // Open, but its writes fail (a full disk, a file that cannot be written).
    Failing,
    // Its folder was removed and cannot be made again yet.
    FolderGone,
    ReadOnly,
    Unreadable,
    Newer,
    // Another copy of the game holds it.
    InUse,
    // Another tab of the page holds it.
    OpenElsewhere,
    // The path is a symbolic link.
    Link,
};

// One sentence for the player; empty while saving works.
std::string SaveProblemText(SaveState state);

} // namespace engine
