#include "RendererSuite.h"
#include "engine/frame/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/view/Camera.h"
#include "engine/view/Material.h"
#include "engine/view/Mesh.h"
#include "engine/view/MeshRenderer.h"
#include "render/MeshCache.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

using engine::MeshKind;
using engine::Node;
using Rgb = std::array<int, 3>;

// How meshes reach GL: their level of detail, their instance uploads and the order of their draws.
// One context and renderer for the suite, a fresh engine per test. The camera stands at z = -5 looking
// along +z with a 60° view: a unit at distance d covers 138.6 / d pixels.
class MeshDraws : public RendererSuite {
protected:
    engine::Scene& Scene() { return m_engine->GetScene(); }
    void Restart() {
        m_engine.reset();
        m_engine = std::make_unique<engine::Engine>();
    }
    void MakeCamera() {
        Node* n = Scene().CreateNode("cam");
        n->SetPosition({0, 0, -5});
        n->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 0, 1};
    }
    static std::shared_ptr<engine::Material> Paint(const glm::vec4& colour) {
        auto m = std::make_shared<engine::Material>();
        m->color = colour;
        return m;
    }
    Node* Make(MeshKind kind, const std::shared_ptr<engine::Material>& m, const glm::vec3& at,
               float scale = 1.0f, Node* parent = nullptr) {
        Node* n = Scene().CreateNode(engine::Name(kind), parent);
        n->SetPosition(at);
        n->SetLocalScale(scale);
        auto* r = n->AddComponent<engine::MeshRenderer>();
        r->mesh = kind;
        r->SetSharedMaterial(m);
        return n;
    }
    const render::FrameStats& Draw() {
        m_engine->Tick(0.0f);
        s_renderer->DrawFrame();
        m_pixels = s_renderer->ReadPixels();
        return s_renderer->Stats();
    }
    Rgb At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(kSize - 1 - y) * kSize + static_cast<std::size_t>(x)) * 4;
        return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
    }
    static std::int64_t Triangles(MeshKind kind, int detail) {
        return static_cast<std::int64_t>(engine::Mesh::Get(kind, detail).indices.size() / 3);
    }

    std::unique_ptr<engine::Engine> m_engine = std::make_unique<engine::Engine>();
    std::vector<std::uint8_t> m_pixels;
};

// A sphere of diameter 1 at distance d has a radius of 69.3 / d pixels. Its polygon may fall half a
// pixel inside the true outline: the finest level beyond 26 pixels, the coarsest up to 14.
TEST_F(MeshDraws, TheLevelOfDetailFollowsTheSizeOnScreen) {
    struct Case {
        MeshKind kind;
        float distance, scale;
        int detail;
    };
    const Case cases[] = {
        {MeshKind::Sphere, 2.0f, 1.0f, 0},  // 34.6 px
        {MeshKind::Sphere, 4.0f, 1.0f, 1},  // 17.3 px
        {MeshKind::Sphere, 12.0f, 1.0f, 2}, // 5.8 px
        {MeshKind::Sphere, 12.0f, 6.0f, 0}, // 34.6 px: near or large alike
        {MeshKind::Capsule, 4.0f, 1.0f, 1}, // its round part as wide as the sphere's
        {MeshKind::Cylinder, 40.0f, 1.0f, 2}, {MeshKind::Box, 40.0f, 1.0f, 0}, // flat-sided: one level
    };
    for (const Case& c : cases) {
        Restart();
        MakeCamera();
        Make(c.kind, Paint({1, 1, 1, 1}), {0, 0, c.distance - 5.0f}, c.scale);
        EXPECT_EQ(Draw().triangles, Triangles(c.kind, c.detail))
            << engine::Name(c.kind) << " at " << c.distance << " scaled " << c.scale;
    }
    for (int d = 1; d < engine::Mesh::kDetails; ++d)
        EXPECT_LT(Triangles(MeshKind::Sphere, d), Triangles(MeshKind::Sphere, d - 1));
}

// A model in the interface is as large as the canvas draws it: a turnable preview gets the finest level.
TEST_F(MeshDraws, AModelInTheInterfaceGetsTheDetailOfItsSizeInPixels) {
    for (const float pixels : {120.0f, 8.0f}) {
        Restart();
        Node* canvas = Scene().CreateNode("canvas");
        canvas->AddComponent<engine::Canvas>()->Refresh();
        Make(MeshKind::Sphere, Paint({1, 0, 0, 1}), {0, 0, 0}, pixels, canvas)->SetLocalPosition({0, 0, 0});
        EXPECT_EQ(Draw().triangles, Triangles(MeshKind::Sphere, pixels > 60.0f ? 0 : 2)) << pixels << " px";
    }
}

// The instances of a frame are sent only where they differ from what the buffer holds: the still ones
// (scenery) cost nothing.
TEST_F(MeshDraws, InstancesAreSentOnlyWhereTheSceneChanged) {
    MakeCamera();
    auto red = Paint({1, 0, 0, 1});
    std::vector<Node*> boxes;
    boxes.reserve(8);
    for (int i = 0; i < 8; ++i)
        boxes.push_back(
            Make(MeshKind::Box, red, {static_cast<float>(i % 4) - 1.5f, i < 4 ? 0.5f : -0.5f, 2}, 0.4f));
    constexpr auto kInstance = static_cast<std::int64_t>(sizeof(render::MeshInstance));
    EXPECT_EQ(Draw().uploadedBytes, 8 * kInstance) << "the first frame fills the buffer";
    EXPECT_EQ(Draw().uploadedBytes, 0) << "an unchanged scene sends nothing";
    boxes[2]->SetPosition({0.5f, 1, 2});
    EXPECT_EQ(Draw().uploadedBytes, kInstance) << "one box moved";
    EXPECT_EQ(Draw().uploadedBytes, 0);
    boxes[0]->SetLocalScale(0.3f);
    boxes[7]->SetLocalScale(0.3f);
    EXPECT_EQ(Draw().uploadedBytes, 2 * kInstance) << "the first and the last changed, not those between";
    red->color = {0, 1, 0, 1};
    EXPECT_EQ(Draw().uploadedBytes, 8 * kInstance) << "their shared material changed";
    boxes[0]->SetActive(false);
    EXPECT_EQ(Draw().uploadedBytes, 7 * kInstance) << "the others move up one place";
    boxes[0]->SetActive(true);
    Make(MeshKind::Box, red, {0, -1, 2}, 0.4f);
    EXPECT_EQ(Draw().uploadedBytes, 9 * kInstance) << "more than the buffer held: all of it again";
    EXPECT_EQ(Draw().uploadedBytes, 0);
    EXPECT_EQ(s_renderer->Stats().drawCalls, 1);
}

// Opaque solids join one draw per mesh however they interleave in the scene, and the nearest still
// shows; flat meshes lying on one another and blended ones keep their order.
TEST_F(MeshDraws, OpaqueSolidsGroupByMeshWhileFlatAndBlendedOnesKeepTheirOrder) {
    MakeCamera();
    // Near boxes in front of far spheres, alternating in the scene and overlapping on the screen: the
    // spheres draw after the boxes, and the depth test keeps the boxes in front.
    for (int i = 0; i < 3; ++i) {
        const float x = static_cast<float>(i) - 1.0f;
        Make(MeshKind::Box, Paint({1, 0, 0, 1}), {x, 1.2f, 0}, 0.4f);
        Make(MeshKind::Sphere, Paint({0, 1, 0, 1}), {x * 1.6f, 1.92f, 3});
    }
    const render::FrameStats& stats = Draw();
    EXPECT_EQ(stats.drawCalls, 2);
    const Rgb front = At(kSize / 2, 113);
    EXPECT_GT(front[0], front[1]) << "the box is in front";

    Restart();
    MakeCamera();
    // Two quads in one place, a sphere between them in the scene: the later quad shows.
    Make(MeshKind::Quad, Paint({1, 0, 0, 1}), {0, -1.2f, 0});
    Make(MeshKind::Sphere, Paint({0, 0, 1, 1}), {1.5f, -1.2f, 0}, 0.5f);
    Make(MeshKind::Quad, Paint({0, 1, 0, 1}), {0, -1.2f, 0});
    // Three blended layers on one line of sight, far to near red, green, blue, the middle one another
    // mesh; the scene has them in another order.
    Make(MeshKind::Box, Paint({1, 0, 0, 0.5f}), {0, 1.414f, 2});
    Make(MeshKind::Box, Paint({0, 0, 1, 0.5f}), {0, 1.01f, 0}, 0.5f);
    Make(MeshKind::Sphere, Paint({0, 1, 0, 0.5f}), {0, 1.212f, 1}, 0.8f);
    Draw();
    const Rgb decal = At(kSize / 2, kSize / 2 - 33);
    EXPECT_GT(decal[1], 90);
    EXPECT_LT(decal[0], 20);
    // Drawn far to near, the nearest counts most: blue over green over red.
    const Rgb layers = At(kSize / 2, kSize / 2 + 28);
    EXPECT_GT(layers[2], layers[1]);
    EXPECT_GT(layers[1], layers[0]);
}

} // namespace
