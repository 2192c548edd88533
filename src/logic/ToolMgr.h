#pragma once

#include "core/Singleton.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/tween/Tween.h"
#include "engine/util/Random.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Node;
class Text;
} // namespace engine

// Shared small routines of the views and windows: the abbreviated number format of every amount,
// delayed calls, random picks and geometry helpers.
class ToolMgr : public Singleton<ToolMgr> {
public:
    // `num` below 10^unitCount as a whole number ("#0", or "#0.0" with getFloat); above it, divided by
    // 1000 until below, with two decimals under 100 (one from 100 when its first decimal is not 0),
    // trailing zeros trimmed, and the unit suffix: 1234 -> "1.23K", 123456 -> "123.5K", 999999 -> "1000K".
    static std::string ACNum(double num, bool getFloat = false, int unitCount = 3);
    // The suffix of 1000^Units: the Part of units row Units - 1; "" below 1 or past the table's
    // second-to-last row.
    static std::string GetUnit(int Units);
    // The suffix alone: "" up to 1000.
    static std::string GetNumToUnit(double num);

    // Digits a currency counter shows in full; a larger amount takes the short format.
    static constexpr int CounterDigits = 7;
    // An amount as a currency counter shows it: in full up to CounterDigits digits ("1234567"), past
    // them in the short format of ACNum ("12.35M").
    static std::string CounterText(double num);

    // Counts the label from start to end over `duration` seconds of unscaled time, showing each step in
    // the default double text; startAction and completeAction (when set) run as it starts and ends.
    // Kill the returned tween to stop it.
    static engine::Tween DoNumber(engine::Text* numberText, double start, double end, float duration,
                                  engine::Ease easeType, std::function<void()> completeAction = nullptr,
                                  std::function<void()> startAction = nullptr);
    // DoNumber for a currency counter: each step shown as CounterText.
    static engine::Tween DoCounter(engine::Text* numberText, double start, double end, float duration,
                                   engine::Ease easeType);

    // Calls `callBack` on the boot object after `delayTime` seconds of game time; 0 means on the next
    // frame. No cancellation; but given its requester, the call is dropped once the requester has been
    // recycled (a requester merely hidden still gets it).
    static void DelayCallBack(std::function<void()> callBack, float delayTime,
                              engine::Node* requester = nullptr);
    // The same routine, not started.
    static engine::Routine CoDelayCallBack(std::function<void()> callBack, float delayTime);

    // Uniform in [min, max).
    static int Range(int min, int max) { return engine::Random::Range(min, max); }
    // Uniform in [min, max].
    static int RangeWithMax(int min, int max);
    static bool RangeTrueOrFalse() { return engine::Random::Value() >= 0.5f; }
    // An element picked uniformly; an empty list logs and gives T's default value.
    template <class T>
    static T RandomRange(const std::vector<T>& list) {
        if (list.empty()) {
            engine::Log::Error("getrandom list is null");
            return T{};
        }
        if (list.size() == 1) return list[0];
        return list[static_cast<std::size_t>(Range(0, static_cast<int>(list.size())))];
    }

    // The angle from a to b in degrees in (0, 360], measured around n: equal directions give 360.
    static float SignedAngleBetween(const glm::vec3& a, const glm::vec3& b, const glm::vec3& n);
    // The point at t along start-end, raised by sin(t * pi) * height.
    static glm::vec3 Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t);
    // resolution + 1 points of the parabola, start and end included.
    static std::vector<glm::vec3> CalculateParabolaPath(const glm::vec3& start, const glm::vec3& end,
                                                        float height, int resolution);
    // The same into `points`, its size less one being the resolution.
    static void CalculateParabolaPath(const glm::vec3& start, const glm::vec3& end, float height,
                                      std::span<glm::vec3> points);
    // pos1 turned about centerPos by angle degrees: in the x-z plane when yAxis, else in the x-y plane.
    static glm::vec3 GetRotPos(const glm::vec3& pos1, const glm::vec3& centerPos, float angle, bool yAxis);
    // The world position as the camera shows it, in canvas units centred on the screen for a canvas of
    // size windowScale (the interface root's measured size); z is 0.
    static glm::vec3 WorldPosToUI(const glm::vec3& pos, const engine::Camera& camera,
                                  const glm::vec2& windowScale);
    // Screen pixels to canvas units centred on the screen, for a canvas of size windowScale.
    static glm::vec2 ScreenToUI(const glm::vec2& screenPos, const glm::vec2& windowScale);
    static int Lerp(int a, int b, float t) {
        return static_cast<int>(static_cast<float>(a) + static_cast<float>(b - a) * t);
    }
    static std::int64_t Lerp(std::int64_t a, std::int64_t b, float t) {
        return static_cast<std::int64_t>(static_cast<double>(a) + static_cast<double>(b - a) * t);
    }
};
