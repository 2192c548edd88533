#pragma once

#include "core/SingletonMonoBehavior.h"
#include "ui/WindowType.h"

#include <glm/vec2.hpp>

namespace engine {
class Canvas;
class Node;
} // namespace engine

// The persistent UI root: its four layered canvases, the frame-rate cap and the screen-ratio adaptation
// of the canvases' width/height match.
class UIRootTwoD : public SingletonMonoBehavior<UIRootTwoD> {
    ENGINE_COMPONENT(UIRootTwoD)
public:
    int MaxRate = 60;
    engine::Canvas* normalCanvas = nullptr;
    engine::Canvas* modalCanvas = nullptr;
    engine::Canvas* tipCanvas = nullptr;
    engine::Canvas* systemCanvas = nullptr;
    // Size of the "SystemPanel" rectangle in UI units; zero until measured two frames after creation.
    static inline glm::vec2 windowScale{0.0f};

    // 0 follows the width, 1 the height: clamp((width / height − 0.56) × 5, 0, 1).
    static float MatchFor(int width, int height);

    void InitCanvas();
    void RefreshRatios();
    // Refreshes the cap and the ratios, then puts the window on the canvas of its type.
    void SortWindow(engine::Node& winTransform, WindowType winType);

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    // Follows a resized screen.
    void Update() override;

private:
    engine::Canvas* CanvasOf(WindowType type) const;

    int m_width = 0;
    int m_height = 0;
};
