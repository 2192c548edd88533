/*
 * Builds each tween from a getter and a setter that capture a raw pointer to the target, so both
 * work on the live object and do not keep it alive.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiImage.h"

namespace engine {

Tween DoFade(CanvasGroup& group, float endAlpha, float duration) {
    CanvasGroup* g = &group;
    return Tween::To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, endAlpha, duration);
}

Tween DoFade(Graphic& graphic, float endAlpha, float duration) {
    Graphic* g = &graphic;
    return Tween::To<float>([g] { return g->color.a; }, [g](float a) { g->SetAlpha(a); }, endAlpha, duration);
}

// Each step goes through SetFillAmount, so an endAmount of 1.5 leaves the image at 1.
Tween DoFillAmount(UiImage& image, float endAmount, float duration) {
    UiImage* i = &image;
    return Tween::To<float>([i] { return i->FillAmount(); }, [i](float v) { i->SetFillAmount(v); }, endAmount,
                            duration);
}

} // namespace engine
