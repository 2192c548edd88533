#pragma once

#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class UiImage;

// Tween shortcuts for UI values. Like every tween, they run on scaled time unless SetUpdate(true),
// start from the value at their first update, and must be killed before their target goes away.
Tween DoFade(CanvasGroup& group, float endAlpha, float duration);
// The colour's alpha; red, green and blue stay as they are at each step.
Tween DoFade(Graphic& graphic, float endAlpha, float duration);
// Clamped to 0..1 like SetFillAmount.
Tween DoFillAmount(UiImage& image, float endAmount, float duration);

} // namespace engine
