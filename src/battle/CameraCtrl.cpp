/*
 * Switches between the battle camera and the city camera as the game state changes, and adds the
 * view's effects: shakes, a short zoom and confetti. Init finds the cameras, fits the field of
 * view to the screen and subscribes to the messages; ClearMsg undoes the subscriptions.
 * StartBattle stores the state that GetCameraCtrl later reads to pick the camera to shake. Both
 * kinds of shake record their end and strength through Note, which lets ShakeForImpact give way to
 * a stronger one and ShakeStrength report the current one.
 */
#include "battle/CameraCtrl.h"

#include "camera/CameraController.h"
#include "core/NumberFormat.h"
#include "core/ObjectPool.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "engine/assets/Parts.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/view/Camera.h"

#include <cmath>
#include <string>

namespace {

// Init looks the two cameras up through this same declaration, so the names here and in its Get
// calls must match.
const engine::TemplateRequires& kParts = engine::TemplateRequires::Register(
    {.owner = "CameraCtrl",
     .component = "CameraCtrl",
     .components = {{"GameCamera", CameraCtrl::CameraController::StaticTypeName()},
                    {"CityCamera", CameraCtrl::CameraController::StaticTypeName()}}});
[[maybe_unused]] const engine::TemplateRequires& kConfetti = engine::TemplateRequires::Register(
    {.owner = "CameraCtrl", .templates = {"Prefab/Particle/ConfettiExplosion"}});

} // namespace

void CameraCtrl::Init() {
    // Without both cameras the director leaves them as they are.
    if (const engine::Parts parts(kParts, *GetNode()); parts.Complete()) {
        game_camera = parts.Get<CameraController>("GameCamera");
        city_camera = parts.Get<CameraController>("CityCamera");
    }
    // Has to follow the lookup above, because it sets the view on game_camera; without that camera
    // it only logs the ratio.
    RefreshAOV();
    InitMsg();
}

void CameraCtrl::InitMsg() {
    Send::RegisterMsg(SendType::StartBattle, this, &CameraCtrl::StartBattle);
    Send::RegisterMsg(SendType::BuildUnlock, this, &CameraCtrl::OnBuildUnlock);
    Send::RegisterMsg(SendType::CameraToLastLockBuild, this, &CameraCtrl::CameraToLastLockBuild);
}

// Mirrors InitMsg pair by pair: a message registered there needs its line here too, or the
// subscription outlives this call.
void CameraCtrl::ClearMsg() {
    Send::UnregisterMsg(SendType::StartBattle, this, &CameraCtrl::StartBattle);
    Send::UnregisterMsg(SendType::BuildUnlock, this, &CameraCtrl::OnBuildUnlock);
    Send::UnregisterMsg(SendType::CameraToLastLockBuild, this, &CameraCtrl::CameraToLastLockBuild);
}

void CameraCtrl::StartBattle(const Payload& _objs) {
    const BattleState state = _objs.Get<BattleState>(0);
    if (state == curState) return;
    // Stored before the switch, so a state that moves neither camera still becomes the current one
    // and affects what GetCameraCtrl returns.
    curState = state;
    bool gameOn = false;
    switch (state) {
    case BattleState::Wait:
    case BattleState::Game:
        gameOn = true;
        break;
    case BattleState::City:
        gameOn = false;
        break;
    default:
        return;
    }
    if (game_camera) game_camera->EnableCamera(gameOn);
    if (city_camera) city_camera->EnableCamera(!gameOn);
}

float CameraCtrl::FieldOfViewFor(int width, int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    if (aspect > 0.5f) return 30.0f;
    // Compared as a double on purpose to the last bit: the float nearest 0.4 lies slightly above
    // the double 0.4, so a 1080x2700 screen gets 38, where a float comparison would give 42.
    if (static_cast<double>(aspect) > 0.4) return 38.0f;
    return 42.0f;
}

void CameraCtrl::RefreshAOV() {
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    engine::Log::Info("分辨率比例：" + NumberFormat::FloatText(aspect));
    if (!game_camera || !game_camera->m_camera) return;
    const float fov = FieldOfViewFor(width, height);
    game_camera->m_camera->fieldOfView = fov;
    // The controller eases its camera toward this size; it must not pull the view back.
    game_camera->SetOrSize(fov);
}

void CameraCtrl::SetTarget(engine::Node* _target, bool init) {
    if (game_camera) game_camera->SetFollowTarget(_target, init);
}

CameraCtrl::CameraController* CameraCtrl::GetCameraCtrl() const {
    return curState == BattleState::Game ? game_camera : city_camera;
}

void CameraCtrl::ShakeCameraPosition(float duration, float strength) {
    CameraController* controller = GetCameraCtrl();
    if (!controller) return;
    // The answer is ignored, so this shake is passed on even when a stronger one is running; the
    // record then keeps the stronger one.
    Note(duration, strength);
    controller->ShakeCameraPosition(duration, strength);
}

// Records a shake unless a stronger one is still running. With strength 0.5 lasting until 10.4, a
// 0.3 at 10.2 is refused, while another 0.5 is accepted. An accepted shake replaces the end time
// outright, so a short strong one can bring it forward.
bool CameraCtrl::Note(float duration, float strength) {
    const double now = engine::Time::Now();
    if (now < m_shakeEnd && strength < m_shakeStrength) return false;
    m_shakeEnd = now + duration;
    m_shakeStrength = strength;
    return true;
}

void CameraCtrl::ShakeForImpact(float duration, float strength) {
    CameraController* controller = GetCameraCtrl();
    // A weaker jolt during a stronger shake would only blur it.
    if (!controller || duration <= 0.0f || !Note(duration, strength)) return;
    engine::Node* eye = controller->GetNode();
    // A jolt cut short leaves its offset: take it back before the next one starts.
    m_jolt.Kill();
    eye->SetPosition(eye->Position() - m_joltOffset);
    m_joltOffset = glm::vec3(0.0f);
    // A fixed pattern, not the random shake: these shakes are new, and the draws of a random one would
    // change what the game draws next. Moved by the change of offset, so the follow still applies.
    m_jolt =
        engine::Tween::To<float>(
            [] { return 0.0f; },
            [this, eye, strength](float t) {
                // Fades with the square of the time left: a quarter of the strength remains at the
                // halfway point. It is zero at the end, so a jolt that runs to completion leaves
                // no offset behind.
                const float fade = strength * (1.0f - t) * (1.0f - t);
                // Five full turns over the duration; the upward part runs 1.3 times as fast and at
                // 0.6 of the size, so the path does not retrace one line.
                const float phase = t * 6.2831853f * 5.0f;
                const glm::vec3 offset =
                    (eye->Right() * std::sin(phase) + eye->Up() * (0.6f * std::cos(phase * 1.3f))) * fade;
                eye->SetPosition(eye->Position() + offset - m_joltOffset);
                m_joltOffset = offset;
            },
            1.0f, duration)
            .SetEase(engine::Ease::Linear)
            .BindTo(*eye);
}

float CameraCtrl::ShakeStrength() const {
    return engine::Time::Now() < m_shakeEnd ? m_shakeStrength : 0.0f;
}

void CameraCtrl::PunchView(float degrees, float duration) {
    if (!game_camera || duration <= 0.0f) return;
    CameraController* camera = game_camera;
    // A beat over a beat starts from the view the first one left.
    if (m_punch) {
        m_punch.Kill();
        camera->SetOrSize(m_punchBase);
    }
    // Read only after the restore above. With a base of 30 and a beat cut short at 29, reading it
    // earlier would make 29 the new base, and repeated beats would creep inwards.
    m_punchBase = camera->OrSize();
    // Each of the two loops takes half the duration: a punch of 2 from 30 goes to 28 and back to
    // 30 in the full time.
    m_punch = engine::Tween::To<float>([camera] { return camera->OrSize(); },
                                       [camera](float size) { camera->SetOrSize(size); },
                                       m_punchBase - degrees, duration * 0.5f)
                  .SetEase(engine::Ease::OutQuad)
                  .SetLoops(2, engine::LoopType::Yoyo)
                  .BindTo(*GetNode());
}

// The confetti is fetched on the first call and reused afterwards, so a later call moves the same
// effect to the new place. If no particle system was found, the next call tries again.
void CameraCtrl::PlayEffect(const glm::vec3& pos) {
    if (!psUpgrade) {
        engine::Node* fx = ObjectPool::Instance().Get("Particle", "ConfettiExplosion", GetNode(), true);
        psUpgrade = fx ? fx->GetComponent<engine::ParticleSystem>() : nullptr;
        if (!psUpgrade) return;
    }
    engine::Node* node = psUpgrade->GetNode();
    node->SetPosition(pos);
    node->SetActive(true);
    psUpgrade->Play();
}

void CameraCtrl::SetIsOutScreen(bool value) {
    // Stored before the message goes out, so a listener that reads it in response gets the new
    // value. The message is sent even when the value has not changed.
    m_isOutScreen = value;
    Send::SendMsg(SendType::CameraClosestChange);
}
