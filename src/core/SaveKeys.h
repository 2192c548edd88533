#pragma once

#include <string>

// Every key the game stores, with its kind and the default a missing key reads as. "{0}" keys are
// built by the functions from the record's decimal id.
struct SaveKeys {
    static constexpr const char* Gold = "Gold";                   // string, whole-number text; "100"
    static constexpr const char* Diamond = "Diamond";             // string, whole-number text; "0"
    static constexpr const char* DiamondOwed = "DiamondOwed";     // string, double text; "0"
    static constexpr const char* GoldCurLevel = "GOLD_CUR_LEVEL"; // int; 1
    static constexpr const char* SceneIndex = "SCENE_INDEX_KEY";  // int; 0
    static constexpr const char* GunCurLevel = "GUN_CUR_LEVEL";   // int, bus upgrade level; 1
    static constexpr const char* CarHp = "CAR_HP_Key";            // string, double text; "100"
    static constexpr const char* CarMoveProgress = "CAR_MOVE_PROGRESS_Key"; // float; 0
    static constexpr const char* CarMoveReward = "CAR_MOVE_REWARD_Key";     // int; 0
    static constexpr const char* SoldierLvList = "Soldier_LV_List_Key";     // nested int lists; empty
    static constexpr const char* LineUnlock = "Line_Unlock_Key";            // int, bit k: lane k open; 0
    static constexpr const char* Wave = "Wave_Key";                         // int; 1
    static constexpr const char* BestWave = "BestWave_Key";                 // int; 0
    static constexpr const char* Cost = "Cost_Key";                         // int; 0
    static constexpr const char* GameCount = "GameCount";                   // int; 0
    static constexpr const char* LastDateTime = "LAST_DATE_TIME";   // string, general date text; today
    static constexpr const char* CurLanguage = "CurLanguage";       // int, language code; 10
    static constexpr const char* Grade = "Grade";                   // int; 1
    static constexpr const char* BestScore = "BestScore";           // int (TaskType name); 0
    static constexpr const char* SignInDay = "SignInDay";           // int (TaskType name)
    static constexpr const char* LastSignedTime = "LastSignedTime"; // string, date text
    static constexpr const char* UseItemId = "UseItemID";           // int
    static constexpr const char* OpenMusic = "OpenMusic";           // bool; true
    static constexpr const char* OpenVibrate = "OpenVirate";        // bool; true
    static constexpr const char* OpenSound = "OpenSound";           // bool; true

    static constexpr const char* GoldDefault = "100";
    static constexpr const char* DiamondDefault = "0";
    static constexpr const char* CarHpDefault = "100";
    static constexpr int GoldCurLevelDefault = 1;
    static constexpr int GunCurLevelDefault = 1;
    static constexpr int WaveDefault = 1;
    static constexpr int BestWaveDefault = 0;
    static constexpr int GameCountDefault = 0;
    static constexpr int CurLanguageDefault = 10;
    static constexpr int GradeDefault = 1;

    static std::string SoldierGunLevel(int id) {
        return "GUN_CUR_LEVEL_" + std::to_string(id);
    } // int; DefaultLv
    static std::string BuildCurLevel(int id) { return "BUILD_CUR_LEVEL_" + std::to_string(id); } // int; 0
    static std::string BuildCurCost(int id) { return "BUILD_CUR_COST_" + std::to_string(id); } // string; "0"
    static std::string CollectTime(int id) { return "CollectTimeKey_" + std::to_string(id); }  // date-time
    static std::string UnLockItem(int id) { return "UnLockItemId" + std::to_string(id); }      // bool
    static std::string NewItem(int id) { return "NewItemId" + std::to_string(id); }            // bool
    static std::string TaskComplete(int id) { return "TaskComplete" + std::to_string(id); }    // bool
};
