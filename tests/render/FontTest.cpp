#include "render/Font.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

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

} // namespace
