#include "render/Font.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Glyph metrics need no GL: the atlas is filled in memory and uploaded later.
TEST(RenderFont, CharactersBeyondLatinComeFromTheFallbackFontOnFirstUse) {
    render::Font font;
    std::string error;
    ASSERT_TRUE(font.Load(render::Renderer::kFontPath, error)) << error;
    const render::Glyph box = font.Get(0x4E2D);
    ASSERT_TRUE(font.AddFallback(render::Renderer::kCjkFontPath, error)) << error;
    struct Case {
        std::uint32_t codepoint;
        const char* what;
    };
    for (const Case c : {Case{0x4E2D, "中"}, Case{0x7E41, "繁"}, Case{0x65E5, "日"}, Case{0xD55C, "한"},
                         Case{0x1EBF, "ế (Vietnamese, from the main font)"}}) {
        const render::Glyph& g = font.Get(c.codepoint);
        EXPECT_TRUE(g.visible) << c.what;
        EXPECT_TRUE(g.u0 != box.u0 || g.v0 != box.v0) << c.what << " is not the box";
        EXPECT_EQ(&font.Get(c.codepoint), &g) << c.what << " is baked once";
    }
    // Full-width characters advance about one em.
    EXPECT_NEAR(font.Get(0x4E2D).advance, render::Font::BakeSize(), render::Font::BakeSize() * 0.2f);
    // A character no font has stays the box.
    EXPECT_EQ(font.Get(0x10FFFD).u0, box.u0);
    EXPECT_EQ(font.Get(0x10FFFD).v0, box.v0);
    EXPECT_FALSE(font.AddFallback("/nonexistent/font.ttf", error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

// The display face shares the atlas and the plain font's chain: characters it lacks still come from the
// fallbacks, a failed load keeps what was there, and the plain style never changes.
TEST(RenderFont, TheDisplayStyleDrawsFromItsOwnFaceAndFallsBackToThePlainChain) {
    render::Font font;
    std::string error;
    ASSERT_TRUE(font.Load(render::Renderer::kFontPath, error)) << error;
    ASSERT_TRUE(font.AddFallback(render::Renderer::kCjkFontPath, error)) << error;
    using render::FontStyle;
    const render::Glyph plain = font.Get('8');
    // Without a display face the display style is the plain font.
    EXPECT_EQ(font.Get('8', FontStyle::Display).u0, plain.u0);
    EXPECT_FLOAT_EQ(font.LineWidth("808", 30.0f, FontStyle::Display), font.LineWidth("808", 30.0f));

    ASSERT_TRUE(font.LoadDisplay(render::Renderer::kDisplayFontPath, error)) << error;
    const render::Glyph display = font.Get('8', FontStyle::Display);
    EXPECT_TRUE(display.visible);
    EXPECT_TRUE(display.u0 != plain.u0 || display.v0 != plain.v0) << "its own glyph in the atlas";
    EXPECT_NE(display.advance, plain.advance);
    EXPECT_EQ(font.Get('8').u0, plain.u0) << "the plain style is untouched";
    EXPECT_NE(font.LineWidth("808", 30.0f, FontStyle::Display), font.LineWidth("808", 30.0f));
    const render::Glyph& cjk = font.Get(0x4E2D, FontStyle::Display);
    EXPECT_TRUE(cjk.visible);
    EXPECT_EQ(cjk.u0, font.Get(0x4E2D).u0) << "from the CJK fallback, baked once for both styles' looks";

    const std::string notAFont = ::testing::TempDir() + "not-a-font.ttf";
    std::ofstream(notAFont) << "{\"json\": true}";
    struct Case {
        std::string path, says;
    };
    for (const Case& c :
         {Case{"/nonexistent/display.ttf", "cannot read"}, Case{notAFont, "not a TrueType"}}) {
        error.clear();
        EXPECT_FALSE(font.LoadDisplay(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(font.Get('8', FontStyle::Display).u0, display.u0) << "the display face stays";
    }
}

} // namespace
