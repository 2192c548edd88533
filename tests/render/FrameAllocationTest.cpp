/*
 * Builds one scene with meshes, a line, particles, 3D text, a sprite and an interface, then checks
 * that drawing it again takes nothing from the heap. The scene is ticked and drawn a few times
 * first, so that storage can reach its working size. After that, engine::AllocationCount() is read
 * before and after a single DrawFrame. The whole cycle runs at full render scale and again at
 * half.
 */
#include "OffscreenGl.h"
#include "engine/frame/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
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
#include "render/Renderer.h"

#include "engine/util/AllocationCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

using engine::Node;

// Drawing a warm frame allocates nothing: every list the renderer fills per frame keeps its storage.
TEST(FrameAllocation, AWarmFrameAllocatesNothing) {
    // Declared before the renderer, so it is destroyed after it and the GL context outlives the
    // renderer.
    const OffscreenGl gl(120, 120);
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    engine::Screen::SetSize(120, 120);
    render::Renderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Init(120, 120, error)) << error;
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();

    Node* camNode = scene.CreateNode("cam");
    camNode->SetPosition({0, 0, -6});
    camNode->AddComponent<engine::Camera>();
    auto outlined = std::make_shared<engine::Material>();
    // An outline gives the boxes a second instanced draw, so the outline path is measured too.
    outlined->SetFloat("_OutlineWidth", 0.1f);
    for (int i = 0; i < 3; ++i) {
        Node* n = scene.CreateNode("box");
        n->SetPosition({static_cast<float>(i) - 1.0f, 0, 0});
        n->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(outlined);
    }
    auto* line = scene.CreateNode("line")->AddComponent<engine::LineRenderer>();
    line->positions = {{-2, 1, 0}, {2, 1, 0}, {2, 2, 0}};
    auto* ps = scene.CreateNode("fx")->AddComponent<engine::ParticleSystem>();
    ps->looping = true;
    // At 1/60 s a tick this adds 50 / 60, a little under one particle, so the particle count is
    // still changing during the frames drawn here.
    ps->rateOverTime = 50.0f;
    auto* label = scene.CreateNode("label")->AddComponent<engine::Text3D>();
    label->SetText("12.3\n+20%");
    auto* sprite = scene.CreateNode("sprite")->AddComponent<engine::SpriteRenderer>();
    // Two by two pixels of four bytes each: 16 bytes of 255 make an opaque white image.
    sprite->sprite = engine::Sprite::FromImage("alloc/white", {2, 2, std::vector<std::uint8_t>(16, 255)});

    Node* canvasNode = scene.CreateNode("canvas");
    canvasNode->AddComponent<engine::Canvas>()->Refresh();
    Node* bar = scene.CreateNode("bar", canvasNode);
    bar->AddComponent<engine::RectTransform>()->SetSizeDelta({80, 20});
    auto* fill = bar->AddComponent<engine::UiImage>();
    fill->type = engine::ImageType::Filled;
    fill->SetFillAmount(0.4f);
    Node* title = scene.CreateNode("title", canvasNode);
    title->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 60});
    title->AddComponent<engine::Text>()->SetText("Wave\n<size=30>12</size>");
    // A mesh below the canvas is drawn as part of the interface, where sizes are in canvas units;
    // hence the scale of 20.
    Node* model = scene.CreateNode("model", canvasNode);
    model->SetLocalScale(20.0f);
    model->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(outlined);

    // Below full scale the scene's target is made once, on the first frame at that scale.
    for (const float scale : {1.0f, 0.5f}) {
        renderer.SetRenderScale(scale);
        // Unmeasured frames: whatever is created or grown on first use at this scale is paid for
        // here.
        for (int i = 0; i < 5; ++i) {
            engine.Tick(1.0f / 60.0f);
            renderer.DrawFrame();
        }
        // The tick comes before the counter is read, so allocations made by the simulation are not
        // charged to DrawFrame.
        engine.Tick(1.0f / 60.0f);
        const std::uint64_t before = engine::AllocationCount();
        renderer.DrawFrame();
        EXPECT_EQ(engine::AllocationCount() - before, 0u) << "at a render scale of " << scale;
    }
}

} // namespace
