/*
 * Collects samples up to a fixed capacity and sums them up as JSON from a sorted copy.
 */
#include "platform/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

FrameTimes::FrameTimes(std::size_t capacity) : m_capacity(capacity) {
    m_times.reserve(capacity);
}

void FrameTimes::Add(double milliseconds) {
    // Samples beyond the capacity are dropped, so push_back never reallocates.
    if (m_times.size() < m_capacity) m_times.push_back(milliseconds);
}

std::string FrameTimes::Json() const {
    std::vector<double> sorted = m_times;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double quantile) {
        if (sorted.empty()) return 0.0;
        // Nearest rank: of 10 samples, 0.5 gives ceil(5) - 1 = index 4 and 0.99 gives ceil(9.9) -
        // 1 = index 9.
        const auto index =
            static_cast<std::size_t>(std::ceil(quantile * static_cast<double>(sorted.size()))) - 1;
        return sorted[std::min(index, sorted.size() - 1)];
    };
    char text[160];
    std::snprintf(text, sizeof text, "{\"frames\":%zu,\"median\":%.3f,\"p99\":%.3f,\"max\":%.3f}",
                  sorted.size(), at(0.5), at(0.99), sorted.empty() ? 0.0 : sorted.back());
    return text;
}

} // namespace platform
