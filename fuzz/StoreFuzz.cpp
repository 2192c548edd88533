// A store file of any bytes: opened (a broken file is moved aside and a fresh store started), every
// key the game reads read as each kind, one value written and flushed, and the file opened again.
#include "core/SaveKeys.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "support/TempDir.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Asks for each key's presence, int, float and string, whatever kind the file gave it, so a value
// of another kind passes through every getter. The results are dropped, so nothing is compared
// here. Keys that take an index are read for index 1 alone.
void ReadAll(const engine::Store& store) {
    const std::string keys[] = {SaveKeys::Gold,
                                SaveKeys::Diamond,
                                SaveKeys::GoldCurLevel,
                                SaveKeys::SceneIndex,
                                SaveKeys::GunCurLevel,
                                SaveKeys::CarHp,
                                SaveKeys::CarMoveProgress,
                                SaveKeys::CarMoveReward,
                                SaveKeys::SoldierLvList,
                                SaveKeys::LineUnlock,
                                SaveKeys::Wave,
                                SaveKeys::BestWave,
                                SaveKeys::Cost,
                                SaveKeys::GameCount,
                                SaveKeys::LastDateTime,
                                SaveKeys::CurLanguage,
                                SaveKeys::Grade,
                                SaveKeys::BestScore,
                                SaveKeys::SignInDay,
                                SaveKeys::LastSignedTime,
                                SaveKeys::UseItemId,
                                SaveKeys::OpenMusic,
                                SaveKeys::OpenVibrate,
                                SaveKeys::SoldierGunLevel(1),
                                SaveKeys::BuildCurLevel(1),
                                SaveKeys::BuildCurCost(1),
                                SaveKeys::CollectTime(1),
                                SaveKeys::UnLockItem(1),
                                SaveKeys::NewItem(1),
                                SaveKeys::TaskComplete(1)};
    for (const std::string& key : keys) {
        store.HasKey(key);
        store.GetInt(key);
        store.GetFloat(key);
        store.GetString(key);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and kept for the whole process, so later inputs don't repeat the
    // setup.
    static test::TempDir* dir = [] {
        engine::Log::SetConsole(false);
        return new test::TempDir();
    }();
    // Clears what the previous input left, any file moved aside included, so one input can't
    // change how the next one opens.
    for (const auto& entry : std::filesystem::directory_iterator(dir->Path())) std::filesystem::remove(entry);
    dir->WriteFile("save.db", std::string(reinterpret_cast<const char*>(data), size));
    const std::string path = dir->File("save.db");
    {
        // The inner scope ends this store before the second one opens the same path, so the value
        // checked below has to come from the file.
        engine::Store store;
        // A refusal is an accepted outcome and ends the input; the check at the end covers only
        // files that opened the first time.
        if (!store.Open(path)) return 0;
        ReadAll(store);
        store.SetInt(SaveKeys::Wave, 7);
        store.Flush();
    }
    // Whatever the file held, the write made after opening it is there next time.
    engine::Store store;
    // Has to match the 7 written above. A failed second open counts as a lost write too.
    if (!store.Open(path) || store.GetInt(SaveKeys::Wave) != 7) std::abort();
    return 0;
}
