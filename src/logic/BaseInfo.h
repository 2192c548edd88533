#pragma once

#include <string>

// A permanent upgrade: a stored level turned into a cost in diamonds and a strength.
class BaseInfo {
public:
    virtual ~BaseInfo() = default;

    std::string CUR_LEVEL_KEY;
    // Strength gained per level.
    float upgradeProfit = 0.25f;

    virtual double GetUpgradeCost() const { return 1000.0; }
    // Level + 1, stored.
    virtual void UpgradeSuccess();
    // upgradeProfit * (lv - 1) + 1 in single precision; lv -1 is the current level.
    virtual float GetStrength(int lv = -1) const;
    // The cost can be paid from the current diamonds.
    virtual bool CanUpgrade() const;
    // Pays the cost in diamonds and upgrades; false (nothing paid) when the diamonds do not reach it.
    virtual bool TryUpgrade();

    int CurLevel() const { return m_curLevel; }
    // Stores CUR_LEVEL_KEY.
    void SetCurLevel(int value);
    // Loads the level from CUR_LEVEL_KEY with this default; a level outside 0 to kMaxLevel logs and reads
    // as the default.
    void Init(int defaultLv);

    // The highest level whose upgrade cost (a single-precision 2^(0.08 level)) is finite.
    static constexpr int kMaxLevel = 1599;

protected:
    // Doubles are kept as their shortest round-trip text. Text that is not a number, and a number that
    // is NaN, infinite or negative, logs an error and reads as the default; it stays in the store until
    // the value is next written.
    static double GetStoredDouble(const std::string& key, double defaultValue);
    static void SetStoredDouble(const std::string& key, double value);
    // `key` with every {0} replaced by the id in decimal.
    static std::string FormatKey(const std::string& key, int id);

    int m_curLevel = 0;
};
