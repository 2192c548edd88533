/*
 * Implements calendar dates on one count of 100 ns ticks, using the chrono calendar for days and
 * the C library for the local zone. Text enters through Parse, which tries the ISO reader, then
 * the general one; both fill a Parts record, and FromParts checks its ranges and turns it into
 * ticks. Now and Today derive from UtcNow, the one place that reads the system clock and adds the
 * shift. The conversions between local time and UTC clamp their result to the supported range,
 * while parsing refuses what falls outside it.
 */
#include "core/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

using namespace std::chrono;

// The tick count at 1970-01-01 00:00, which is 719,162 days of 864,000,000,000 ticks; it links the
// system clock to this count.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Ticks added to the system clock in UtcNow. Successive shifts add up until the reset.
std::int64_t g_clockShift = 0;

sys_days FirstDay() {
    return sys_days(year(1) / January / 1);
}

// Expects ticks of zero or more: the division drops the time of day, but for a negative count it
// would round towards zero and give a day too late.
year_month_day Ymd(std::int64_t ticks) {
    return year_month_day(FirstDay() + days(ticks / TimeSpan::TicksPerDay));
}

// The local zone's offset from UTC at a UTC instant; 0 outside the range the C library handles.
std::int64_t OffsetAtUtc(std::int64_t utcTicks) {
    const std::time_t t = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / TimeSpan::TicksPerSecond);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

std::int64_t OffsetAtLocal(std::int64_t localTicks) {
    // The offset of the instant this wall-clock time maps to; two passes settle it near a change.
    const std::int64_t guess = OffsetAtUtc(localTicks);
    // With an offset of two hours, local 13:00 first looks up 13:00 UTC, then the right instant,
    // 11:00 UTC.
    return OffsetAtUtc(localTicks - guess);
}

// Keeps a zone offset or clock shift from pushing a date near either end out of the range the
// calendar methods expect.
DateTime Clamp(std::int64_t ticks, DateTimeKind kind) {
    if (ticks < 0) ticks = 0;
    if (ticks > DateTime::MaxTicks) ticks = DateTime::MaxTicks;
    return DateTime(ticks, kind);
}

// Fills with zeros on the left: 7 at width 2 gives "07". A longer number is written whole.
void Pad(std::string& out, long long v, int width) {
    std::string digits = std::to_string(v);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

// A cursor over the text being parsed.
struct Reader {
    // Take and TakeWord move the cursor only on success, but Number keeps the digits it has passed
    // even when it returns -1, so a failed reader cannot be reused from its start.
    std::string_view s;
    std::size_t i = 0;

    bool Done() const { return i >= s.size(); }
    bool Peek(char c) const { return i < s.size() && s[i] == c; }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++i;
        return true;
    }
    void Spaces() {
        while (Peek(' ')) ++i;
    }
    // Between `min` and `max` digits; -1 when there are fewer than `min`.
    long long Number(int min, int max, int* count = nullptr) {
        long long v = 0;
        int n = 0;
        // Stops at `max` digits and leaves the rest for the next step: with a limit of 2, "123"
        // gives 12 and the cursor stands on the 3.
        while (n < max && i < s.size() && s[i] >= '0' && s[i] <= '9') {
            v = v * 10 + (s[i++] - '0');
            ++n;
        }
        if (count) *count = n;
        return n < min ? -1 : v;
    }
    // `w` must be in capitals, since only the text is folded to upper case.
    bool TakeWord(std::string_view w) {
        if (s.size() - i < w.size()) return false;
        for (std::size_t k = 0; k < w.size(); ++k) {
            char c = s[i + k];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (c != w[k]) return false;
        }
        i += w.size();
        return true;
    }
};

// Parts the text leaves out stay zero, so a date alone means midnight.
struct Parts {
    long long year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, fraction = 0;
    bool hasOffset = false;
    std::int64_t offsetTicks = 0;
};

// hh:mm[:ss[.fffffff]]
bool ReadTime(Reader& r, Parts& p, bool allowFraction) {
    p.hour = r.Number(1, 2);
    if (p.hour < 0 || !r.Take(':')) return false;
    p.minute = r.Number(2, 2);
    if (p.minute < 0) return false;
    if (r.Take(':')) {
        p.second = r.Number(2, 2);
        if (p.second < 0) return false;
        if (allowFraction && r.Take('.')) {
            int n = 0;
            p.fraction = r.Number(1, 7, &n);
            if (p.fraction < 0) return false;
            // Scales the digits to ticks: ".5" reads 5 with n = 1, and six more factors of ten
            // make 5,000,000 ticks, half a second. An eighth digit is left unread and makes the
            // whole text fail.
            for (; n < 7; ++n) p.fraction *= 10;
        }
    }
    return true;
}

bool ReadIso(Reader& r, Parts& p) {
    p.year = r.Number(4, 4);
    if (p.year < 0 || !r.Take('-')) return false;
    p.month = r.Number(1, 2);
    if (p.month < 0 || !r.Take('-')) return false;
    p.day = r.Number(1, 2);
    if (p.day < 0) return false;
    if (r.Done()) return true;
    if (!r.Take('T') && !r.Take(' ')) return false;
    if (!ReadTime(r, p, true)) return false;
    r.Spaces();
    if (r.Take('Z')) {
        p.hasOffset = true;
    } else if (r.Peek('+') || r.Peek('-')) {
        const bool negative = r.Take('-');
        if (!negative) r.Take('+');
        const long long h = r.Number(2, 2);
        // The colon is optional, so "+0530" reads like "+05:30".
        r.Take(':');
        const long long m = r.Number(2, 2);
        if (h < 0 || m < 0 || h > 14 || m > 59) return false;
        p.hasOffset = true;
        // The sign covers hours and minutes together: "-05:30" is -330 minutes.
        p.offsetTicks = (h * 60 + m) * TimeSpan::TicksPerMinute * (negative ? -1 : 1);
    }
    return r.Done();
}

// The month comes first: "5/1/2024" is the first of May.
bool ReadGeneral(Reader& r, Parts& p) {
    p.month = r.Number(1, 2);
    if (p.month < 0 || !r.Take('/')) return false;
    p.day = r.Number(1, 2);
    if (p.day < 0 || !r.Take('/')) return false;
    p.year = r.Number(4, 4);
    if (p.year < 0) return false;
    r.Spaces();
    if (r.Done()) return true;
    if (!ReadTime(r, p, false)) return false;
    r.Spaces();
    const bool am = r.TakeWord("AM");
    const bool pm = !am && r.TakeWord("PM");
    if (am || pm) {
        if (p.hour < 1 || p.hour > 12) return false;
        // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13. Without either word the hour is
        // taken on the 24-hour clock.
        p.hour = p.hour % 12 + (pm ? 12 : 0);
    }
    return r.Done();
}

} // namespace

std::optional<DateTime> DateTime::FromParts(int y, int mo, int d, int h, int mi, int s,
                                            std::int64_t fractionTicks, DateTimeKind kind) {
    const year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // ok() knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 is refused.
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || !ymd.ok()) return std::nullopt;
    // Hour 24 and second 60 are refused, not carried over.
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    if (fractionTicks < 0 || fractionTicks >= TimeSpan::TicksPerSecond) return std::nullopt;
    const std::int64_t dayCount = (sys_days(ymd) - FirstDay()).count();
    return DateTime(dayCount * TimeSpan::TicksPerDay + h * TimeSpan::TicksPerHour +
                        mi * TimeSpan::TicksPerMinute + s * TimeSpan::TicksPerSecond + fractionTicks,
                    kind);
}

DateTime DateTime::UtcNow() {
    // One tick is a ten-millionth of a second, hence the ratio.
    const auto since = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(
        system_clock::now().time_since_epoch());
    return Clamp(kUnixEpochTicks + since.count() + g_clockShift, DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::Today() {
    return Now().Date();
}

void DateTime::ShiftClock(TimeSpan by) {
    g_clockShift += by.Ticks();
}

void DateTime::ResetClockShift() {
    g_clockShift = 0;
}

int DateTime::Year() const {
    return static_cast<int>(Ymd(m_ticks).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(Ymd(m_ticks).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(Ymd(m_ticks).day()));
}

// Rounds to the nearest tick, so 0.5 adds 432,000,000,000. The result is not clamped.
DateTime DateTime::AddDays(double d) const {
    return Add(
        TimeSpan(static_cast<std::int64_t>(std::llround(d * static_cast<double>(TimeSpan::TicksPerDay)))));
}

DateTime DateTime::ToLocalTime() const {
    if (m_kind == DateTimeKind::Local) return *this;
    return Clamp(m_ticks + OffsetAtUtc(m_ticks), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (m_kind == DateTimeKind::Utc) return *this;
    return Clamp(m_ticks - OffsetAtLocal(m_ticks), DateTimeKind::Utc);
}

std::string DateTime::ToRoundTrip() const {
    std::string out;
    Pad(out, Year(), 4);
    out += '-';
    Pad(out, Month(), 2);
    out += '-';
    Pad(out, Day(), 2);
    out += 'T';
    Pad(out, Hour(), 2);
    out += ':';
    Pad(out, Minute(), 2);
    out += ':';
    Pad(out, Second(), 2);
    out += '.';
    Pad(out, m_ticks % TimeSpan::TicksPerSecond, 7);
    if (m_kind == DateTimeKind::Utc) {
        out += 'Z';
    } else if (m_kind == DateTimeKind::Local) {
        const std::int64_t minutes = OffsetAtLocal(m_ticks) / TimeSpan::TicksPerMinute;
        out += minutes < 0 ? '-' : '+';
        // The sign is already written, so the parts use the absolute value: -30 minutes gives
        // "-00:30", where a plain division would lose the minus.
        Pad(out, std::llabs(minutes) / 60, 2);
        out += ':';
        Pad(out, std::llabs(minutes) % 60, 2);
    }
    return out;
}

std::string DateTime::ToGeneralText() const {
    std::string out = std::to_string(Month()) + '/' + std::to_string(Day()) + '/';
    Pad(out, Year(), 4);
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int h = Hour() % 12 == 0 ? 12 : Hour() % 12;
    out += ' ' + std::to_string(h) + ':';
    Pad(out, Minute(), 2);
    out += ':';
    Pad(out, Second(), 2);
    out += Hour() < 12 ? " AM" : " PM";
    return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    Parts p;
    Reader iso{text};
    if (!ReadIso(iso, p)) {
        // Clears what the failed attempt left behind, such as a year of -1 for "5/1/2024".
        p = Parts{};
        Reader general{text};
        if (!ReadGeneral(general, p)) return std::nullopt;
    }
    const auto wall = FromParts(static_cast<int>(p.year), static_cast<int>(p.month), static_cast<int>(p.day),
                                static_cast<int>(p.hour), static_cast<int>(p.minute),
                                static_cast<int>(p.second), p.fraction);
    if (!wall) return std::nullopt;
    // Without an offset the zone is unknown, so the time stays as written, with the kind
    // unspecified.
    if (!p.hasOffset) return wall;
    // "13:45+02:00" is 11:45 UTC, which then moves to the local zone.
    const std::int64_t utc = wall->Ticks() - p.offsetTicks;
    // An offset can carry a valid wall time past either end: 0001-01-01 00:00 at +01:00 would fall
    // before tick 0.
    if (utc < 0 || utc > MaxTicks) return std::nullopt;
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}
