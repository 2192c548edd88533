#include "engine/ui/UiImage.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Sprite.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const float kTau = glm::two_pi<float>();

// Where the ray from the centre of the unit square at `angle` (radians, counter-clockwise from +x)
// leaves the square.
glm::vec2 SquareEdgePoint(float angle) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    return glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

} // namespace

void UiImage::SetFillAmount(float amount) {
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::SetNativeSize() {
    if (!sprite) return;
    if (RectTransform* rt = GetRectTransform())
        rt->SetSize(glm::vec2(static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height())));
}

void UiImage::BuildMesh(std::vector<UiVertex>& out) const {
    out.clear();
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    UiRect rect = rt->Rect();
    if (preserveAspect && sprite && sprite->Width() > 0 && sprite->Height() > 0 && rect.size.x > 0 &&
        rect.size.y > 0) {
        const float spriteRatio = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        const glm::vec2 pivot = rt->Pivot();
        if (spriteRatio > rect.size.x / rect.size.y) {
            const float height = rect.size.x / spriteRatio;
            rect.min.y += (rect.size.y - height) * pivot.y;
            rect.size.y = height;
        } else {
            const float width = rect.size.y * spriteRatio;
            rect.min.x += (rect.size.x - width) * pivot.x;
            rect.size.x = width;
        }
    }
    // Corners in unit-square coordinates: they are both the uv and the fraction of the rectangle.
    auto vertex = [&](glm::vec2 unit) { out.push_back({rect.min + unit * rect.size, unit}); };
    auto quad = [&](glm::vec2 lo, glm::vec2 hi) {
        vertex(lo);
        vertex({hi.x, lo.y});
        vertex(hi);
        vertex(lo);
        vertex(hi);
        vertex({lo.x, hi.y});
    };

    if (type == ImageType::Simple) {
        quad({0, 0}, {1, 1});
        return;
    }
    const float amount = m_fillAmount;
    if (amount <= 0.0f) return;
    switch (fillMethod) {
    case FillMethod::Horizontal:
        if (fillOrigin == 1)
            quad({1 - amount, 0}, {1, 1});
        else
            quad({0, 0}, {amount, 1});
        return;
    case FillMethod::Vertical:
        if (fillOrigin == 1)
            quad({0, 1 - amount}, {1, 1});
        else
            quad({0, 0}, {1, amount});
        return;
    case FillMethod::Radial360: {
        // Angles in eighths of a turn, counter-clockwise from +x: the square's corners sit on the odd
        // ones, and whole numbers stay exact. Origins: bottom, right, top, left.
        constexpr float origins[] = {-2.0f, 0.0f, 2.0f, 4.0f};
        const float direction = fillClockwise ? -1.0f : 1.0f;
        const float end = origins[std::clamp(fillOrigin, 0, 3)] + direction * amount * 8.0f;
        auto edge = [](float eighths) { return SquareEdgePoint(eighths * kTau / 8.0f); };
        // One triangle per straight piece of the square's edge between corners.
        for (float from = origins[std::clamp(fillOrigin, 0, 3)]; from != end;) {
            float corner = direction > 0 ? std::floor(from) + 1.0f : std::ceil(from) - 1.0f;
            if ((static_cast<int>(corner) & 1) == 0) corner += direction;
            const float to = direction > 0 ? std::min(corner, end) : std::max(corner, end);
            vertex({0.5f, 0.5f});
            vertex(edge(direction > 0 ? from : to));
            vertex(edge(direction > 0 ? to : from));
            from = to;
        }
        return;
    }
    }
}

void UiImage::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f.AssetRef("sprite", sprite);
    f.Enum("imageType", type); // "type" names the component in templates
    f.Enum("fillMethod", fillMethod);
    f.Field("fillOrigin", fillOrigin);
    f.Field("fillClockwise", fillClockwise);
    f.Field("preserveAspect", preserveAspect);
    f.Field("fillAmount", m_fillAmount);
    m_fillAmount = std::clamp(m_fillAmount, 0.0f, 1.0f);
}

} // namespace engine
