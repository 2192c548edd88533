/*
 * Renders small scenes off screen and checks the resulting pixels. A test fills the scene of its
 * own engine, calls Draw to run one frame and copy the picture into m_pixels, then reads that copy
 * through At and CountNear, so a change to the scene shows up only after another Draw. The
 * renderer and GL context are shared by the suite, while table tests call Restart to get an empty
 * engine between cases. Clear colours and flat interface colours are mostly compared exactly; lit
 * meshes are compared by thresholds, because shading changes their values.
 */
#include "render/Renderer.h"
#include "RendererSuite.h"
#include "engine/frame/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/view/Camera.h"
#include "engine/view/LineRenderer.h"
#include "engine/view/Material.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/Sprite.h"
#include "engine/view/SpriteRenderer.h"
#include "engine/view/Text3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

using engine::Node;
using Rgb = std::array<int, 3>;

// A bit position, not a mask: a camera that should see this layer needs 1 << 5 in its cullingMask,
// and one that should skip it needs ~(1 << 5).
constexpr int kUiLayer = 5;

// Every test builds its scene in a fresh engine on the suite's renderer.
class RendererTest : public RendererSuite {
protected:
    // Draws the scene as it is after one frame.
    void Draw() {
        // A zero time step runs the frame without advancing time, so a second Draw in the same
        // test differs only by what the test changed in between.
        m_engine->Tick(0.0f);
        // DrawFrame is handed no engine or scene, which is why the tick comes first and why
        // Restart keeps just one engine alive.
        s_renderer->DrawFrame();
        m_pixels = s_renderer->ReadPixels();
    }
    // Origin at the bottom-left, like screen points.
    Rgb At(int x, int y) const {
        // The buffer starts with the top row, so y is flipped: At(5, 155) reads row 160 - 1 - 155
        // = 4 and byte (4 * 160 + 5) * 4 = 2580. Both coordinates must lie in 0 to kSize - 1, and
        // Draw must have filled m_pixels before.
        const std::size_t i =
            (static_cast<std::size_t>(kSize - 1 - y) * kSize + static_cast<std::size_t>(x)) * 4;
        // Alpha, the fourth byte of a pixel, is left out of colour comparisons.
        return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
    }
    // The upper bounds are exclusive, so (0, 0, kSize, kSize) covers the whole picture and (5, y,
    // 34, y + 1) a single row. The default tolerance of 40 also accepts edge pixels that are
    // slightly blended with what lies behind them.
    int CountNear(const Rgb& colour, int x0, int y0, int x1, int y1, int tolerance = 40) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Near(At(x, y), colour, tolerance)) ++n;
        return n;
    }
    // The tolerance applies to each channel on its own, not to a summed distance: with 40, {215,
    // 40, 40} still counts as red and {255, 41, 0} does not. A tolerance of 0 asks for an exact
    // match.
    static bool Near(const Rgb& a, const Rgb& b, int tolerance) {
        return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance &&
               std::abs(a[2] - b[2]) <= tolerance;
    }

    // Stands five units in front of the origin and looks along +z, so a smaller z is nearer to the
    // camera. At that distance one unit covers about 27.7 pixels, which the probe positions in the
    // tests below rely on.
    engine::Camera* MakeCamera(const glm::vec4& background = {0, 0, 1, 1}) {
        Node* n = Scene().CreateNode("cam");
        n->SetPosition({0, 0, -5});
        auto* cam = n->AddComponent<engine::Camera>();
        cam->backgroundColor = background;
        return cam;
    }
    // Returns a new material per call, so setting a float or colour on one box's material leaves
    // the other boxes alone.
    static std::shared_ptr<engine::Material> Paint(const glm::vec4& colour) {
        auto m = std::make_shared<engine::Material>();
        m->color = colour;
        return m;
    }
    // Leaves the mesh kind at the component's default, the box; tests that need a Plane overwrite
    // it on the returned renderer. Without a position the box sits at its parent's origin.
    engine::MeshRenderer* MakeBox(const std::shared_ptr<engine::Material>& m, Node* parent = nullptr) {
        Node* n = Scene().CreateNode("box", parent);
        auto* r = n->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(m);
        return r;
    }
    // With a null camera the canvas goes straight to the screen. It is put on kUiLayer, so a scene
    // camera that must not see it has to mask that layer out.
    engine::Canvas* MakeCanvas(engine::Camera* camera = nullptr, int order = 0) {
        Node* n = Scene().CreateNode("canvas");
        n->SetLayer(kUiLayer);
        auto* c = n->AddComponent<engine::Canvas>();
        c->worldCamera = camera;
        c->sortOrder = order;
        // Comes after the camera and the order are set, so that it works with their final values.
        c->Refresh();
        return c;
    }
    // Both anchors are the same point, so the size is absolute and does not stretch with the
    // parent. The pivot equals the anchor, which puts the rectangle flush against that point: size
    // {20, 20} at anchor {0, 1} fills the parent's top-left corner instead of being centred on it.
    Node* UiNode(Node* parent, glm::vec2 size, glm::vec2 position = {0, 0}, glm::vec2 anchor = {0.5f, 0.5f}) {
        Node* n = Scene().CreateNode("ui", parent);
        n->SetLayer(kUiLayer);
        auto* rt = n->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return n;
    }
    engine::UiImage* MakeImage(Node* parent, const glm::vec4& colour, glm::vec2 size,
                               glm::vec2 position = {0, 0}, glm::vec2 anchor = {0.5f, 0.5f}) {
        // No sprite is set, so the image is a plain rectangle of its colour and its inner pixels
        // can be compared exactly.
        auto* image = UiNode(parent, size, position, anchor)->AddComponent<engine::UiImage>();
        image->color = colour;
        return image;
    }

    // The reference belongs to the current engine; Restart leaves it dangling, along with the
    // nodes and components taken from it, so table tests fetch it again in each round.
    engine::Scene& Scene() { return m_engine->GetScene(); }
    // A new engine for the next case of a table.
    void Restart() {
        // Destroys the old engine before the new one is built. Assigning make_unique directly
        // would construct the second engine while the first still lived.
        m_engine.reset();
        m_engine = std::make_unique<engine::Engine>();
    }

    // GoogleTest constructs a new fixture object for each test, so each test starts with an empty
    // scene even though the renderer carries over.
    std::unique_ptr<engine::Engine> m_engine = std::make_unique<engine::Engine>();
    std::vector<std::uint8_t> m_pixels;
};

// Full-strength colours as flat drawing yields them. A lit red box is darker than kRed, so tests
// on meshes ask for a red channel above 90 instead.
const Rgb kBlue = {0, 0, 255}, kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlack = {0, 0, 0};

// Pixel (2, 2) lies far outside the box and must keep the camera's exact background, while the
// centre must be mostly red whatever the shading does to its brightness.
TEST_F(RendererTest, LitMeshOverTheCameraClearColour) {
    MakeCamera();
    MakeBox(Paint({1, 0, 0, 1}));
    Draw();
    EXPECT_EQ(At(2, 2), kBlue);
    const Rgb centre = At(kSize / 2, kSize / 2);
    EXPECT_GT(centre[0], 90);
    EXPECT_LT(centre[1], 20);
    EXPECT_LT(centre[2], 20);
}

// The box alone must not bring up a picture. As the renderer is shared, this would also catch
// pixels left over from a frame drawn by an earlier test.
TEST_F(RendererTest, NoCameraDrawsBlack) {
    MakeBox(Paint({1, 0, 0, 1}));
    Draw();
    EXPECT_EQ(At(kSize / 2, kSize / 2), kBlack);
}

// The box's front face spans ±13.9 pixels around the centre at this distance.
TEST_F(RendererTest, OutlineSurroundsTheMeshWhenItHasAWidth) {
    // Width 0 is the control case: the same probe beside the box must then show the background.
    for (float width : {0.0f, 0.3f}) {
        Restart();
        engine::Scene& s = Scene();
        Node* camNode = s.CreateNode("cam");
        camNode->SetPosition({0, 0, -5});
        camNode->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 1, 1};
        auto m = Paint({1, 0, 0, 1});
        m->SetFloat("_OutlineWidth", width);
        m->SetColor("_OutlineColor", {0, 1, 0, 1});
        s.CreateNode("box")->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m);
        Draw();
        // Sixteen pixels to the right is just past the box, so this pixel belongs to the outline
        // if there is one and to the sky if not.
        const Rgb beside = At(kSize / 2 + 16, kSize / 2);
        // The outline colour is compared exactly, so shading must not touch it.
        EXPECT_EQ(beside, width > 0 ? kGreen : kBlue) << "width " << width;
        EXPECT_GT(At(kSize / 2, kSize / 2)[0], 90) << "the mesh stays in front of its outline";
    }
}

// One camera sees everything except layer 8 and clears to blue; the other sees only layer 8 and
// clears just the depth. With overlay depth 1 the second camera draws last and green wins. With -1
// it draws first, and the other camera's colour clear wipes its box away.
TEST_F(RendererTest, CamerasDrawByDepthAndSeeOnlyTheirLayers) {
    struct Case {
        float overlayDepth;
        Rgb centre;
    };
    for (const Case c : {Case{1.0f, kGreen}, Case{-1.0f, Rgb{255, 0, 0}}}) {
        Restart();
        engine::Scene& s = Scene();
        const auto camera = [&](float depth, engine::CameraClear clear, int mask) {
            Node* n = s.CreateNode("cam");
            n->SetPosition({0, 0, -5});
            auto* cam = n->AddComponent<engine::Camera>();
            cam->depth = depth;
            cam->clearFlags = clear;
            cam->cullingMask = mask;
            cam->backgroundColor = {0, 0, 1, 1};
        };
        camera(0.0f, engine::CameraClear::Color, ~(1 << 8));
        // Keeping the colour but dropping the depth is what lets the overlay's box show: the red
        // box of scale 2 reaches z = -1, nearer than the green one's -0.5, and would hide it if
        // the old depth stayed.
        camera(c.overlayDepth, engine::CameraClear::Depth, 1 << 8);
        const auto unlitBox = [&](const glm::vec4& colour, int layer, float scale) {
            auto m = Paint(colour);
            Node* n = s.CreateNode("box");
            n->SetLayer(layer);
            n->SetLocalScale(scale);
            n->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m);
        };
        unlitBox({1, 0, 0, 1}, 0, 2.0f);
        unlitBox({0, 1, 0, 1}, 8, 1.0f);
        Draw();
        const Rgb centre = At(kSize / 2, kSize / 2);
        // Lit colours: compare which channel dominates.
        const int dominant = centre[1] > centre[0] ? 1 : 0;
        // Turns the expected colour into the same channel index, so shading on either box does not
        // matter.
        EXPECT_EQ(dominant, c.centre[1] > 0 ? 1 : 0) << "overlay depth " << c.overlayDepth;
    }
}

// Meshes whose origin is out of view but whose surface reaches into it still draw.
TEST_F(RendererTest, CullingKeepsMeshesThatReachIntoTheView) {
    // Both meshes have their origin outside the view, so a culling test on the origin alone, or on
    // bounds that ignore the scale, would drop them.
    MakeCamera();
    engine::MeshRenderer* ground = MakeBox(Paint({1, 0, 0, 1}));
    ground->mesh = engine::MeshKind::Plane;
    // The Plane reaches from z = -75 to z = 25, and the part beyond the camera at z = -5 fills the
    // lower half of the view.
    ground->GetNode()->SetPosition({0, -1, -25}); // behind the camera, 100 units long
    ground->GetNode()->SetLocalScale(10.0f);
    Node* beam = MakeBox(Paint({0, 1, 0, 1}))->GetNode();
    // At x = 12 with a length of 30 the beam runs from x = -3 to x = 27 and so crosses the middle
    // of the view.
    beam->SetPosition({12, 1, 0}); // far right of the view, 30 units long towards it
    beam->SetLocalScale({30, 0.3f, 0.3f});
    Draw();
    EXPECT_GT(At(80, 10)[0], 90);
    // One unit above the centre is about 28 pixels, so the beam's middle lies near y = 108 and its
    // thickness of 0.3 takes in y = 110.
    EXPECT_GT(At(80, 110)[1], 90);
}

// With a range of 0 the part of the box above its origin is cut away. Both probes lie 8 pixels
// from the centre, well inside the uncut box, so the upper one shows blue only because of the
// clipping.
TEST_F(RendererTest, YRangeClipsWhatRisesAboveTheOrigin) {
    MakeCamera();
    auto m = Paint({1, 0, 0, 1});
    m->SetFloat("_YRange", 0.0f);
    MakeBox(m);
    Draw();
    EXPECT_EQ(At(kSize / 2, kSize / 2 + 8), kBlue);
    EXPECT_GT(At(kSize / 2, kSize / 2 - 8)[0], 90);
}

// Without a camera a canvas unit is a pixel around the screen centre.
TEST_F(RendererTest, ScreenCanvasesDrawBySortOrderThenSiblingOrder) {
    // The front canvas is created first and the back one second, so drawing in creation order
    // would cover everything with blue.
    engine::Canvas* front = MakeCanvas(nullptr, 1);
    MakeImage(front->GetNode(), {1, 0, 0, 1}, {100, 100});
    MakeImage(front->GetNode(), {0, 1, 0, 1}, {40, 40});
    engine::Canvas* back = MakeCanvas(nullptr, -1);
    MakeImage(back->GetNode(), {0, 0, 1, 1}, {kSize, kSize});
    Draw();
    EXPECT_EQ(At(80, 80), kGreen);
    // The red square reaches 50 pixels from the centre and the green one 20, so 35 pixels out
    // shows red and 60 pixels out shows the back canvas.
    EXPECT_EQ(At(80 + 35, 80), kRed);
    EXPECT_EQ(At(80 + 60, 80), kBlue);
}

// Checks the row order that At depends on, by reading the raw buffer next to the flipped
// coordinates. The red square fills the top-left corner, so byte 0 is its red channel and byte 3
// its alpha.
TEST_F(RendererTest, ReadPixelsStartsWithTheTopRow) {
    engine::Canvas* canvas = MakeCanvas();
    MakeImage(canvas->GetNode(), {1, 0, 0, 1}, {20, 20}, {0, 0}, {0, 1});
    Draw();
    EXPECT_EQ(m_pixels[0], 255);
    EXPECT_EQ(m_pixels[1], 0);
    EXPECT_EQ(m_pixels[3], 255);
    EXPECT_EQ(At(5, kSize - 5), kRed);
    EXPECT_EQ(At(5, 5), kBlack);
}

// The bar spans x = 30 to 130, and a quarter of its 100 pixels fills from the left up to x = 55.
// The probes at 35 and 50 are therefore red, and those at 60 and 110 show the empty screen.
TEST_F(RendererTest, FilledImageShowsOnlyItsAmount) {
    engine::Canvas* canvas = MakeCanvas();
    engine::UiImage* bar = MakeImage(canvas->GetNode(), {1, 0, 0, 1}, {100, 20});
    bar->type = engine::ImageType::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->SetFillAmount(0.25f);
    Draw();
    EXPECT_EQ(At(80 - 45, 80), kRed);
    EXPECT_EQ(At(80 - 30, 80), kRed);
    EXPECT_EQ(At(80 - 20, 80), kBlack);
    EXPECT_EQ(At(80 + 30, 80), kBlack);
}

TEST_F(RendererTest, GroupAlphaFadesItsSubtree) {
    engine::Canvas* canvas = MakeCanvas();
    Node* group = UiNode(canvas->GetNode(), {kSize, kSize});
    auto* g = group->AddComponent<engine::CanvasGroup>();
    MakeImage(group, {1, 1, 1, 1}, {40, 40});
    g->alpha = 0.5f;
    Draw();
    const Rgb half = At(80, 80);
    // Half of white over black is 127.5, and the margin of 3 allows for rounding.
    EXPECT_NEAR(half[0], 128, 3);
    // The change is made on the live scene, without a new engine or a canvas Refresh, so the next
    // Draw has to pick it up by itself.
    g->alpha = 0.0f;
    Draw();
    EXPECT_EQ(At(80, 80), kBlack);
}

// "_BlindsValue" covers that fraction of every 48-pixel band of the screen: 0 open, 1 covered.
TEST_F(RendererTest, BlindsMaterialCoversItsFractionOfEachBand) {
    struct Case {
        float value;
        bool low, high; // pixel 10 and pixel 30 of a band
    };
    // At 0.5 the lower 24 rows of a 48-pixel band are covered: row 10 falls inside them and row 30
    // does not.
    for (const Case c : {Case{0.0f, false, false}, Case{0.5f, true, false}, Case{1.0f, true, true}}) {
        Restart();
        engine::Canvas* canvas = MakeCanvas();
        engine::UiImage* mask = MakeImage(canvas->GetNode(), {1, 0, 0, 1}, {kSize, kSize});
        mask->material = std::make_shared<engine::Material>();
        mask->material->SetFloat("_BlindsValue", c.value);
        Draw();
        // Three whole bands fit into 160 pixels, 0 to 47, 48 to 95 and 96 to 143; the remaining 16
        // rows are not probed.
        for (int band = 0; band < 3; ++band) {
            EXPECT_EQ(At(80, band * 48 + 10), c.low ? kRed : kBlack) << c.value;
            EXPECT_EQ(At(80, band * 48 + 30), c.high ? kRed : kBlack) << c.value;
        }
    }
}

TEST_F(RendererTest, CameraCanvasDrawsOverTheScene) {
    // Without this mask the scene camera would also see the layer of the canvas.
    MakeCamera()->cullingMask = ~(1 << kUiLayer);
    Node* box = MakeBox(Paint({1, 0, 0, 1}))->GetNode();
    box->SetLocalScale(4.0f);
    Node* uiCamNode = Scene().CreateNode("ui cam");
    // Placed far from the box, so what it shows comes from the canvas alone.
    uiCamNode->SetPosition({0, 500, 0});
    auto* uiCam = uiCamNode->AddComponent<engine::Camera>();
    uiCam->orthographic = true;
    uiCam->depth = 5;
    // Clearing only the depth keeps the scene's colours as the backdrop. A colour clear would lose
    // the red expected 40 pixels from the centre.
    uiCam->clearFlags = engine::CameraClear::Depth;
    uiCam->cullingMask = 1 << kUiLayer;
    engine::Canvas* canvas = MakeCanvas(uiCam);
    MakeImage(canvas->GetNode(), {0, 1, 0, 1}, {40, 40});
    Draw();
    EXPECT_EQ(At(80, 80), kGreen);
    EXPECT_GT(At(80 + 40, 80)[0], 90);
    EXPECT_EQ(At(80 + 40, 80)[1], 0);
}

// A world sprite under a canvas sorts among the canvases by its sorting order.
TEST_F(RendererTest, SpriteUnderACanvasSortsWithTheCanvases) {
    // Four by four pixels of four bytes each make the 64 bytes, all 255 for opaque white, so the
    // renderer's colour alone decides what appears.
    engine::Image white{4, 4, std::vector<std::uint8_t>(64, 255)};
    const auto sprite = engine::Sprite::FromImage("test/white", white);
    sprite->pixelsPerUnit = 0.1f; // 40 canvas units wide
    // The canvas in front has order 10. A sprite of order 5001 must come out above its blue cover
    // and one of order 5 beneath it, although in both rounds its parent is the canvas of order 0.
    for (int order : {5001, 5}) {
        Restart();
        engine::Scene& s = Scene();
        const auto canvas = [&](int sortOrder) {
            Node* n = s.CreateNode("canvas");
            auto* c = n->AddComponent<engine::Canvas>();
            c->sortOrder = sortOrder;
            c->Refresh();
            return c;
        };
        engine::Canvas* normal = canvas(0);
        engine::Canvas* above = canvas(10);
        Node* cover = s.CreateNode("cover", above->GetNode());
        cover->AddComponent<engine::RectTransform>()->SetSizeDelta({kSize, kSize});
        cover->AddComponent<engine::UiImage>()->color = {0, 0, 1, 1};
        Node* icon = s.CreateNode("imgIcon", normal->GetNode());
        auto* sr = icon->AddComponent<engine::SpriteRenderer>();
        sr->sprite = sprite;
        sr->color = {1, 0, 0, 1};
        sr->sortingOrder = order;
        Draw();
        EXPECT_EQ(At(80, 80), order > 10 ? kRed : kBlue) << "sorting order " << order;
        // The sprite reaches 20 pixels from the centre, so 30 pixels out shows the cover whichever
        // order it has.
        EXPECT_EQ(At(80 + 30, 80), kBlue);
    }
}

// A model inside a window draws in its place in the interface: over what comes before it, under what
// comes after, and not again by the scene camera.
TEST_F(RendererTest, MeshUnderACanvasDrawsInHierarchyOrder) {
    // Moves the camera to the origin, so the canvas node five units ahead stands right in its view
    // and the model could be picked up as an ordinary scene mesh.
    engine::Camera* sceneCam = MakeCamera({0, 0, 0, 1});
    sceneCam->GetNode()->SetPosition({0, 0, 0});
    engine::Canvas* canvas = MakeCanvas();
    canvas->GetNode()->SetPosition({0, 0, 5}); // where the scene camera looks
    MakeImage(canvas->GetNode(), {0, 0, 1, 1}, {kSize, kSize});
    engine::MeshRenderer* model = MakeBox(Paint({1, 0, 0, 1}), canvas->GetNode());
    // A canvas unit is a pixel here, so the unit box becomes about 60 pixels wide.
    model->GetNode()->SetLocalScale(60.0f);
    MakeImage(canvas->GetNode(), {0, 1, 0, 1}, {10, 10}, {0, 20});
    Draw();
    EXPECT_GT(At(80, 80)[0], 90);
    EXPECT_EQ(At(80, 80)[2], 0);
    // The small green image lies within the model's 30 pixels from the centre, so it shows only if
    // the later sibling is drawn over the mesh.
    EXPECT_EQ(At(80, 100), kGreen);
    EXPECT_EQ(At(80 + 50, 80), kBlue);
    EXPECT_EQ(At(80 + 50, 80 + 50), kBlue);
}

TEST_F(RendererTest, AMaskClipsItsSubtreeAndNestedMasksClipToTheirOverlap) {
    engine::Canvas* canvas = MakeCanvas();
    MakeImage(canvas->GetNode(), {0, 0, 1, 1}, {kSize, kSize});
    // A 60 x 60 view centred on the screen, holding a red image twice its size and a model.
    Node* view = UiNode(canvas->GetNode(), {60, 60});
    view->AddComponent<engine::RectMask>();
    MakeImage(view, {1, 0, 0, 1}, {120, 120});
    // The outer mask covers x = 50 to 110 and the inner one x = 90 to 150; the inner image extends
    // past both.
    Node* inner = UiNode(view, {60, 60}, {40, 0});
    inner->AddComponent<engine::RectMask>();
    MakeImage(inner, {0, 1, 0, 1}, {120, 120});
    // After the masked subtree, drawing is whole again.
    MakeImage(canvas->GetNode(), {1, 1, 1, 1}, {10, 10}, {-70, -70});
    Draw();
    EXPECT_EQ(At(80 - 25, 80), kRed);
    EXPECT_EQ(At(80 - 35, 80), kBlue); // the red image reaches here, the mask does not
    EXPECT_EQ(At(80, 80 + 35), kBlue);
    EXPECT_EQ(At(80 + 20, 80), kGreen); // the overlap of both masks: x from 90 to 110
    EXPECT_EQ(At(80 + 5, 80), kRed);
    EXPECT_EQ(At(80 + 35, 80), kBlue);
    // The overlap is 20 pixels wide and 60 high, so exactly 1200 pixels are pure green. The zero
    // tolerance means the cut must fall on whole pixels, with no blended edge.
    EXPECT_EQ(CountNear(kGreen, 0, 0, kSize, kSize, 0), 20 * 60);
    EXPECT_EQ(At(80 - 70, 80 - 70), (Rgb{255, 255, 255}));
    // With both masks off the images show at full size: red from x = 20 to 140, green from x = 60
    // to 180. So x = 45 turns from blue to red, and x = 150 is green.
    view->GetComponent<engine::RectMask>()->SetEnabled(false);
    inner->GetComponent<engine::RectMask>()->SetEnabled(false);
    Draw();
    EXPECT_EQ(At(80 - 35, 80), kRed);
    EXPECT_EQ(At(80 + 70, 80), kGreen);
}

TEST_F(RendererTest, TextDrawsInsideItsRectAtItsAlignment) {
    struct Case {
        engine::TextAnchor anchor;
        bool left, top;
    };
    for (const Case c : {Case{engine::TextAnchor::UpperLeft, true, true},
                         Case{engine::TextAnchor::LowerRight, false, false}}) {
        Restart();
        engine::Scene& s = Scene();
        Node* canvasNode = s.CreateNode("canvas");
        canvasNode->AddComponent<engine::Canvas>()->Refresh();
        Node* n = s.CreateNode("label", canvasNode);
        // Centred on the screen, the rectangle covers x = 10 to 150 and y = 20 to 140. The counts
        // below split it into quarters at 80.
        n->AddComponent<engine::RectTransform>()->SetSizeDelta({140, 120});
        auto* text = n->AddComponent<engine::Text>();
        text->SetText("Hi");
        text->SetFontSize(30);
        text->alignment = c.anchor;
        Draw();
        const Rgb white = {255, 255, 255};
        const int topLeft = CountNear(white, 10, 80, 80, 140),
                  bottomRight = CountNear(white, 80, 20, 150, 80);
        // The anchor's own corner must hold the glyphs and the opposite corner none at all.
        EXPECT_GT(c.left && c.top ? topLeft : bottomRight, 40);
        EXPECT_EQ(c.left && c.top ? bottomRight : topLeft, 0);
        // Nothing outside the rectangle.
        EXPECT_EQ(CountNear(white, 0, 0, 10, kSize, 120), 0);
        // The wide tolerance of 120 also catches faint edge pixels, so even a softened glyph
        // border outside the rectangle fails.
        EXPECT_EQ(CountNear(white, 150, 0, kSize, kSize, 120), 0);
    }
}

TEST_F(RendererTest, RichSizeAndUnknownCharactersDraw) {
    engine::Canvas* canvas = MakeCanvas();
    Node* small = UiNode(canvas->GetNode(), {150, 70}, {0, 40});
    auto* plain = small->AddComponent<engine::Text>();
    // The tag enlarges the first digit only; the second falls back to the font size of 20.
    plain->SetText("<size=60>8</size>8");
    plain->SetFontSize(20);
    plain->alignment = engine::TextAnchor::MiddleLeft;
    Node* other = UiNode(canvas->GetNode(), {150, 60}, {0, -40});
    auto* cjk = other->AddComponent<engine::Text>();
    cjk->SetText("中");
    cjk->SetFontSize(40);
    cjk->alignment = engine::TextAnchor::MiddleCenter;
    Draw();
    const Rgb white = {255, 255, 255};
    // The big digit (in the display face) is far taller than the small one beside it.
    int bigRows = 0, smallRows = 0;
    // Counts the rows that hold at least one light pixel, which measures a glyph's height and not
    // its area. Columns 5 to 33 belong to the big digit and 36 to 59 to the small one.
    for (int y = 75; y < 155; ++y) {
        bigRows += CountNear(white, 5, y, 34, y + 1, 100) > 0 ? 1 : 0;
        smallRows += CountNear(white, 36, y, 60, y + 1, 100) > 0 ? 1 : 0;
    }
    EXPECT_GT(bigRows, 30);
    EXPECT_GT(smallRows, 8);
    EXPECT_LT(smallRows, 20);
    EXPECT_GT(CountNear(white, 60, 20, 100, 60, 100), 20) << "a box for a character the font lacks";
}

// A world-space canvas is part of the 3D scene: drawn by the cameras that see its layer, hidden by
// what stands in front of it.
TEST_F(RendererTest, WorldSpaceCanvasDrawsInTheScene) {
    struct Case {
        bool seen, blocked;
        Rgb centre;
    };
    // The cases are: seen and unobstructed, masked out of the camera, and seen but with a box in
    // front.
    for (const Case c : {Case{true, false, kGreen}, Case{false, false, kBlue}, Case{true, true, kRed}}) {
        Restart();
        engine::Camera* cam = MakeCamera();
        if (!c.seen) cam->cullingMask = ~(1 << kUiLayer);
        Node* n = Scene().CreateNode("bar");
        n->SetLayer(kUiLayer);
        auto* canvas = n->AddComponent<engine::Canvas>();
        canvas->renderMode = engine::RenderMode::WorldSpace;
        n->AddComponent<engine::RectTransform>()->SetSizeDelta({2, 2});
        MakeImage(n, {0, 1, 0, 1}, {1, 1});
        if (c.blocked) {
            // At z = -2 the box stands between the camera at -5 and the canvas at 0, so the depth
            // test must hide the canvas.
            MakeBox(Paint({1, 0, 0, 1}))->GetNode()->SetPosition({0, 0, -2});
        }
        Draw();
        const Rgb centre = At(80, 80);
        if (c.blocked)
            EXPECT_GT(centre[0], 90);
        else
            EXPECT_EQ(centre, c.centre) << "seen " << c.seen;
    }
}

// A burst at a panel in the world (an unlock's confetti) shows in front of the panel, which writes no depth.
TEST_F(RendererTest, ParticlesDrawOverAWorldSpaceCanvasAtTheirPlace) {
    MakeCamera();
    Node* panel = Scene().CreateNode("panel");
    panel->SetLayer(kUiLayer);
    panel->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    panel->AddComponent<engine::RectTransform>()->SetSizeDelta({4, 4});
    MakeImage(panel, {0, 1, 0, 1}, {4, 4});
    auto* ps = Scene().CreateNode("confetti")->AddComponent<engine::ParticleSystem>();
    // A single particle without speed stays at the origin, in the very plane of the panel, so it
    // is the panel's missing depth that keeps the two from fighting.
    ps->burstCount = 1;
    ps->startSpeed = 0.0f;
    ps->startSize = 1.0f;
    ps->startColor = ps->endColor = {1, 0, 0, 1};
    ps->Play();
    Draw();
    // The panel is about 110 pixels wide and fills this whole window behind the particle, so red
    // here means that the particle was drawn over it.
    EXPECT_GT(CountNear(kRed, 60, 60, 100, 100, 60), 15);
}

TEST_F(RendererTest, WorldSpritesDrawBySortingOrder) {
    MakeCamera();
    const auto white = engine::Sprite::FromImage("test/white", {2, 2, std::vector<std::uint8_t>(16, 255)});
    // Two pixels at two per unit make a sprite one unit wide.
    white->pixelsPerUnit = 2.0f;
    const auto sprite = [&](const glm::vec4& colour, int order, float z) {
        Node* n = Scene().CreateNode("sprite");
        n->SetPosition({0, 0, z});
        auto* sr = n->AddComponent<engine::SpriteRenderer>();
        sr->sprite = white;
        sr->color = colour;
        sr->sortingOrder = order;
    };
    // Sorting by distance would draw this one first and leave the centre green.
    sprite({1, 0, 0, 1}, 2, 1.0f); // farther, but sorted above
    sprite({0, 1, 0, 1}, 1, 0.0f);
    Draw();
    EXPECT_EQ(At(80, 80), kRed);
}

TEST_F(RendererTest, LinesParticlesSpritesAndLabelsDrawInTheWorld) {
    // Each builder adds one red object around the origin, so a single check serves all four kinds.
    const std::function<void(engine::Scene&)> builders[] = {
        [](engine::Scene& s) {
            auto* line = s.CreateNode("line")->AddComponent<engine::LineRenderer>();
            line->positions = {{-1, 0, 0}, {1, 0, 0}};
            line->width = 0.3f;
            line->color = {1, 0, 0, 1};
        },
        [](engine::Scene& s) {
            auto* ps = s.CreateNode("fx")->AddComponent<engine::ParticleSystem>();
            ps->burstCount = 1;
            ps->startSpeed = 0.0f;
            ps->startSize = 1.0f;
            ps->startColor = ps->endColor = {1, 0, 0, 1};
            ps->Play();
        },
        [](engine::Scene& s) {
            auto* sr = s.CreateNode("sprite")->AddComponent<engine::SpriteRenderer>();
            sr->sprite = engine::Sprite::FromImage("test/white", {2, 2, std::vector<std::uint8_t>(16, 255)});
            sr->sprite->pixelsPerUnit = 2.0f;
            sr->color = {1, 0, 0, 1};
        },
        [](engine::Scene& s) {
            auto* label = s.CreateNode("label")->AddComponent<engine::Text3D>();
            label->SetText("H\nH");
            label->fontSize = 8.0f;
            label->color = {1, 0, 0, 1};
        },
    };
    int index = 0;
    for (const auto& build : builders) {
        Restart();
        engine::Scene& s = Scene();
        Node* camNode = s.CreateNode("cam");
        camNode->SetPosition({0, 0, -5});
        camNode->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 1, 1};
        build(s);
        Draw();
        // The window reaches 20 pixels from the centre to each side, and a low count is enough
        // because a line or a label fills little of it.
        EXPECT_GT(CountNear(kRed, 60, 60, 100, 100, 60), 15) << "builder " << index;
        // The corner must stay blue, which rules out an object that smears over the whole picture.
        EXPECT_EQ(At(5, 5), kBlue) << "builder " << index;
        ++index;
    }
}

// A blob shadow is a soft disc inside its Plane: dark at the centre, nothing in the Plane's corners,
// which a plain Plane of the same colour fills.
TEST_F(RendererTest, ABlobShadowIsARoundSoftDiscInsideItsPlane) {
    for (const bool blob : {true, false}) {
        Restart();
        MakeCamera({1, 1, 1, 1});
        auto m = Paint({0, 0, 0, 1});
        if (blob) m->SetFloat("_BlobShadow", 1.0f);
        engine::MeshRenderer* shadow = MakeBox(m);
        shadow->mesh = engine::MeshKind::Plane;
        shadow->GetNode()->SetLocalEulerAngles({-90, 0, 0}); // facing the camera
        shadow->GetNode()->SetLocalScale(0.2f);              // one unit from the centre to an edge
        Draw();
        EXPECT_LT(At(kSize / 2, kSize / 2)[0], 40) << "blob " << blob;
        // A corner of the Plane, about 1.2 units from its centre.
        const Rgb corner = At(kSize / 2 + 23, kSize / 2 + 23);
        // The Plane's edge is about 27.7 pixels from the centre. The probe, 23 pixels off on both
        // axes, is inside the square but 32.5 pixels away along the diagonal, so a disc that fits
        // the Plane cannot reach it.
        if (blob) {
            EXPECT_EQ(corner, (Rgb{255, 255, 255}));
            // Halfway to the edge the disc already thins.
            const Rgb half = At(kSize / 2 + 20, kSize / 2);
            EXPECT_GT(half[0], 40);
            EXPECT_LT(half[0], 250);
        } else {
            EXPECT_LT(corner[0], 40);
        }
    }
}

// A perspective camera over its sky fades far surfaces into the sky colour; near ones keep theirs,
// and an orthographic view has no fog.
TEST_F(RendererTest, FarSurfacesFadeIntoTheSkyColour) {
    struct Case {
        float distance;
        bool orthographic, fogged;
    };
    // The last case puts the orthographic camera at the same distance that is fogged in
    // perspective, so only the projection differs in the expected outcome.
    for (const Case c : {Case{5.0f, false, false}, Case{90.0f, false, true}, Case{90.0f, true, false}}) {
        Restart();
        engine::Camera* camera = MakeCamera();
        camera->farClipPlane = 100.0f;
        camera->orthographic = c.orthographic;
        camera->orthographicSize = 3.0f;
        Node* box = MakeBox(Paint({1, 0, 0, 1}))->GetNode();
        box->SetPosition({0, 0, c.distance - 5.0f});
        // Scaling with the distance keeps the box about equally large on screen: 1.5 units at 5
        // and 27 units at 90. Its front face then lies at 76.5, inside the far plane of 100.
        box->SetLocalScale(c.orthographic ? 1.0f : c.distance * 0.3f);
        Draw();
        const Rgb centre = At(kSize / 2, kSize / 2);
        if (c.fogged) {
            EXPECT_GT(centre[2], 200) << "at " << c.distance;
            EXPECT_LT(centre[0], 40) << "at " << c.distance;
        } else {
            EXPECT_GT(centre[0], 90) << "at " << c.distance << (c.orthographic ? " orthographic" : "");
            EXPECT_LT(centre[2], 40) << "at " << c.distance << (c.orthographic ? " orthographic" : "");
        }
    }
}

// A label in the world stays readable over a mesh standing between it and the camera.
TEST_F(RendererTest, LabelsDrawOverMeshesInFrontOfThem) {
    MakeCamera();
    Node* box = MakeBox(Paint({0, 1, 0, 1}))->GetNode();
    box->SetLocalScale(3.0f);
    Node* behind = Scene().CreateNode("label");
    // The box of scale 3 reaches from z = -1.5 to 1.5, so at z = 3 the label is wholly behind it,
    // and an ordinary depth test would hide it.
    behind->SetPosition({0, 0, 3});
    auto* label = behind->AddComponent<engine::Text3D>();
    label->SetText("H");
    label->fontSize = 10.0f;
    label->color = {1, 0, 0, 1};
    Draw();
    EXPECT_GT(CountNear(kRed, 60, 60, 100, 100, 60), 15);
}

// Light text carries a dark outline so it reads over the world; dark text on a light panel needs none.
TEST_F(RendererTest, LightTextIsOutlinedAndDarkTextIsNot) {
    const Rgb outline = {0x1E, 0x24, 0x30};
    struct Case {
        glm::vec4 colour;
        bool outlined;
    };
    for (const Case c :
         {Case{{1, 1, 1, 1}, true}, Case{{1, 0.8f, 0.25f, 1}, true}, Case{{0.5f, 0, 0, 1}, false}}) {
        Restart();
        engine::Canvas* canvas = MakeCanvas();
        // The backdrop is blue so that nothing but an outline can match. The outline's green is
        // 36, while the dark red text and the backdrop both have 0, so even their blended edges
        // miss it by more than the tolerance of 30.
        MakeImage(canvas->GetNode(), {0, 0, 1, 1}, {kSize, kSize});
        auto* text = UiNode(canvas->GetNode(), {150, 100})->AddComponent<engine::Text>();
        text->SetText("H8");
        text->SetFontSize(64);
        text->alignment = engine::TextAnchor::MiddleCenter;
        text->color = c.colour;
        Draw();
        const int dark = CountNear(outline, 0, 0, kSize, kSize, 30);
        if (c.outlined)
            EXPECT_GT(dark, 60) << c.colour.g;
        else
            EXPECT_EQ(dark, 0) << c.colour.g;
    }
}

// Below full scale the 3D scene is drawn smaller and stretched up; the interface over it, on a
// camera or straight on the screen, and the 3D texts in the world come out pixel for pixel as at full
// scale.
TEST_F(RendererTest, RenderScaleBlursTheSceneButNotTheInterface) {
    for (const bool onCamera : {true, false}) {
        std::vector<std::uint8_t> full;
        // Full scale must come first, as its picture is the reference for the half-scale round.
        for (const float scale : {1.0f, 0.5f}) {
            Restart();
            // The scale lives in the shared renderer and not in the engine, so Restart does not
            // reset it; it has to be set in both rounds.
            s_renderer->SetRenderScale(scale);
            MakeCamera()->cullingMask = ~(1 << kUiLayer);
            Node* box = MakeBox(Paint({1, 0, 0, 1}))->GetNode();
            box->SetPosition({0, -1.2f, 0});
            // Turned edges cross the pixel grid at a slant, where a picture stretched up from
            // fewer pixels differs from a full one.
            box->SetEulerAngles({20, 35, 0});
            box->SetLocalScale(1.6f);
            // Over the sky, under the panel.
            Node* labelNode = Scene().CreateNode("label");
            labelNode->SetPosition({0, 0.9f, 0});
            auto* label = labelNode->AddComponent<engine::Text3D>();
            label->SetText("88");
            label->fontSize = 8.0f;
            engine::Camera* uiCam = nullptr;
            if (onCamera) {
                Node* uiCamNode = Scene().CreateNode("ui cam");
                uiCamNode->SetPosition({0, 500, 0});
                uiCam = uiCamNode->AddComponent<engine::Camera>();
                uiCam->orthographic = true;
                uiCam->depth = 5;
                uiCam->clearFlags = engine::CameraClear::Depth;
                uiCam->cullingMask = 1 << kUiLayer;
            }
            engine::Canvas* canvas = MakeCanvas(uiCam);
            // The top quarter: a panel with a line of text on it.
            MakeImage(canvas->GetNode(), {0.2f, 0.2f, 0.2f, 1}, {kSize, 40}, {0, 0}, {0.5f, 1.0f});
            auto* text =
                UiNode(canvas->GetNode(), {kSize, 40}, {0, 0}, {0.5f, 1.0f})->AddComponent<engine::Text>();
            text->SetText("Wave 12");
            text->SetFontSize(28);
            text->alignment = engine::TextAnchor::MiddleCenter;
            Draw();
            if (scale == 1.0f) {
                // Kept as a copy, because the next Draw replaces m_pixels.
                full = m_pixels;
                continue;
            }
            // The panel is 40 pixels high at the top of the screen and the buffer starts with the
            // top row, so the interface is exactly the first 40 * 640 = 25600 bytes.
            const std::size_t row = static_cast<std::size_t>(kSize) * 4, uiRows = 40;
            EXPECT_TRUE(std::equal(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(row * uiRows),
                                   m_pixels.begin()))
                << "the interface changed with the render scale (on a camera: " << onCamera << ")";
            long long difference = 0;
            int changed = 0;
            for (std::size_t i = row * uiRows; i < full.size(); ++i) {
                const int d = std::abs(static_cast<int>(full[i]) - static_cast<int>(m_pixels[i]));
                difference += d;
                if (d > 0) ++changed;
            }
            // Guards the comparison above: if the scale had no effect at all, the interface would
            // match for the wrong reason.
            EXPECT_GT(changed, 0) << "the scene was not drawn at half scale";
            // The label's rows, its whole width.
            int labelWhite = 0, labelChanged = 0;
            // The label's centre is 0.9 units up, about 25 pixels, which puts it near row 55 from
            // the top; rows 40 to 74 take it in.
            for (std::size_t i = row * uiRows; i < row * (uiRows + 35); i += 4) {
                if (full[i] > 200 && full[i + 1] > 200 && full[i + 2] > 200) ++labelWhite;
                if (!std::equal(full.begin() + static_cast<std::ptrdiff_t>(i),
                                full.begin() + static_cast<std::ptrdiff_t>(i + 4),
                                m_pixels.begin() + static_cast<std::ptrdiff_t>(i)))
                    ++labelChanged;
            }
            // Without enough white pixels in the reference, the unchanged count below would pass
            // on an empty sky.
            EXPECT_GT(labelWhite, 30) << "no label over the sky";
            EXPECT_EQ(labelChanged, 0)
                << "the label changed with the render scale (on a camera: " << onCamera << ")";
            // An average over the 76800 bytes below the panel: edges may differ a lot, but a
            // shifted or missing scene would push the mean past 4.
            EXPECT_LT(static_cast<double>(difference) / static_cast<double>(full.size() - row * uiRows), 4.0)
                << "the scene at half scale is not the same picture";
            int red = 0;
            // At counts from the bottom, so stopping at kSize - 40 leaves out the panel. This
            // looks at the half-scale picture, the last one drawn.
            for (int y = 0; y < kSize - 40; ++y)
                for (int x = 0; x < kSize; ++x)
                    if (const Rgb c = At(x, y); c[0] > 100 && c[1] < 60 && c[2] < 60) ++red;
            EXPECT_GT(red, 500) << "no box under the interface";
        }
    }
    // Zero is raised to the smallest allowed scale instead of being stored. The suite's SetUp puts
    // the scale back to 1 before the next test.
    s_renderer->SetRenderScale(0.0f);
    EXPECT_EQ(s_renderer->RenderScale(), render::Renderer::kMinRenderScale);
}

} // namespace
