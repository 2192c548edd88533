#include "app/StateDump.h"

#include "core/BattleMgr.h"
#include "core/GameStateMgr.h"
#include "core/LocalSave.h"
#include "core/NumberFormat.h"
#include "core/SaveKeys.h"
#include "core/WindowMgr.h"

#include <nlohmann/json.hpp>

namespace app {
namespace {

// A stored amount as its owner reads it: whole-number text, 0 when it does not parse.
double StoredAmount(const char* key, const char* defaultText) {
    double value = 0.0;
    std::string error;
    NumberFormat::TryParseDouble(LocalSave::GetString(key, defaultText), value, error);
    return value;
}

} // namespace

std::string DumpState() {
    nlohmann::ordered_json j;
    j["gameState"] = Name(GameStateMgr::Instance().curState);
    j["battleState"] = Name(BattleMgr::Instance().state);
    j["openWindows"] = WindowMgr::Instance().OpenList();
    // Read from the save until CurrencyMgr, LevelMgr and TutorialMgr land; then from them.
    j["gold"] = StoredAmount(SaveKeys::Gold, SaveKeys::GoldDefault);
    j["diamond"] = StoredAmount(SaveKeys::Diamond, SaveKeys::DiamondDefault);
    j["wave"] = LocalSave::GetInt(SaveKeys::Wave, SaveKeys::WaveDefault);
    j["bestWave"] = LocalSave::GetInt(SaveKeys::BestWave, SaveKeys::BestWaveDefault);
    const int gameCount = LocalSave::GetInt(SaveKeys::GameCount, SaveKeys::GameCountDefault);
    j["gameCount"] = gameCount;
    // The step TutorialMgr starts in: SelectLine1 on the first launch, None on every later one.
    j["tutorial"] = gameCount == 0 ? "SelectLine1" : "None";
    return j.dump();
}

} // namespace app
