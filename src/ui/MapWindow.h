#pragma once

#include "engine/routine/RoutineRunner.h"
#include "ui/BaseWindowWrapper.h"

#include <glm/vec3.hpp>

namespace engine {
class Button;
class Node;
class PointerEventTrigger;
class Text;
} // namespace engine
namespace CameraRig {
class CameraController;
}
class BuildView;

// Over the city: the diamond balance, which collected rewards fly to, and one button that shows what the
// first building still locked costs and, held, pours diamonds into it chunk by chunk while the city
// camera glides to it; the close button goes home through the blinds.
class MapWindow : public BaseWindowWrapper<MapWindow> {
    ENGINE_COMPONENT(MapWindow)
public:
    static constexpr float PourStep = 0.05f;

    engine::Button* btnClose = nullptr;
    engine::PointerEventTrigger* btnUnlock = nullptr;
    double curDiamond = 0.0;
    // The balance.
    engine::Text* txtDiamond = nullptr;
    // What the building being funded still needs.
    engine::Text* txtCost = nullptr;
    BuildView* curBuild = nullptr;
    bool isAllUnlock = false;
    bool inChangeWindow = false;
    CameraRig::CameraController* cameraCtrl = nullptr;
    engine::RoutineHandle holdCoroutine;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreClose() override;

    // `count` icons from `start` (a world point of the normal canvas) to the balance, paying `price`
    // diamonds in equal parts as they land.
    void AddFlyDiamond(const glm::vec3& start, double price, int count);
    void OnBtnDown();
    void OnBtnUp();
    void OnBtnCloseClick();
    bool IsPouring() const;

private:
    engine::Routine HoldAction();
    void RefreshDiamond();
    void RefreshCost();
    void FindNextBuild();
    void StopHold();
    engine::Node* m_unlockNode = nullptr;
    engine::Node* m_diamondIcon = nullptr;
    int m_closeListener = 0;
    int m_downListener = 0;
    int m_upListener = 0;
};
