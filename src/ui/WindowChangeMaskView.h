#pragma once

#include "engine/tween/Sequence.h"
#include "ui/UIMaskState.h"

#include <functional>
#include <memory>

namespace engine {
class Material;
class Node;
} // namespace engine

// One pooled blinds transition: an instance of "ui/Prefab/WindowChangeMask" whose material's
// "_BlindsValue" closes the blinds over the screen (0 open, 1 covered) and opens them again.
class WindowChangeMaskView {
public:
    explicit WindowChangeMaskView(engine::Node* itemGO);
    WindowChangeMaskView(const WindowChangeMaskView&) = delete;
    WindowChangeMaskView& operator=(const WindowChangeMaskView&) = delete;

    engine::Node* ItemGO = nullptr;
    UIMaskState State = UIMaskState::None;
    engine::Sequence circleTw;
    std::shared_ptr<engine::Material> maskMaterial;

    void SetData(engine::Node& winTr, float openDuration, float closeDuration,
                 std::function<void()> beginAction, std::function<void()> overAction);
};
