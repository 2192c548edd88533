#pragma once

#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Node;
class ParticleSystem;
class Parts;
struct TemplateRequires;
class Text;
class UiImage;
} // namespace engine
class BuildInfo;

// A building's world-space panel on "Collect coins": the funding bar and the diamonds still missing
// while it can be funded, the income bar, reward and collect button once it is unlocked.
class BuildUI {
public:
    engine::Node* ItemGo = nullptr;
    engine::Node* Trans = nullptr;
    BuildInfo* buildInfo = nullptr;
    engine::Node* lockGo = nullptr;
    engine::UiImage* imgLockFill = nullptr;
    engine::Text* txtUnlockCost = nullptr;
    engine::Node* unLockGo = nullptr;
    engine::UiImage* imgFill = nullptr;
    engine::Button* btnCollect = nullptr;
    engine::Text* txtReward = nullptr;
    engine::Tween fillAmountTw;
    engine::ParticleSystem* collectPs = nullptr;
    bool unlockState = false;

    // What the panel looks up below "Collect coins" of each building of the city map.
    static const engine::TemplateRequires& Declared();

    // Takes the panel's parts, found complete through Declared().
    explicit BuildUI(const engine::Parts& parts);
    ~BuildUI() = default;
    BuildUI(const BuildUI&) = delete;
    BuildUI& operator=(const BuildUI&) = delete;

    void SetData(BuildInfo* _buildInfo);
    void Refresh(bool isInit);
    void RefreshRewardProgress();
    void OnBtnCollectClick();
};
