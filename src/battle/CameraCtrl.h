#pragma once
#include "core/BattleState.h"
#include "core/SingletonMonoBehavior.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

class Payload;
namespace engine {
class Node;
class ParticleSystem;
} // namespace engine
namespace CameraRig {
class CameraController;
}

// The camera director: switches the battle and city cameras with the battle state, gives the battle
// camera its field of view from the screen's aspect, forwards follow and shake requests, and plays the
// confetti of an unlocked building.
class CameraCtrl : public SingletonMonoBehavior<CameraCtrl> {
    ENGINE_COMPONENT(CameraCtrl)

public:
    using CameraController = CameraRig::CameraController;

    CameraController* game_camera = nullptr;
    CameraController* city_camera = nullptr;
    BattleState curState = BattleState::None;
    engine::ParticleSystem* psUpgrade = nullptr;

    // Boot step 14: finds both controllers on "GameCamera" and "CityCamera", sets the field of view and
    // registers the handlers.
    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }

    // [BattleState]: Wait and Game enable the battle camera, City the city camera; others change nothing.
    void StartBattle(const Payload& _objs);
    void OnBuildUnlock(const Payload&) {}
    void CameraToLastLockBuild(const Payload&) {}

    // 30 above an aspect of 0.5, 38 above 0.4, else 42 (the 0.4 compared in double precision).
    void RefreshAOV();
    static float FieldOfViewFor(int width, int height);

    void SetTarget(engine::Node* _target, bool init);
    // The battle camera while the state is Game, else the city camera.
    CameraController* GetCameraCtrl() const;
    void ShakeCameraPosition(float duration, float strength);
    // A beat of the battle camera: its view narrows by `degrees` and widens back over `duration`.
    void PunchView(float degrees, float duration);
    // The same for an impact that did not shake the camera before (a blast, the bus destroyed), in a
    // fixed pattern that draws no random number.
    void ShakeForImpact(float duration, float strength);
    // The strength of the strongest shake running now; 0 when the camera is still.
    float ShakeStrength() const;
    void PlayEffect(const glm::vec3& pos);

    bool IsOutScreen() const { return m_isOutScreen; }
    // Sends CameraClosestChange.
    void SetIsOutScreen(bool value);

private:
    // Records a shake unless a stronger one runs; false then.
    bool Note(float duration, float strength);

    bool m_isOutScreen = false;
    engine::Tween m_punch;
    float m_punchBase = 0.0f;
    double m_shakeEnd = 0.0;
    float m_shakeStrength = 0.0f;
    engine::Tween m_jolt;
    glm::vec3 m_joltOffset{0.0f};
};
