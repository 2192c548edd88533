/*
 * Builds spans from fractional units, rounded to whole ticks, and writes them as clock text.
 */
#include "core/TimeSpan.h"

#include <cmath>
#include <cstdlib>

namespace {
std::int64_t RoundTicks(double ticks) {
    return static_cast<std::int64_t>(std::llround(ticks));
}

// Expects at most two digits, which the % 24 and % 60 of the parts ensure. Dropping the sign here
// turns -90 s into "00:01:30".
void TwoDigits(std::string& out, int v) {
    v = std::abs(v);
    out += static_cast<char>('0' + v / 10);
    out += static_cast<char>('0' + v % 10);
}
} // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return TimeSpan(RoundTicks(seconds * TicksPerSecond));
}

TimeSpan TimeSpan::FromMinutes(double minutes) {
    return TimeSpan(RoundTicks(minutes * TicksPerMinute));
}

std::string TimeSpan::ToHms() const {
    std::string out;
    TwoDigits(out, Hours());
    out += ':';
    TwoDigits(out, Minutes());
    out += ':';
    TwoDigits(out, Seconds());
    return out;
}
