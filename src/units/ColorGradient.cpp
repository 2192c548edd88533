/*
 * Finds the first key at or after t and blends from its predecessor.
 */
#include "units/ColorGradient.h"

#include <algorithm>
#include <cstddef>

glm::vec4 ColorGradient::Evaluate(float t) const {
    const std::size_t n = std::min(times.size(), colors.size());
    if (n == 0) return glm::vec4(1.0f);
    if (t <= times[0]) return colors[0];
    for (std::size_t i = 1; i < n; ++i) {
        if (t <= times[i]) {
            const float span = times[i] - times[i - 1];
            // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.25.
            const float f = span > 0.0f ? (t - times[i - 1]) / span : 1.0f;
            return colors[i - 1] + (colors[i] - colors[i - 1]) * f;
        }
    }
    return colors[n - 1];
}
