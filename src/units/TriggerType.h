#pragma once

#include <cstdint>

// Whether another collider entered or left a trigger.
enum class TriggerType : std::int32_t { In = 0, Out = 1 };
