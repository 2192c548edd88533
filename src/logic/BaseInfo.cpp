/*
 * Holds the level logic shared by upgrades, plus helpers that keep doubles and per-id keys in the
 * store. A derived class sets CUR_LEVEL_KEY first and then calls Init, since the key decides which
 * level is loaded. TryUpgrade runs through the virtual methods, so a derived cost or success step
 * takes part.
 */
#include "logic/BaseInfo.h"

#include "core/LocalSave.h"
#include "core/NumberFormat.h"
#include "engine/log/Log.h"
#include "logic/CurrencyMgr.h"

#include <limits>

void BaseInfo::UpgradeSuccess() {
    SetCurLevel(CurLevel() + 1);
}

float BaseInfo::GetStrength(int lv) const {
    if (lv == -1) lv = CurLevel();
    // With a profit of 0.25, level 5 gives 0.25 * 4 + 1 = 2.
    return upgradeProfit * static_cast<float>(lv - 1) + 1.0f;
}

bool BaseInfo::CanUpgrade() const {
    return GetUpgradeCost() <= CurrencyMgr::Instance().Diamond();
}

bool BaseInfo::TryUpgrade() {
    if (!CanUpgrade()) return false;
    // Pay before raising the level: an overriding cost may depend on the level, and would then
    // charge for the next one.
    CurrencyMgr::Instance().MinusDiamond(GetUpgradeCost());
    UpgradeSuccess();
    return true;
}

void BaseInfo::SetCurLevel(int value) {
    m_curLevel = value;
    LocalSave::SetInt(CUR_LEVEL_KEY, value);
}

void BaseInfo::Init(int defaultLv) {
    m_curLevel = LocalSave::GetIntInRange(CUR_LEVEL_KEY, defaultLv, 0, kMaxLevel);
}

double BaseInfo::GetStoredDouble(const std::string& key, double defaultValue) {
    // A key never written is normal and gives the default without an error.
    if (!LocalSave::HasKey(key)) return defaultValue;
    const std::string text = LocalSave::GetString(key, "");
    double value = 0.0;
    std::string error;
    if (!NumberFormat::TryParseDouble(text, value, error, NumberFormat::NonFiniteText::Read)) {
        engine::Log::Error("the text \"" + text + "\" under " + key + " is not a number (" + error +
                           "), read as " + NumberFormat::DoubleText(defaultValue));
        return defaultValue;
    }
    return LocalSave::InRangeOr(key, value, 0.0, std::numeric_limits<double>::max(), defaultValue);
}

void BaseInfo::SetStoredDouble(const std::string& key, double value) {
    LocalSave::SetString(key, NumberFormat::DoubleText(value));
}

std::string BaseInfo::FormatKey(const std::string& key, int id) {
    std::string text = key;
    const std::string digits = std::to_string(id);
    // The search resumes behind the inserted digits; "BUILD_CUR_COST_{0}" with id 12 becomes
    // "BUILD_CUR_COST_12".
    for (std::size_t at = text.find("{0}"); at != std::string::npos;
         at = text.find("{0}", at + digits.size()))
        text.replace(at, 3, digits);
    return text;
}
