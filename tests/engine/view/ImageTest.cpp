// PNG files as the game reads them: the shipped kind decodes; a broken one is refused, whatever its header
// claims, with nothing allocated for what the file does not hold.
#include "engine/view/Image.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

std::string Chunk(const std::string& type, const std::string& data, std::uint32_t claimed) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((claimed >> shift) & 0xFF);
    return out + type + data + std::string(4, '\0');
}

std::string Header(std::uint32_t width, std::uint32_t height) {
    std::string data;
    for (const std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) data += static_cast<char>((v >> shift) & 0xFF);
    data += std::string("\x08\x06\x00\x00\x00", 5);
    return "\x89PNG\r\n\x1a\n" + Chunk("IHDR", data, 13);
}

TEST(EngineImage, BrokenFilesAreRefused) {
    const test::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not a PNG", "GIF89a"},
        {"a chunk claiming gigabytes", Header(2, 2) + Chunk("IDAT", "x", 0x7FFFFFF0u)},
        {"a chunk longer than the file", Header(2, 2) + Chunk("IDAT", "xyz", 4)},
        {"no end", Header(2, 2)},
        {"larger than 8192 on a side", Header(9000, 2) + Chunk("IEND", "", 0)},
    };
    for (const Case& c : cases) {
        dir.WriteFile("image.png", c.bytes);
        EXPECT_FALSE(engine::Image::Load(dir.File("image.png"))) << c.name;
    }
    EXPECT_FALSE(engine::Image::Load(dir.Path().string())) << "a folder";
    EXPECT_FALSE(engine::Image::Load(dir.File("missing.png")));
}

// The fuzzer's seeds and what it found: each read to its end without a fault, the seeds decoded.
TEST(EngineImage, FuzzerInputsLoadOrAreRefused) {
    const std::filesystem::path corpus =
        std::filesystem::path(LANEFIRE_ASSETS_DIR).parent_path() / "fuzz" / "corpus" / "png";
    int decoded = 0, files = 0;
    for (const auto& item : std::filesystem::directory_iterator(corpus)) {
        ++files;
        const auto image = engine::Image::Load(item.path().string());
        if (!image) continue;
        ++decoded;
        EXPECT_EQ(image->rgba.size(), static_cast<std::size_t>(image->width) * image->height * 4)
            << item.path();
    }
    EXPECT_GE(files, 2);
    EXPECT_GE(decoded, 2) << "the seeds are whole PNGs";
}

} // namespace
