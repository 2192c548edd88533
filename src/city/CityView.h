#pragma once

#include "core/BattleState.h"
#include "core/Singleton.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Node;
}
class BuildView;

// The city map and its buildings, in the order of the map's "Build" children (building k is record k
// of the level manager). The map is taken from the pool once and shown only in the battle state City.
class CityView : public Singleton<CityView> {
public:
    BattleState curState = BattleState::None;
    engine::Node* ItemGo = nullptr;
    engine::Node* Trans = nullptr;
    std::vector<std::unique_ptr<BuildView>> buildList;

    // A collected reward: `count` icons from `start` (a world point of the normal canvas's plane) that
    // together pay `price` diamonds. Without it the reward is paid at once.
    using CollectFly = std::function<void(const glm::vec3& start, double price, int count)>;
    void SetCollectFly(CollectFly fly) { m_collectFly = std::move(fly); }
    // Flies a collected reward; false without a hook, when the caller pays it at once.
    bool FlyCollected(const glm::vec3& start, double price, int count) const {
        if (!m_collectFly) return false;
        m_collectFly(start, price, count);
        return true;
    }
    // The confetti at a world point, when a building unlocks before the player's eyes.
    using UnlockEffect = std::function<void(const glm::vec3& pos)>;
    void SetUnlockEffect(UnlockEffect effect) { m_unlockEffect = std::move(effect); }
    void PlayUnlockEffect(const glm::vec3& pos) const {
        if (m_unlockEffect) m_unlockEffect(pos);
    }

    CityView();
    CityView(CityView&&) noexcept;
    CityView& operator=(CityView&&) noexcept;
    ~CityView();

    void StartBattle(BattleState state);
    // After an unlock: every building reloads its record.
    void RefreshStore();
    // The income bars.
    void RefreshUI();
    // The first building not fully poured, or null.
    BuildView* GetFirstLockBuild() const;

private:
    void Init();

    CollectFly m_collectFly;
    UnlockEffect m_unlockEffect;
};
