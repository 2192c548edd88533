/*
 * Turns pointer events into a list of touches for the frame, plus a mouse state that follows the
 * touch at the front of the list. Events fed between two EndFrame calls add up in the static
 * state. EndFrame then drops the finished touches and clears what lasts a single frame, so it has
 * to run after the frame has read its input.
 */
#include "engine/input/Input.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

// Skips finished touches, which stay listed until EndFrame, so a finger that lifts and presses
// again within a frame gets a second entry. The result points into the vector and is not valid
// after a push or erase.
Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : s_touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

void Input::PointerDown(int fingerId, glm::vec2 position) {
    if (FindTouch(fingerId)) {
        // Already down (a repeated event): only a move.
        PointerMove(fingerId, position);
        return;
    }
    s_touches.push_back({fingerId, position, {0.0f, 0.0f}, TouchPhase::Began});
    if (s_touches.size() == 1) {
        s_mouse = position;
        s_down = true;
        s_held = true;
    }
}

void Input::PointerMove(int fingerId, glm::vec2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) {
        if (s_touches.empty()) s_mouse = position; // hover of a mouse with no button down
        return;
    }
    if (position == t->position) return;
    // Adds up over a frame: moves from x 10 to 14 to 20 leave a delta of 10.
    t->deltaPosition += position - t->position;
    t->position = position;
    // Began outlasts a move in the same frame, otherwise readers would miss the press.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (t == &s_touches.front()) s_mouse = position;
}

void Input::PointerUp(int fingerId, glm::vec2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
    if (t == &s_touches.front()) {
        s_mouse = position;
        s_up = true;
        s_held = false;
    }
}

float Input::PinchDelta() {
    if (s_touches.size() < 2) return s_scroll * WheelPinchPixels;
    const Touch& a = s_touches[0];
    const Touch& b = s_touches[1];
    if (a.phase == TouchPhase::Began || b.phase == TouchPhase::Began) return 0.0f;
    const float now = glm::distance(a.position, b.position);
    // Taking off the deltas gives the earlier positions: touches at x 0 and 100 with deltas -5 and
    // 5 were 90 apart, so the result is 10.
    const float before = glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    return now - before;
}

void Input::EndFrame() {
    // Read before the erase, which puts another touch at the front.
    const bool primaryLeft = !s_touches.empty() && (s_touches.front().phase == TouchPhase::Ended ||
                                                    s_touches.front().phase == TouchPhase::Canceled);
    s_touches.erase(std::remove_if(s_touches.begin(), s_touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s_touches.end());
    for (Touch& t : s_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.0f, 0.0f};
    }
    s_down = s_up = false;
    s_scroll = 0.0f;
    // The next finger takes over the primary pointer with a fresh press.
    if (primaryLeft && !s_touches.empty()) {
        s_mouse = s_touches.front().position;
        s_down = s_held = true;
    }
}

void Input::Reset() {
    s_touches.clear();
    s_mouse = {0.0f, 0.0f};
    s_down = s_held = s_up = false;
    s_scroll = 0.0f;
}

} // namespace engine
