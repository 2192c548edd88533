/*
 * Checks that a hash followed by exactly six or eight hex digits, in either case, parses to
 * channels from 0 to 1, and that other lengths, signs, spaces and prefixes give no colour.
 */
#include "engine/util/HexColor.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::HexColor;

TEST(EngineHexColor, ReadsSixOrEightHexDigitsAfterAHash) {
    const struct {
        const char* text;
        std::optional<glm::vec4> color;
    } cases[] = {
        {"#FF8000", glm::vec4(1.0f, 128 / 255.0f, 0.0f, 1.0f)},
        {"#ff800080", glm::vec4(1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f)},
        {"#000000", glm::vec4(0, 0, 0, 1)},
        {"#FFFFFF00", glm::vec4(1, 1, 1, 0)},
        {"#aBcDeF", glm::vec4(0xAB, 0xCD, 0xEF, 0xFF) / 255.0f},
        {"#12", std::nullopt},
        {"FF8000", std::nullopt},
        {"#FF80000", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#+12345", std::nullopt},
        {"# 12345", std::nullopt},
        {"#-12345", std::nullopt},
        {"#0x1234", std::nullopt},
        {"", std::nullopt},
    };
    // The comparison is exact: 80 in hex must give the same float as 128 / 255.
    for (const auto& c : cases) EXPECT_EQ(HexColor::Parse(c.text), c.color) << c.text;
}

} // namespace
