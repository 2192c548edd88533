#pragma once

#include "render/Gl.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace render {

class GlState;

// A quad of one glyph: its corners relative to the pen on the baseline (y up) and its place in the
// atlas, in baked pixels.
struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
    bool visible = false;
};

// Which of the two faces a text draws in: the plain one for reading, the heavy display one for
// titles, numbers and buttons.
enum class FontStyle : int { Body = 0, Display = 1 };

// A TrueType or OpenType font baked into a signed-distance atlas (one channel), so text stays sharp at
// any size and can be outlined. Each character is baked the first time it is drawn (a boot draws only a
// few dozen), from the font or else the first fallback font that has it (Chinese, Japanese, Korean).
// An optional display face shares the atlas, so switching faces costs no draw; it falls back to the
// plain font's chain. A character no font has, or one that no longer fits the atlas, draws as a box.
class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads and bakes the font (no GL needed). False with a message when the file is missing or broken.
    bool Load(const std::string& ttfPath, std::string& error);
    // Another font for the characters the main one lacks. False with a message when it cannot be read.
    bool AddFallback(const std::string& ttfPath, std::string& error);
    // The face for FontStyle::Display; until one loads, Display draws in the plain font. False with a
    // message when it cannot be read. Its vertical metrics are scaled to the plain font's, so a line
    // holds the same height in either face.
    bool LoadDisplay(const std::string& path, std::string& error);
    // Uploads the atlas; needs the GL context. Glyphs baked later are uploaded as they are baked.
    void Upload(GlState& state);
    GLuint Texture() const { return m_texture; }

    // Pixel size the glyph metrics are baked at; scale them by size / BakeSize().
    static constexpr float BakeSize() { return 48.0f; }
    const Glyph& Get(std::uint32_t codepoint, FontStyle style = FontStyle::Body) const;
    // Extra advance between two characters, baked pixels.
    float Kerning(std::uint32_t left, std::uint32_t right, FontStyle style = FontStyle::Body) const;
    float Ascent() const { return m_ascent; }
    float Descent() const { return m_descent; } // negative
    float LineHeight() const { return m_ascent - m_descent + m_lineGap; }

    // Width in pixels of one line at `size` (stops at a line feed).
    float LineWidth(std::string_view text, float size, FontStyle style = FontStyle::Body) const;

    // The next UTF-8 character at `i`, advancing `i`; malformed bytes read as U+FFFD.
    static std::uint32_t NextCodepoint(std::string_view text, std::size_t& i);

    static constexpr int kAtlasSize = 1024;

private:
    static constexpr std::uint32_t kFirstKerned = 32, kLastKerned = 126;
    struct Face;
    struct Packer {
        int x = 1, y = 1, shelf = 0;
        bool Place(int w, int h, int& outX, int& outY);
    };

    // The codepoint baked from the first face of the style's chain that has it; the box when none has
    // it or the atlas is full.
    Glyph Bake(std::uint32_t codepoint, FontStyle style) const;
    bool BakeFrom(const Face& face, int index, Glyph& g) const;
    static std::vector<float> KerningTable(const Face& face);

    static constexpr std::size_t kStyles = 2;
    // ASCII and Latin-1 of each style, baked on first use.
    mutable std::array<std::array<Glyph, 256>, kStyles> m_glyphs{};
    mutable std::array<std::array<bool, 256>, kStyles> m_baked{};
    Glyph m_box;
    std::array<std::vector<float>, kStyles> m_kerning; // ASCII pairs
    std::vector<std::unique_ptr<Face>> m_faces;        // the main font first
    std::unique_ptr<Face> m_display;
    mutable Packer m_packer;
    // Beyond Latin-1, baked on first use; the key holds the style above the codepoint's 21 bits.
    mutable std::unordered_map<std::uint32_t, Glyph> m_late;
    mutable std::vector<std::uint8_t> m_atlas;
    float m_ascent = 0, m_descent = 0, m_lineGap = 0;
    GLuint m_texture = 0;
    GlState* m_state = nullptr;
};

} // namespace render
