/*
 * Draws a small scene through the renderer on a GLES 3 context and checks the picture by its
 * colours. A red outlined box stands before a blue background, with white interface text near the
 * top edge, so each part can be told from the others by its channels. The scene is ticked once and
 * then drawn at two render scales, with GL's error flag read after each draw.
 */
#include "OffscreenGl.h"
#include "engine/frame/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "engine/view/Material.h"
#include "engine/view/MeshRenderer.h"
#include "render/Gl.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

namespace {

// The phone and browser builds run on GLES 3: the same renderer and shaders must work on such a context.
TEST(GlesContext, TheRendererDrawsOnAGles3Context) {
    const OffscreenGl gl(100, 100, OffscreenGl::Api::Es);
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    engine::Screen::SetSize(100, 100);
    render::Renderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Init(100, 100, error)) << error;
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    engine::Node* cam = scene.CreateNode("cam");
    cam->SetPosition({0, 0, -5});
    cam->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 1, 1};
    auto red = std::make_shared<engine::Material>();
    red->color = {1, 0, 0, 1};
    red->SetFloat("_OutlineWidth", 0.2f);
    scene.CreateNode("box")->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(red);
    engine::Node* canvas = scene.CreateNode("canvas");
    canvas->AddComponent<engine::Canvas>()->Refresh();
    engine::Node* label = scene.CreateNode("label", canvas);
    label->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 30});
    // 35 above the canvas's centre puts the 30-high label over the top 30 rows, the ones searched
    // for white below.
    label->SetLocalPosition({0, 35, 0});
    label->AddComponent<engine::Text>()->SetText("HH");
    // A step of zero seconds updates the scene without advancing time, so both scales draw the
    // same moment.
    engine.Tick(0.0f);
    // At full scale and with the scene drawn into its smaller target (the browser's frame when it runs long).
    for (const float scale : {1.0f, 0.5f}) {
        renderer.SetRenderScale(scale);
        renderer.DrawFrame();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << scale;
        const std::vector<std::uint8_t> pixels = renderer.ReadPixels();
        const auto at = [&](int x, int yFromTop) {
            return &pixels[(static_cast<std::size_t>(yFromTop) * 100 + x) * 4];
        };
        // The centre lies on the box: shading may darken the red, but no blue of the background
        // may show through.
        EXPECT_GT(at(50, 50)[0], 90) << scale;
        EXPECT_EQ(at(50, 50)[2], 0) << scale;
        // Near the bottom-left corner, clear of the box and the text, the background must arrive
        // unchanged.
        EXPECT_EQ(at(2, 98)[2], 255) << scale;
        int white = 0;
        // A pixel counts as white when red and green are both high, which neither the blue
        // background nor the red box can give, so the count comes from the text.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 100; ++x) white += at(x, y)[0] > 200 && at(x, y)[1] > 200 ? 1 : 0;
        EXPECT_GT(white, 20) << scale;
    }
}

} // namespace
