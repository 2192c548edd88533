/*
 * Turns TrueType outlines into signed-distance glyphs packed in one atlas that both styles share.
 * Load comes first: it drops the fallbacks, the display face and the cached glyphs, and fills the
 * kerning tables. AddFallback and LoadDisplay then extend the lookup and discard cached results
 * that may have changed. Get serves glyphs from its caches; a miss goes through Bake, which picks
 * a face, and BakeFrom, which packs and stores the bitmap. Upload sends the atlas as it stands,
 * and glyphs baked after that send just their own rectangle.
 */
#include "render/Font.h"

#include "render/GlState.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace render {
namespace {

constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
// The display face bakes with its edge this much further out, about 1.3 baked pixels: heavier
// strokes, still inside the padding with the outline around them.
constexpr unsigned char kDisplayOnEdge = 156;
// The stored distance changes by about 21.3 per baked pixel, so from 128 on the outline it falls
// to 0 six pixels outside, just where the padding ends.
constexpr float kDistanceScale = 128.0f / kPadding;

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(file)),
                                      std::istreambuf_iterator<char>());
}

// Empty when the face is read; else why not. The distance baker follows straight and quadratic
// outlines only, so a face of cubic (PostScript) outlines would bake as scraps.
std::string ReadFace(const std::string& path, std::vector<unsigned char>& ttf, stbtt_fontinfo& info) {
    ttf = ReadFile(path);
    if (ttf.empty()) return "cannot read the font " + path;
    std::string notAFont = "the font " + path + " is not a TrueType font";
    if (ttf.size() < 12) return notAFont;
    // The offset is -1 for a file that is no font at all, which the reader would follow.
    const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) return notAFont;
    if (info.cff.size > 0) return "the font " + path + " has PostScript outlines; use its TrueType version";
    return {};
}

} // namespace

struct Font::Face {
    // The reader keeps a pointer into these bytes, so they must stay unchanged for as long as
    // `info` is used.
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    float scale = 1.0f;
};

// Shelf packing of glyph bitmaps into the atlas.
bool Font::Packer::Place(int w, int h, int& outX, int& outY) {
    // Each glyph leaves one free texel after it, so linear filtering does not pick up its
    // neighbour. With x = 1000 and w = 30 the sum is 1031, past 1024, so the glyph starts a new
    // shelf below the tallest one of the old shelf.
    if (x + w + 1 > Font::kAtlasSize) {
        x = 1;
        y += shelf + 1;
        shelf = 0;
    }
    // Neither the outputs nor `shelf` are touched on failure, so a lower glyph may still fit
    // later.
    if (y + h + 1 > Font::kAtlasSize) return false;
    outX = x;
    outY = y;
    x += w + 1;
    shelf = std::max(shelf, h);
    return true;
}

// Defined here rather than in the header because the unique_ptr members need the complete Face.
Font::Font() = default;

// Once Upload has made the texture, the GL context must still be current here.
Font::~Font() {
    if (m_texture) glDeleteTextures(1, &m_texture);
}

bool Font::BakeFrom(const Face& face, int index, Glyph& g) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * face.scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The face is recognised by its address, so the display face must be passed as the object
    // m_display owns.
    const unsigned char onEdge = &face == m_display.get() ? kDisplayOnEdge : kOnEdge;
    unsigned char* sdf = stbtt_GetGlyphSDF(&face.info, face.scale, index, kPadding, onEdge, kDistanceScale,
                                           &w, &h, &xoff, &yoff);
    if (!sdf) return true; // a blank glyph such as the space
    int ax = 0, ay = 0;
    const bool placed = m_packer.Place(w, h, ax, ay);
    if (placed) {
        for (int row = 0; row < h; ++row)
            std::copy_n(sdf + row * w, w, m_atlas.begin() + (ay + row) * kAtlasSize + ax);
        const float inv = 1.0f / kAtlasSize;
        g.x0 = static_cast<float>(xoff);
        g.x1 = static_cast<float>(xoff + w);
        // The baker measures y downwards from the baseline and Glyph measures it upwards, so the
        // sign flips and the bottom row becomes y0. With yoff = -40 and h = 46, y1 is 40 and y0 is
        // -6; v0 likewise takes the bottom row.
        g.y0 = -static_cast<float>(yoff + h);
        g.y1 = -static_cast<float>(yoff);
        g.u0 = static_cast<float>(ax) * inv;
        g.u1 = static_cast<float>(ax + w) * inv;
        g.v0 = static_cast<float>(ay + h) * inv;
        g.v1 = static_cast<float>(ay) * inv;
        g.visible = true;
        if (m_texture) {
            m_state->BindTexture(m_texture);
            // Rows are w bytes with no filler, while GL by default expects each to start on a
            // multiple of four.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w, h, GL_RED, GL_UNSIGNED_BYTE, sdf);
        }
    }
    stbtt_FreeSDF(sdf, nullptr);
    return placed;
}

Glyph Font::Bake(std::uint32_t codepoint, FontStyle style) const {
    Glyph g;
    if (style == FontStyle::Display) {
        // What the display face lacks draws as the plain style does, sharing its glyph.
        const int index = stbtt_FindGlyphIndex(&m_display->info, static_cast<int>(codepoint));
        if (index == 0 && codepoint != ' ') return Get(codepoint, FontStyle::Body);
        return BakeFrom(*m_display, index, g) ? g : m_box;
    }
    for (const auto& face : m_faces) {
        const int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint));
        // Index 0 means the face lacks the character, so the next one is tried; the space is taken
        // from the first face regardless.
        if (index == 0 && codepoint != ' ') continue;
        return BakeFrom(*face, index, g) ? g : m_box;
    }
    return m_box;
}

bool Font::AddFallback(const std::string& ttfPath, std::string& error) {
    auto face = std::make_unique<Face>();
    if (std::string why = ReadFace(ttfPath, face->ttf, face->info); !why.empty()) {
        error = "fallback: " + why;
        return false;
    }
    face->scale = stbtt_ScaleForPixelHeight(&face->info, BakeSize());
    m_faces.push_back(std::move(face));
    // Characters missed so far may be in this font.
    std::erase_if(m_late, [this](const auto& entry) {
        // Each packed glyph has its own atlas corner, so a matching corner marks a copy of the
        // box.
        return entry.second.u0 == m_box.u0 && entry.second.v0 == m_box.v0;
    });
    return true;
}

bool Font::LoadDisplay(const std::string& path, std::string& error) {
    auto face = std::make_unique<Face>();
    if (std::string why = ReadFace(path, face->ttf, face->info); !why.empty()) {
        error = "display: " + why + " (Debian package fonts-comfortaa)";
        return false;
    }
    face->scale = stbtt_ScaleForPixelHeight(&face->info, BakeSize());
    m_display = std::move(face);
    m_kerning[static_cast<std::size_t>(FontStyle::Display)] = KerningTable(*m_display);
    // What the display style baked before came from the plain font.
    m_baked[static_cast<std::size_t>(FontStyle::Display)].fill(false);
    // Display is style 1, stored from bit 24 up, so this drops its entries and keeps those of
    // Body.
    std::erase_if(m_late, [](const auto& entry) { return (entry.first >> 24) != 0; });
    return true;
}

std::vector<float> Font::KerningTable(const Face& face) {
    // Both ends count, giving 95 characters and a table of 95 x 95 advances, with the left
    // character choosing the row.
    const std::uint32_t n = kLastKerned - kFirstKerned + 1;
    std::vector<float> table(static_cast<std::size_t>(n) * n, 0.0f);
    for (std::uint32_t a = 0; a < n; ++a)
        for (std::uint32_t b = 0; b < n; ++b)
            table[a * n + b] =
                static_cast<float>(stbtt_GetCodepointKernAdvance(
                    &face.info, static_cast<int>(a + kFirstKerned), static_cast<int>(b + kFirstKerned))) *
                face.scale;
    return table;
}

bool Font::Load(const std::string& ttfPath, std::string& error) {
    // The new face is read in full before any member changes, so a failed load leaves the current
    // font working.
    auto face = std::make_unique<Face>();
    if (std::string why = ReadFace(ttfPath, face->ttf, face->info); !why.empty()) {
        error = why + " (Debian package fonts-dejavu-core)";
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&face->info, BakeSize());
    face->scale = scale;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    m_ascent = static_cast<float>(ascent) * scale;
    m_descent = static_cast<float>(descent) * scale;
    m_lineGap = static_cast<float>(gap) * scale;
    m_faces.clear();
    m_display.reset();
    m_late.clear();
    m_packer = Packer{};
    m_faces.push_back(std::move(face));

    m_atlas.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    m_box = Glyph{}; // what a face lacks bakes as this: nothing yet
    // Bake hands back m_box when the face lacks the hollow square, and that is still invisible
    // here, which is how the next line knows to try the question mark.
    m_box = Bake(0x25A1, FontStyle::Body);
    if (!m_box.visible) m_box = Bake('?', FontStyle::Body);
    for (auto& baked : m_baked) baked.fill(false);
    // Both styles start with the main font's pairs, as Kerning does not check whether a display
    // face exists.
    for (auto& table : m_kerning) table = KerningTable(*m_faces.front());
    return true;
}

void Font::Upload(GlState& state) {
    // Kept for the uploads of glyphs baked later, so the state object must outlive them.
    m_state = &state;
    if (!m_texture) glGenTextures(1, &m_texture);
    state.BindTexture(m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 m_atlas.data());
    // The default minifying filter wants mipmaps, which this texture does not have; blending
    // neighbouring distances also keeps scaled edges smooth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Though const, a miss writes the atlas and, after Upload, calls GL. The reference stays good
// while other glyphs are added, but loading another face can replace or erase the entry.
const Glyph& Font::Get(std::uint32_t codepoint, FontStyle style) const {
    if (!m_display) style = FontStyle::Body;
    const auto s = static_cast<std::size_t>(style);
    if (codepoint < 256 && (codepoint >= 32 && (codepoint < 127 || codepoint >= 160))) {
        if (!m_baked[s][codepoint]) {
            m_glyphs[s][codepoint] = Bake(codepoint, style);
            m_baked[s][codepoint] = true;
        }
        return m_glyphs[s][codepoint];
    }
    // Control characters (0 to 31 and 127 to 159) and values past the Unicode range end here as
    // the box.
    if (codepoint < 256 || codepoint > 0x10FFFF || m_faces.empty()) return m_box;
    // Display U+4E00 gets the key 0x01004E00, apart from Body's 0x00004E00.
    const std::uint32_t key = codepoint | (static_cast<std::uint32_t>(s) << 24);
    if (auto it = m_late.find(key); it != m_late.end()) return it->second;
    return m_late.emplace(key, Bake(codepoint, style)).first->second;
}

float Font::Kerning(std::uint32_t left, std::uint32_t right, FontStyle style) const {
    if (left < kFirstKerned || left > kLastKerned || right < kFirstKerned || right > kLastKerned) return 0.0f;
    const std::uint32_t n = kLastKerned - kFirstKerned + 1;
    // For 'A' and 'V' this is 33 * 95 + 54 = 3189. Load must have filled the tables.
    return m_kerning[static_cast<std::size_t>(style)][(left - kFirstKerned) * n + (right - kFirstKerned)];
}

float Font::LineWidth(std::string_view text, float size, FontStyle style) const {
    float width = 0.0f;
    // Zero lies outside the kerned range, so the first character gets no kerning.
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t c = NextCodepoint(text, i);
        if (c == '\n') break;
        width += Kerning(previous, c, style) + Get(c, style).advance;
        previous = c;
    }
    // The sum is in baked pixels: 96 of them at size 24 give 96 * 24 / 48 = 48.
    return width * size / BakeSize();
}

// `i` must be below the length on entry, and it moves on by at least one byte, so a caller's loop
// ends. The lead byte tells how many continuation bytes follow, each adding six bits: E2 96 A1
// gives 2, then 0x96, then U+25A1.
std::uint32_t Font::NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = byte(i);
    int extra = 0;
    std::uint32_t c = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        // A continuation byte with no lead, or a byte from F8 up, is skipped alone.
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text uses up the rest as one replacement character.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const std::uint8_t b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Stops on the byte that broke the sequence, so a valid character starting there is
            // still read.
            i += static_cast<std::size_t>(k);
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

} // namespace render
