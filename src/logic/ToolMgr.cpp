/*
 * Formats amounts, counts labels up or down, delays calls, draws random integers and does small
 * geometry. The number code is layered: ACNum scales an amount and asks GetUnit for the suffix,
 * CounterText picks the full text or ACNum, and CountTween writes each step to a label. Suffixes
 * depend on the units table, and with no rows in it GetUnit gives an empty text.
 */
#include "logic/ToolMgr.h"

#include "core/CoDelegator.h"
#include "core/NumberFormat.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "refdata/RefUnits.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Drops trailing zeros of a decimal text, and the point when nothing follows it.
void TrimZeros(std::string& s) {
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    // "1.00" has become "1." by now and ends as "1".
    if (s.size() > 1 && s.back() == '.') s.pop_back();
}

} // namespace

std::string ToolMgr::ACNum(double num, bool getFloat, int unitCount) {
    // Dividing infinity never gets below the limit.
    if (!std::isfinite(num)) return NumberFormat::DoubleText(num);
    const double limit = std::pow(10.0, unitCount);
    if (num < limit) return NumberFormat::Format(num, getFloat ? "#0.0" : "#0");
    int n = 0;
    // n counts the divisions and so picks the suffix: 1234567 becomes 1234.567, then 1.234567 with
    // n at 2.
    while (num >= limit) {
        num /= 1000.0;
        ++n;
    }
    const char* pattern = "#0.00";
    if (num >= 100.0) {
        // The first decimal is found by truncating, so 123.04 takes "#0" while 123.456 takes
        // "#0.0".
        const double fraction = num - std::floor(num);
        pattern = static_cast<int>(fraction * 10.0) > 0 ? "#0.0" : "#0";
    }
    std::string text = NumberFormat::Format(num, pattern);
    // Only a pattern with a point may be trimmed, or "120" from "#0" would shrink to "12".
    if (pattern[2] == '.') TrimZeros(text);
    return text + GetUnit(n);
}

std::string ToolMgr::GetUnit(int Units) {
    // Units 1 reads row 0; a table of five rows answers Units 1 to 4.
    if (Units < 1 || RefUnits::cacheMap.Count() <= Units) return "";
    const RefUnits* unit = RefUnits::GetRef(Units - 1);
    return unit ? unit->Part : "";
}

std::string ToolMgr::GetNumToUnit(double num) {
    // The negated test also sends NaN out here. Infinity has to leave as well, since dividing it
    // would never end the loop.
    if (!(num > 1000.0) || std::isinf(num)) return "";
    int n = 0;
    while (num > 1000.0) {
        num /= 1000.0;
        ++n;
    }
    return GetUnit(n);
}

namespace {

// Between whole amounts the steps are whole too: a counter of coins never flickers through fifteen
// digits of a fraction (and never shows more than it ends at).
engine::Tween CountTween(engine::Text* numberText, double start, double end, float duration,
                         engine::Ease easeType, bool counter) {
    const bool whole = std::floor(start) == start && std::floor(end) == end;
    const bool rising = end >= start;
    engine::Tween tween = engine::Tween::To<double>(
        [start] { return start; },
        [numberText, whole, rising, counter](double v) {
            if (!numberText) return;
            // Rounds back towards the start: at 14.7 a count from 10 to 20 shows 14, and one from
            // 20 to 10 shows 15.
            if (whole) v = rising ? std::floor(v) : std::ceil(v);
            numberText->SetText(counter ? ToolMgr::CounterText(v) : NumberFormat::DoubleText(v));
        },
        end, duration);
    // The setter above holds the bare label pointer and tests it only for null, so the label has
    // to live as long as the tween runs.
    tween.From(start).SetEase(easeType).SetUpdate(true);
    return tween;
}

} // namespace

std::string ToolMgr::CounterText(double num) {
    static const double full = std::pow(10.0, CounterDigits);
    // 9999999 is still shown in full and 10000000 is the first to be shortened. NaN fails the
    // comparison and goes to ACNum, which returns it as plain text.
    return num < full ? NumberFormat::DoubleText(num) : ACNum(num);
}

engine::Tween ToolMgr::DoNumber(engine::Text* numberText, double start, double end, float duration,
                                engine::Ease easeType, std::function<void()> completeAction,
                                std::function<void()> startAction) {
    engine::Tween tween = CountTween(numberText, start, end, duration, easeType, false);
    if (startAction) tween.OnStart(std::move(startAction));
    if (completeAction) tween.OnComplete(std::move(completeAction));
    return tween;
}

engine::Tween ToolMgr::DoCounter(engine::Text* numberText, double start, double end, float duration,
                                 engine::Ease easeType) {
    return CountTween(numberText, start, end, duration, easeType, true);
}

// The callback is taken by value so that the coroutine keeps its own copy while it is suspended; a
// reference could dangle by the time the wait ends.
engine::Routine ToolMgr::CoDelayCallBack(std::function<void()> callBack, float delayTime) {
    if (delayTime == 0.0f)
        co_await engine::NextFrame{};
    else
        co_await engine::Seconds{delayTime};
    if (callBack) callBack();
}

void ToolMgr::DelayCallBack(std::function<void()> callBack, float delayTime, engine::Node* requester) {
    CoDelegator::Instance().Coroutine(CoDelayCallBack(std::move(callBack), delayTime), requester);
}

// An inverted range gives min instead of failing.
int ToolMgr::RangeWithMax(int min, int max) {
    if (max < min) return min;
    // Drawn over the 64-bit span so that max = INT_MAX works.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    // The remainder runs from 0 to span - 1: for 3 to 5 the span is 3 and the results are 3, 4 and
    // 5. The sum is made in 64 bits and fits an int again, as it never passes max.
    return static_cast<int>(min + static_cast<std::int64_t>(engine::Random::NextBits() % span));
}

float ToolMgr::SignedAngleBetween(const glm::vec3& a, const glm::vec3& b, const glm::vec3& n) {
    float angle = 0.0f;
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator >= 1e-15f) {
        // Rounding can push the quotient just past 1, where acos would give NaN.
        const float cosine = std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
        angle = glm::degrees(std::acos(cosine));
    }
    if (glm::dot(n, glm::cross(a, b)) < 0.0f) angle = -angle;
    // Moves the result into (0, 360]: x to y around z is 90, and around the reversed normal -90
    // becomes 270. A zero-length vector keeps angle 0 and so gives 360.
    if (angle <= 0.0f) angle += 360.0f;
    return angle;
}

// The arc is half a sine wave, highest at t = 0.5. Keep t within 0 to 1, because the clamp covers
// only the straight part and not the sine.
glm::vec3 ToolMgr::Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t) {
    glm::vec3 p = start + (end - start) * std::clamp(t, 0.0f, 1.0f);
    p.y += std::sin(t * glm::pi<float>()) * height;
    return p;
}

std::vector<glm::vec3> ToolMgr::CalculateParabolaPath(const glm::vec3& start, const glm::vec3& end,
                                                      float height, int resolution) {
    std::vector<glm::vec3> points(static_cast<std::size_t>(std::max(resolution, 0)) + 1);
    CalculateParabolaPath(start, end, height, points);
    return points;
}

void ToolMgr::CalculateParabolaPath(const glm::vec3& start, const glm::vec3& end, float height,
                                    std::span<glm::vec3> points) {
    // The step is 1 / resolution, so pass at least two points; five points give t = 0, 0.25, 0.5,
    // 0.75 and 1. An empty span is left alone.
    const int resolution = static_cast<int>(points.size()) - 1;
    for (int i = 0; i <= resolution; ++i)
        points[static_cast<std::size_t>(i)] =
            Parabola(start, end, height, static_cast<float>(i) / static_cast<float>(resolution));
}

glm::vec3 ToolMgr::GetRotPos(const glm::vec3& pos1, const glm::vec3& centerPos, float angle, bool yAxis) {
    const float theta = glm::radians(angle);
    const float c = std::cos(theta), s = std::sin(theta);
    glm::vec3 out = pos1;
    // A reference into out, so one formula serves both planes and the remaining axis keeps its
    // value from pos1. The offsets dx and d2 must be taken before out is written. About the
    // origin, (1, 0, 0) turned by 90 with yAxis lands on (0, 0, 1).
    float& second = yAxis ? out.z : out.y;
    const float c2 = yAxis ? centerPos.z : centerPos.y;
    const float dx = pos1.x - centerPos.x;
    const float d2 = second - c2;
    out.x = centerPos.x + dx * c - d2 * s;
    second = c2 + d2 * c + dx * s;
    return out;
}

glm::vec3 ToolMgr::WorldPosToUI(const glm::vec3& pos, const engine::Camera& camera,
                                const glm::vec2& windowScale) {
    const glm::vec3 screen = camera.WorldToScreenPoint(pos);
    return glm::vec3(ScreenToUI({screen.x, screen.y}, windowScale), 0.0f);
}

// Scales pixels to canvas units, then moves the origin to the centre: on a screen 2000 wide with a
// canvas of 1000, x = 500 becomes 250 - 500 = -250.
glm::vec2 ToolMgr::ScreenToUI(const glm::vec2& screenPos, const glm::vec2& windowScale) {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    return {screenPos.x * windowScale.x / w - windowScale.x / 2.0f,
            screenPos.y * windowScale.y / h - windowScale.y / 2.0f};
}
