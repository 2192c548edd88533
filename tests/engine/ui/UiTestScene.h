/*
 * Builds a running engine with a single scaled canvas, so that UI tests can place rectangles and
 * read back pixels. The constructor sets the screen size before the canvas exists, and the layout
 * helpers then add nodes to the same scene. A test changes something, lets frames pass with Tick
 * and checks the result through the public pointers, which the struct never deletes itself.
 */
#pragma once

#include "engine/frame/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

#include <glm/vec2.hpp>

#include <string>

// An engine with one screen-space canvas (reference 1080 x 1920), and shortcuts to lay out rectangles.
struct UiTestScene {
    // At the default size both axes give the same ratio, 540 / 1080 = 960 / 1920 = 0.5, so match
    // starts to matter for a screen of another shape.
    explicit UiTestScene(glm::ivec2 screen = {540, 960}, float match = 0.0f) {
        engine::Screen::SetSize(screen.x, screen.y);
        canvasNode = engine.GetScene().CreateNode("Canvas");
        scaler = canvasNode->AddComponent<engine::CanvasScaler>();
        scaler->SetReferenceResolution({1080, 1920});
        scaler->SetMatchWidthOrHeight(match);
        canvas = canvasNode->AddComponent<engine::Canvas>();
        raycaster = canvasNode->AddComponent<engine::GraphicRaycaster>();
    }

    engine::RectTransform* Rect(const std::string& name, engine::Node* parent, glm::vec2 anchorMin,
                                glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta,
                                glm::vec2 anchored) {
        engine::Node* n = engine.GetScene().CreateNode(name, parent);
        auto* rt = n->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(anchored);
        return rt;
    }
    // A centred square image.
    engine::UiImage* Image(const std::string& name, engine::Node* parent, glm::vec2 centre,
                           float size = 100) {
        // With both anchors at the parent's centre, sizeDelta is the full size and the anchored
        // position is the offset from that centre.
        auto* rt = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {size, size}, centre);
        return rt->GetNode()->AddComponent<engine::UiImage>();
    }
    // Screen pixel of a canvas point (canvas units from the centre).
    glm::vec2 ScreenOf(glm::vec2 canvasPoint) const {
        return glm::vec2(canvas->WorldToScreenPoint(canvasNode->TransformPoint(glm::vec3(canvasPoint, 0))));
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
    }

    engine::Engine engine;
    engine::Node* canvasNode = nullptr;
    engine::CanvasScaler* scaler = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::GraphicRaycaster* raycaster = nullptr;
};
