#pragma once

#include "core/SaveKeys.h"
#include "core/Singleton.h"
#include "logic/CurrencyType.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>

// Gold and diamonds: held as whole numbers, stored as text, every change announced on the bus.
class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    static constexpr const char* GOLD = SaveKeys::Gold;
    static constexpr const char* DIAMOND_KEY = SaveKeys::Diamond;

    // What the flying-icon controller is given for one AddFlyCash: it spawns `count` icons named
    // `icon` at the world position `start`, flies them to the top bar's image of `type` and runs
    // `arrive` once per icon as it lands.
    struct FlyRequest {
        glm::vec3 start{0.0f};
        CurrencyType type = CurrencyType::Cash;
        int count = 0;
        float size = 1.0f;
        float radius = 1.0f;
        std::string icon;
        std::function<void()> arrive;
        bool lockTarget = false;
        int sortLayer = 5001;
        bool isCollect = true;
    };
    using FlyEffect = std::function<void(const FlyRequest&)>;

    double LastCash = 0.0;
    double LastDiamond = 0.0;

    // Reads "Gold" (default "100") and "Diamond" (default "0"); text that is not a number logs and
    // reads as 0, a NaN, infinite or negative number logs and reads as the default. Diamonds still owed
    // when the game last ended are paid into the balance.
    void Init();
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}

    double Gold() const { return m_gold; }
    // Keeps the value rounded half to even, stores it rounded half away from zero (2.5: 2 in memory,
    // "3" stored) and sends GoldChange [value - old gold, new gold]. A NaN or infinite value is refused
    // with an error (nothing changes); a negative one is set as 0 with an error.
    void SetGold(double value);
    double Diamond() const { return m_diamond; }
    // Keeps and stores the value rounded half to even, then sends DiamondChange. Refuses and clamps
    // as SetGold.
    void SetDiamond(double value);

    void InitCoin(double value) { SetGold(value); }
    void AddCoin(double value) { SetGold(Gold() + value); }
    void MinusCoin(double value) { SetGold(Gold() - value); }
    void AddDiamond(double value) { SetDiamond(Diamond() + value); }
    void MinusDiamond(double value) { SetDiamond(Diamond() - value); }

    // Diamonds earned but not yet in the balance (a settlement not collected, icons in flight): saved
    // at once as "DiamondOwed", so a game that ends before they are paid pays them at the next boot.
    // A negative amount takes back what was owed.
    void OweDiamond(double amount);

    // Pays `price` in `count` instalments of price / count, one per flying icon as it lands; each
    // instalment is rounded by the setter. A count of 0 pays nothing. Diamonds in flight are owed.
    void AddFlyCash(const glm::vec3& start, double price, int count, CurrencyType _type, float size);
    // `count` gold icons from `start` to the gold counter that pay nothing: the burst around a kill's
    // paying coin. Without a flying-icon controller there is nothing to see, so nothing happens.
    void FlyGoldBurst(const glm::vec3& start, int count, float size);
    // How far from the start the burst's icons leave, in the units of the canvas' plane.
    static constexpr float kBurstReach = 0.8f;
    // Gold icons still flying are dropped as they land: a run's coins are that run's, never the
    // starting gold of the next.
    void DropFlyingGold() { ++m_goldRun; }
    // The flying-icon controller; without one, every icon lands at once.
    void SetFlyEffect(FlyEffect effect) { m_flyEffect = std::move(effect); }

    // Half to even, as the amounts are kept in memory.
    static double RoundHalfEven(double value);

private:
    double m_gold = 0.0;
    double m_diamond = 0.0;
    double m_owed = 0.0;
    unsigned m_goldRun = 0;
    FlyEffect m_flyEffect;
};
