#pragma once

#include <string>
#include <vector>

namespace platform {

// The time each frame took to update and draw, in milliseconds, kept without allocating once the run
// is going, and summed up as the page's frame counter reports it.
class FrameTimes {
public:
    explicit FrameTimes(std::size_t capacity);
    void Add(double milliseconds);
    void Clear() { m_times.clear(); }
    // {"frames":N,"median":ms,"p99":ms,"max":ms} over the frames since the last Clear (the first
    // `capacity` of them).
    std::string Json() const;

private:
    std::vector<double> m_times;
    std::size_t m_capacity;
};

} // namespace platform
