/*
 * Checks how a label's text is split into runs, each a stretch of one font size on one line.
 * RunsOf turns a label's runs into plain values, so a whole split is compared in one expectation
 * and printed readably when it differs. A table drives the parsing cases at font size 40, and a
 * separate test changes the settings of a label that already has text.
 */
#include "engine/ui/Text.h"
#include "engine/frame/Engine.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LabelRun {
    std::string text;
    int size;
    int line;
    bool operator==(const LabelRun&) const = default;
};

std::vector<LabelRun> RunsOf(const engine::Text& t) {
    std::vector<LabelRun> out;
    for (const engine::TextRun& r : t.Runs()) out.push_back({std::string(r.text), r.fontSize, r.line});
    return out;
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of LabelRun.
void PrintTo(const LabelRun& r, std::ostream* os) {
    *os << "{\"" << r.text << "\", " << r.size << ", " << r.line << "}";
}

struct RichCase {
    const char* name;
    std::string text;
    std::vector<LabelRun> runs;
};

void PrintTo(const RichCase& c, std::ostream* os) {
    *os << c.name;
}

class RichText : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichText, SplitsIntoRunsPerSizeAndLine) {
    engine::Engine engine;
    auto* text = engine.GetScene().CreateNode("Label")->AddComponent<engine::Text>();
    text->SetFontSize(40);
    text->SetText(GetParam().text);
    EXPECT_EQ(RunsOf(*text), GetParam().runs);
    EXPECT_EQ(text->LineCount(), GetParam().runs.back().line + 1);
}

// A size tag counts only with a positive number and its own closing tag; otherwise it stays as
// literal text. In UnclosedOuter the one close pairs with the inner tag, so only "b" gets size 20.
// The names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, RichText,
    ::testing::Values(
        RichCase{"Plain", "Lv 12", {{"Lv 12", 40, 0}}}, RichCase{"Empty", "", {{"", 40, 0}}},
        RichCase{"WaveTitle", "Wave Reached\n<size=100>42</size>", {{"Wave Reached", 40, 0}, {"42", 100, 1}}},
        RichCase{"LinesAndBlankLine", "12.3\n\n+20%", {{"12.3", 40, 0}, {"", 40, 1}, {"+20%", 40, 2}}},
        RichCase{"MidLine", "a<size=10>b</size>c", {{"a", 40, 0}, {"b", 10, 0}, {"c", 40, 0}}},
        RichCase{"Nested", "<size=10>a<size=20>b</size>c</size>", {{"a", 10, 0}, {"b", 20, 0}, {"c", 10, 0}}},
        RichCase{"SizedLineBreak", "<size=10>a\nb</size>", {{"a", 10, 0}, {"b", 10, 1}}},
        RichCase{"Unclosed", "<size=10>a", {{"<size=10>a", 40, 0}}},
        RichCase{"UnclosedOuter", "<size=10>a<size=20>b</size>", {{"<size=10>a", 40, 0}, {"b", 20, 0}}},
        RichCase{"StrayClose", "a</size>b", {{"a</size>b", 40, 0}}},
        RichCase{"NotANumber", "<size=big>a</size>", {{"<size=big>a</size>", 40, 0}}},
        RichCase{"Zero", "<size=0>a</size>", {{"<size=0>a</size>", 40, 0}}},
        RichCase{"OtherTag", "<b>a</b>", {{"<b>a</b>", 40, 0}}}),
    [](const ::testing::TestParamInfo<RichCase>& c) { return std::string(c.param.name); });

TEST(TextLabel, FontSizeAndRichTextSwitchReparse) {
    engine::Engine engine;
    auto* text = engine.GetScene().CreateNode("Label")->AddComponent<engine::Text>();
    EXPECT_EQ(RunsOf(*text), (std::vector<LabelRun>{{"", 14, 0}}));
    text->SetText("x<size=60>y</size>");
    // Set after the text on purpose: "x" must follow the new base size while "y" keeps the 60 from
    // its tag.
    text->SetFontSize(30);
    EXPECT_EQ(RunsOf(*text), (std::vector<LabelRun>{{"x", 30, 0}, {"y", 60, 0}}));
    text->SetRichText(false);
    EXPECT_EQ(RunsOf(*text), (std::vector<LabelRun>{{"x<size=60>y</size>", 30, 0}}));
    EXPECT_EQ(text->GetText(), "x<size=60>y</size>");
}

} // namespace
