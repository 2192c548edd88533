/*
 * Turns the label's source text into runs, pieces of one line that share a font size. The setters,
 * when a value really changes, and Reflect end in Parse, which rebuilds the display string and the
 * runs from scratch, so views taken from earlier runs no longer hold. Parse opens a tag only once
 * FindClose has found its end, and keeps a stack of sizes and closing positions for the nesting.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Fields.h"

namespace engine {
namespace {

constexpr std::string_view kClose = "</size>";
constexpr int kMaxDepth = 16;

// "<size=N>" at `at` with N a positive whole number: its length and N.
bool ParseOpen(std::string_view s, std::size_t at, std::size_t& length, int& value) {
    constexpr std::string_view open = "<size=";
    if (s.compare(at, open.size(), open) != 0) return false;
    std::size_t i = at + open.size();
    long long v = 0;
    const std::size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 100000) v = v * 10 + (s[i++] - '0');
    // The digit loop stops once v reaches 100000, which keeps v well inside int: after 1234567 the
    // 7 is left where '>' must stand, and the tag is refused.
    if (i == digits || i >= s.size() || s[i] != '>' || v <= 0) return false;
    length = i + 1 - at;
    value = static_cast<int>(v);
    return true;
}

// Where the "</size>" that closes a tag ending at `from` starts, or npos.
std::size_t FindClose(std::string_view s, std::size_t from) {
    int depth = 1;
    for (std::size_t i = from; i < s.size();) {
        std::size_t length = 0;
        int value = 0;
        if (s.compare(i, kClose.size(), kClose) == 0) {
            if (--depth == 0) return i;
            i += kClose.size();
        } else if (ParseOpen(s, i, length, value)) {
            // With two opening tags and one closing tag, the count from the first goes 1, 2, 1 and
            // never reaches 0, so the first is shown as written while the second still applies.
            ++depth;
            i += length;
        } else {
            ++i;
        }
    }
    return std::string_view::npos;
}

} // namespace

void Text::SetText(std::string_view text) {
    if (text == m_text) return;
    m_text = text;
    Parse();
}

void Text::SetFontSize(int size) {
    if (size == m_fontSize) return;
    m_fontSize = size;
    Parse();
}

void Text::SetRichText(bool rich) {
    if (rich == m_richText) return;
    m_richText = rich;
    Parse();
}

void Text::Parse() {
    const std::string_view s = m_text;
    m_runs.clear();
    m_display.clear();
    // Never longer than the source, so the runs' views stay valid while it grows.
    m_display.reserve(s.size());

    // Slot 0 is the label's own size, so sizes[depth] also holds outside any tag.
    int sizes[kMaxDepth + 1] = {m_fontSize};
    std::size_t closes[kMaxDepth + 1] = {};
    int depth = 0;
    int line = 0;
    bool lineHasRun = false;
    std::size_t runStart = 0;
    auto flush = [&](bool endOfLine) {
        const std::size_t length = m_display.size() - runStart;
        if (length > 0 || (endOfLine && !lineHasRun)) {
            m_runs.push_back({std::string_view(m_display.data() + runStart, length), sizes[depth], line});
            lineHasRun = true;
        }
        runStart = m_display.size();
    };

    for (std::size_t i = 0; i < s.size();) {
        if (m_richText && s[i] == '<') {
            if (depth > 0 && i == closes[depth]) {
                // Flushed before depth changes, so the text so far keeps the size it was written
                // under.
                flush(false);
                --depth;
                i += kClose.size();
                continue;
            }
            std::size_t length = 0;
            int value = 0;
            if (depth < kMaxDepth && ParseOpen(s, i, length, value)) {
                if (const std::size_t close = FindClose(s, i + length); close != std::string_view::npos) {
                    flush(false);
                    ++depth;
                    sizes[depth] = value;
                    closes[depth] = close;
                    i += length;
                    continue;
                }
            }
        }
        if (s[i] == '\n') {
            flush(true);
            ++line;
            lineHasRun = false;
            ++i;
            continue;
        }
        m_display.push_back(s[i++]);
    }
    flush(true);
}

void Text::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f.Field("text", m_text);
    f.Field("fontSize", m_fontSize);
    f.Enum("alignment", alignment);
    f.Field("richText", m_richText);
    // The fields above are bound to the members, not the setters, so the runs are rebuilt here.
    Parse();
}

} // namespace engine
