#pragma once

#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the lines sit inside the rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A piece of one line drawn at one font size. `text` points into the Text's display string and is
// valid until the text or font size changes.
struct TextRun {
    std::string_view text;
    int fontSize = 0;
    int line = 0;
};

// A UI text label. "\n" breaks lines; with richText, <size=N>...</size> (nestable) draws its part at
// N pixels, and a tag that is malformed or not closed is shown as written. No wrapping: lines run on.
class Text final : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    Text() { Parse(); }

    TextAnchor alignment = TextAnchor::UpperLeft;

    const std::string& GetText() const { return m_text; }
    void SetText(std::string_view text);
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    bool RichText() const { return m_richText; }
    void SetRichText(bool rich);

    // What the renderer draws: runs in reading order, every line has at least one (maybe empty) run.
    const std::vector<TextRun>& Runs() const { return m_runs; }
    int LineCount() const { return m_runs.empty() ? 0 : m_runs.back().line + 1; }

    void Reflect(Fields& f) override;

private:
    void Parse();

    std::string m_text;
    int m_fontSize = 14;
    bool m_richText = true;
    std::string m_display; // the text without its tags; runs point into it
    std::vector<TextRun> m_runs;
};

} // namespace engine
