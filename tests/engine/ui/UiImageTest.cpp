/*
 * Builds meshes for UI images and measures them instead of comparing exact vertices. A helper
 * reduces the triangles to covered area, centroid and winding in uv space, which the fill cases
 * compare with expected values. The sprite tests look at vertex positions, native size and
 * clamping.
 */
#include "UiTestScene.h"

#include "engine/view/Sprite.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::FillMethod;
using engine::UiVertex;

struct Coverage {
    float area = 0;        // in unit-square (uv) terms
    glm::vec2 centroid{0}; // ditto
    bool counterClockwise = true;
};

// Reads three vertices per triangle and takes half the cross product of two edges as signed area:
// (0, 0), (1, 0), (1, 1) gives +0.5, and the reverse order -0.5. Each triangle's centre is
// weighted by its area. A zero-area triangle also clears the winding flag, while an empty mesh
// leaves area 0 and the flag true.
Coverage Cover(const std::vector<UiVertex>& mesh) {
    Coverage c;
    for (std::size_t i = 0; i + 2 < mesh.size(); i += 3) {
        const glm::vec2 a = mesh[i].uv, b = mesh[i + 1].uv, d = mesh[i + 2].uv;
        const float area = 0.5f * ((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y));
        c.counterClockwise = c.counterClockwise && area > 0;
        c.area += area;
        c.centroid += area * (a + b + d) / 3.0f;
    }
    if (c.area > 0) c.centroid /= c.area;
    return c;
}

struct FillCase {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;
    glm::vec2 centroid; // only its side of the centre (each coordinate <, = or > 0.5) is checked
};

class ImageFill : public ::testing::TestWithParam<FillCase> {
protected:
    UiTestScene ui;
};

// The filled part covers `amount` of the rectangle (radial fills at whole eighths), starting at the
// origin and going the right way round.
TEST_P(ImageFill, CoversTheFilledPart) {
    const FillCase c = GetParam();
    engine::UiImage* image = ui.Image("Bar", ui.canvasNode, {0, 0}, 100);
    image->type = engine::ImageType::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->SetFillAmount(c.amount);
    std::vector<UiVertex> mesh;
    image->BuildMesh(mesh);

    const Coverage cover = Cover(mesh);
    EXPECT_NEAR(cover.area, c.area, 1e-4f);
    // An empty fill has no centroid or winding to compare.
    if (c.area == 0) return;
    EXPECT_TRUE(cover.counterClockwise);
    for (int axis = 0; axis < 2; ++axis) {
        // Measured from the centre, both values must have the same sign: an expected 0.125 becomes
        // -0.375, so the product is positive only if the actual centroid is also below 0.5.
        const float expected = c.centroid[axis] - 0.5f, actual = cover.centroid[axis] - 0.5f;
        if (expected == 0)
            EXPECT_NEAR(actual, 0, 1e-4f) << "axis " << axis;
        else
            EXPECT_GT(actual * expected, 0) << "axis " << axis;
    }
    for (const UiVertex& v : mesh) {
        // Position and uv must stay tied together, so a partial fill crops the picture instead of
        // squeezing it.
        EXPECT_NEAR(v.position.x, -50 + 100 * v.uv.x, 1e-3f);
        EXPECT_NEAR(v.position.y, -50 + 100 * v.uv.y, 1e-3f);
    }
}

// Radial origins run 0 bottom, 1 right, 2 top, 3 left. Each eighth turn from an edge middle to a
// corner is a triangle of area 0.5 * 0.5 * 0.5 = 0.125, so at whole eighths the area equals the
// amount; between them it would not.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFill,
    ::testing::Values(
        FillCase{FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {0.125f, 0.5f}},
        FillCase{FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {0.875f, 0.5f}},
        FillCase{FillMethod::Horizontal, 0, true, 0.0f, 0.0f, {}},
        FillCase{FillMethod::Vertical, 1, true, 0.5f, 0.5f, {0.5f, 0.75f}},
        FillCase{FillMethod::Vertical, 0, true, 1.0f, 1.0f, {0.5f, 0.5f}},
        // Clockwise from the bottom (6 o'clock) goes to the left first.
        FillCase{FillMethod::Radial360, 0, true, 0.25f, 0.25f, {0.2f, 0.2f}},
        FillCase{FillMethod::Radial360, 0, false, 0.25f, 0.25f, {0.8f, 0.2f}},
        FillCase{FillMethod::Radial360, 2, true, 0.5f, 0.5f, {0.8f, 0.5f}},
        FillCase{FillMethod::Radial360, 3, true, 0.125f, 0.125f, {0.2f, 0.8f}},
        FillCase{FillMethod::Radial360, 1, false, 0.875f, 0.875f, {0.4f, 0.6f}}, // short of right-below
        FillCase{FillMethod::Radial360, 0, true, 1.0f, 1.0f, {0.5f, 0.5f}}));

class ImageSprite : public ::testing::Test {
protected:
    UiTestScene ui;
    engine::UiImage* image = ui.Image("Icon", ui.canvasNode, {0, 0}, 100);
    std::shared_ptr<engine::Sprite> wide = engine::Sprite::FromImage(
        "Atlas/Test/wide", engine::Image{200, 100, std::vector<std::uint8_t>(200 * 100 * 4)});
};

TEST_F(ImageSprite, PreserveAspectFitsTheSpriteAroundThePivot) {
    image->sprite = wide;
    image->preserveAspect = true;
    std::vector<UiVertex> mesh;
    image->BuildMesh(mesh);
    ASSERT_EQ(mesh.size(), 6u);
    // A 2:1 sprite in a 100 x 100 rectangle shrinks to 100 x 50, which the central pivot places
    // from -25 to 25.
    for (const UiVertex& v : mesh) EXPECT_NEAR(v.position.y, v.uv.y * 50 - 25, 1e-4f);

    image->GetRectTransform()->SetPivot({0, 0});
    // The same vector is passed again, so BuildMesh has to replace its contents; old vertices at y
    // = -25 would fail the checks below.
    image->BuildMesh(mesh);
    for (const UiVertex& v : mesh) {
        EXPECT_NEAR(v.position.y, v.uv.y * 50, 1e-4f);
        EXPECT_NEAR(v.position.x, v.uv.x * 100, 1e-4f);
    }
}

TEST_F(ImageSprite, NativeSizeIsTheSpritesPixelSize) {
    image->SetNativeSize(); // no sprite: nothing changes
    EXPECT_EQ(image->GetRectTransform()->Size(), glm::vec2(100, 100));
    image->sprite = wide;
    image->SetNativeSize();
    EXPECT_EQ(image->GetRectTransform()->Size(), glm::vec2(200, 100));
}

TEST_F(ImageSprite, FillAmountIsClamped) {
    // The setter clamps to 0..1, so reading the amount back gives the limit rather than the value
    // passed.
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->FillAmount(), 1.0f);
    image->SetFillAmount(-0.5f);
    EXPECT_EQ(image->FillAmount(), 0.0f);
}

} // namespace
