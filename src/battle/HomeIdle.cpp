/*
 * Scrolls the lane markings over one dash spacing again and again, which looks like endless
 * driving. Every step places them from their remembered rest positions, so no rounding error adds
 * up, and Stop needs the same positions to put them back.
 */
#include "battle/HomeIdle.h"

#include "battle/CarView.h"
#include "battle/GameView.h"
#include "battle/GroundView.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"

#include <cmath>

void HomeIdle::Remember(engine::Node* node) {
    // A second entry would record an already scrolled position as rest.
    for (const Moved& moved : m_markings)
        if (moved.node == node) return;
    m_markings.push_back({node, node->LocalPosition()});
}

void HomeIdle::Rumble(CarView* car, bool on) {
    // The bus's animator plays its road rumble whenever it is not told to idle; off, it follows the
    // bus's own state again.
    if (car && car->carAnim) car->carAnim->SetBool("Idle", !on && car->isWaitStop);
}

void HomeIdle::Step(GameView& view, double seconds) {
    for (GroundView* ground : view.groundViews)
        for (engine::Node* child : ground->GetNode()->Children())
            if (child->Name() == "Marking") Remember(child);
    // After 10 seconds the road has run 70 units, 15 whole dashes and 0.625 over.
    const float scroll = static_cast<float>(std::fmod(seconds * RoadSpeed, static_cast<double>(DashSpacing)));
    for (const Moved& moved : m_markings)
        moved.node->SetLocalPosition(moved.rest - glm::vec3(0.0f, 0.0f, scroll));
    // Set once per bus, and again when the view gets another one.
    if (view.carView != m_car) {
        m_car = view.carView;
        Rumble(m_car, true);
    }
}

void HomeIdle::Stop() {
    for (const Moved& moved : m_markings)
        if (!moved.node->IsDestroyed()) moved.node->SetLocalPosition(moved.rest);
    m_markings.clear();
    Rumble(m_car, false);
    m_car = nullptr;
}
