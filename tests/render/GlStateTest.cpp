/*
 * Checks what the renderer sends to GL, mostly by recording a frame's calls and reading them back.
 * The fixture builds a scene of repeated and mixed content and ticks it before each test; the
 * tests then draw without ticking, so consecutive frames show the same moment. Recording is
 * switched on with Record(&recording) and off with Record(nullptr) around DrawFrame. The recorded
 * calls are searched for redundant state, replayed to compare pictures, and counted to see which
 * meshes shared a draw.
 */
#include "OffscreenGl.h"
#include "engine/frame/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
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
#include "render/GlReplay.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Node;
using Op = render::GlCommand::Op;

constexpr int kSize = 160;
constexpr int kUiLayer = 5;

// A frame with everything the game repeats: outlined boxes of two kinds and three colours, a
// transparent one, particles, a line, a world sprite, a label and an interface of images and texts,
// part of it under a mask.
class RenderCaches : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.Ok()) << m_gl.Error();
        engine::Screen::SetSize(kSize, kSize);
        std::string error;
        ASSERT_TRUE(m_renderer.Init(kSize, kSize, error)) << error;
        engine::Scene& s = m_engine.GetScene();
        Node* cam = s.CreateNode("cam");
        cam->SetPosition({0, 0, -8});
        m_camera = cam->AddComponent<engine::Camera>();
        m_camera->backgroundColor = {0.2f, 0.3f, 0.4f, 1.0f};
        const glm::vec4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        // Four columns by three rows, the colour cycling by index. Box 5, for example, is in
        // column 1 and row 1, at x = 1.6 - 2.4 = -0.8 and y = 0, and is blue because 5 % 3 = 2.
        for (int i = 0; i < 12; ++i) {
            // Each box has a material of its own even where colours repeat, so boxes can only
            // share a draw if the renderer groups them across materials.
            auto m = std::make_shared<engine::Material>();
            m->color = colours[i % 3];
            m->SetFloat("_OutlineWidth", 0.05f);
            Node* n = s.CreateNode("box");
            const int column = i % 4, row = i / 4;
            n->SetPosition(
                {static_cast<float>(column) * 1.6f - 2.4f, static_cast<float>(row) * 1.6f - 1.6f, 0});
            n->SetLocalScale(0.6f);
            auto* r = n->AddComponent<engine::MeshRenderer>();
            r->SetSharedMaterial(m);
            // Boxes 9 to 11 are spheres. They are created one after another, which gives a run of
            // nine cubes and a run of three spheres.
            if (i >= 9) r->mesh = engine::MeshKind::Sphere;
            m_boxes.push_back(n);
        }
        auto glass = std::make_shared<engine::Material>();
        glass->color = {1, 1, 1, 0.5f};
        Node* pane = s.CreateNode("pane");
        // Below the lowest row of boxes, so the blended pane does not tint the box centres that
        // are sampled later.
        pane->SetPosition({0, -3.2f, -1});
        pane->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(glass);
        auto* line = s.CreateNode("line")->AddComponent<engine::LineRenderer>();
        line->positions = {{-3, -2.5f, 0}, {3, -2.5f, 0}};
        auto* ps = s.CreateNode("fx")->AddComponent<engine::ParticleSystem>();
        ps->looping = true;
        ps->rateOverTime = 200.0f;
        s.CreateNode("label")->AddComponent<engine::Text3D>()->SetText("42");
        auto* sprite = s.CreateNode("sprite")->AddComponent<engine::SpriteRenderer>();
        sprite->sprite =
            engine::Sprite::FromImage("caches/white", {2, 2, std::vector<std::uint8_t>(16, 255)});

        Node* canvasNode = s.CreateNode("canvas");
        canvasNode->SetLayer(kUiLayer);
        canvasNode->AddComponent<engine::Canvas>()->Refresh();
        Node* masked = UiNode(canvasNode, {80, 40}, {0, -50});
        masked->AddComponent<engine::RectMask>();
        for (int i = 0; i < 4; ++i) {
            // Odd indices go under the mask and even ones straight under the canvas, for the
            // images and the texts alike.
            UiNode(i % 2 ? masked : canvasNode, {30, 20}, {static_cast<float>(i) * 20 - 30, 60})
                ->AddComponent<engine::UiImage>()
                ->color = colours[i % 3];
            auto* text = UiNode(i % 2 ? masked : canvasNode, {60, 20}, {0, static_cast<float>(i) * 10 - 60})
                             ->AddComponent<engine::Text>();
            text->SetText("x" + std::to_string(i));
        }
        // Ten ticks at 200 particles a second give about 33 particles (200 * 10 / 60), so the
        // particle draw is not empty.
        for (int i = 0; i < 10; ++i) m_engine.Tick(1.0f / 60.0f);
    }

    // The position is relative to the parent, so children of the masked node are placed from that
    // node and not from the canvas. The scene owns the node returned.
    Node* UiNode(Node* parent, glm::vec2 size, glm::vec2 position) {
        Node* n = m_engine.GetScene().CreateNode("ui", parent);
        n->SetLayer(kUiLayer);
        auto* rt = n->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return n;
    }

    // Where a world point lands on the screen, in pixels from the bottom-left.
    glm::ivec2 ScreenOf(const glm::vec3& p) const {
        // Projection, then the divide by w, then the range -1..1 mapped to 0..kSize: the middle of
        // the view, 0, lands on pixel 80. The point must lie in front of the camera, or the divide
        // gives a meaningless place.
        const glm::vec4 clip = m_camera->ProjectionMatrix() * m_camera->ViewMatrix() * glm::vec4(p, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return glm::ivec2((ndc * 0.5f + 0.5f) * static_cast<float>(kSize));
    }
    static std::array<int, 3> At(const std::vector<std::uint8_t>& pixels, glm::ivec2 p) {
        // ScreenOf counts y from the bottom while the pixel rows run from the top, so y = 0 reads
        // row 159.
        const std::size_t i =
            (static_cast<std::size_t>(kSize - 1 - p.y) * kSize + static_cast<std::size_t>(p.x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    // The order matters: the renderer needs the context while it lives, and members are destroyed
    // in reverse, so the context goes last.
    OffscreenGl m_gl{kSize, kSize};
    render::Renderer m_renderer;
    engine::Engine m_engine;
    // The scene owns the camera and the boxes; these pointers are valid only while m_engine keeps
    // their nodes.
    engine::Camera* m_camera = nullptr;
    std::vector<Node*> m_boxes;
};

// What a call sets, as a key and the bytes of its value, for the calls that only set state.
bool StateOf(const render::GlCommand& c, const render::GlRecording& r, GLuint program, std::string& key,
             std::string& value) {
    // Values are compared as raw bytes, so two floats count as equal only when their bits match.
    const auto args = [&](int n) {
        return std::string(reinterpret_cast<const char*>(c.args.data()), sizeof(std::int32_t) * n);
    };
    const auto data = [&] {
        return std::string(reinterpret_cast<const char*>(r.bytes.data() + c.data), c.size);
    };
    // GL keeps uniform values per program, so the key names both: location 2 of program 3 is
    // "uniform 3/2", apart from location 2 of any other program.
    const auto uniform = [&] {
        return "uniform " + std::to_string(program) + "/" + std::to_string(c.args[0]);
    };
    switch (c.op) {
    case Op::Enable:
    case Op::Disable:
        // Enable and Disable share one key per capability, so disabling what is already off shows
        // up as a repeat.
        key = "capability " + std::to_string(c.args[0]);
        value = c.op == Op::Enable ? "on" : "off";
        return true;
    case Op::DepthFunc:
    case Op::DepthMask:
    case Op::CullFace:
    case Op::UseProgram:
    case Op::BindVertexArray:
    case Op::BindTexture:
    case Op::BindSampler:
        key = "op " + std::to_string(static_cast<int>(c.op));
        value = args(1);
        return true;
    case Op::Scissor:
        key = "scissor";
        value = args(4);
        return true;
    case Op::Uniform1i:
        key = uniform();
        // The integer travels in the arguments, after the location; the float uniforms below keep
        // theirs in the recording's byte buffer.
        value = std::string(reinterpret_cast<const char*>(&c.args[1]), sizeof(std::int32_t));
        return true;
    case Op::Uniform1f:
    case Op::Uniform2f:
    case Op::Uniform3f:
    case Op::Uniform4f:
    case Op::UniformMatrix3:
    case Op::UniformMatrix4:
        key = uniform();
        value = data();
        return true;
    default:
        // Other calls, such as draws, are not counted as state, and key and value stay as they
        // were.
        return false;
    }
}

TEST_F(RenderCaches, AFrameSendsNoStateGlAlreadyHolds) {
    render::GlRecording recording;
    for (int frame = 0; frame < 2; ++frame) {
        m_renderer.Record(&recording);
        m_renderer.DrawFrame();
        m_renderer.Record(nullptr);
        // Starts empty for each frame, so the first set of a state is accepted whatever the frame
        // before left; only repeats within a frame fail.
        std::map<std::string, std::string> held;
        GLuint program = 0;
        int sets = 0;
        for (std::size_t i = 0; i < recording.commands.size(); ++i) {
            const render::GlCommand& c = recording.commands[i];
            std::string key, value;
            if (!StateOf(c, recording, program, key, value)) continue;
            // Must be updated before the next uniform is looked at, since its key carries the
            // program in use.
            if (c.op == Op::UseProgram) program = static_cast<GLuint>(c.args[0]);
            ++sets;
            // try_emplace leaves an existing entry alone, so it->second is still the previous
            // value here. Setting 1, 0, 1 passes, while 1, 1 fails on the second call.
            auto [it, added] = held.try_emplace(key, value);
            EXPECT_TRUE(added || it->second != value)
                << "frame " << frame << ", call " << i << " repeats " << key;
            it->second = value;
        }
        // Guards against a recording with hardly any state in it, which would pass the loop above
        // without proving anything.
        EXPECT_GT(sets, 10) << "the frame sets state";
        EXPECT_EQ(m_renderer.Stats().StateChanges(), sets) << "the counts are the calls sent";
    }
}

TEST_F(RenderCaches, ReplayingAFrameDrawsTheSamePicture) {
    render::GlRecording recording;
    m_renderer.Record(&recording);
    m_renderer.DrawFrame();
    m_renderer.Record(nullptr);
    const std::vector<std::uint8_t> drawn = m_renderer.ReadPixels();
    // Wipes the picture to white first; otherwise a replay that drew nothing would still match the
    // old pixels.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    render::Replay(recording);
    EXPECT_TRUE(m_renderer.ReadPixels() == drawn);
    // And the renderer draws the same again after GL's state was changed behind it.
    glUseProgram(0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Matches only if DrawFrame sets up the state it needs instead of assuming that the last
    // frame's is still in place.
    m_renderer.DrawFrame();
    EXPECT_TRUE(m_renderer.ReadPixels() == drawn);
}

// Each box keeps its own colour and place though consecutive ones of a kind go in one call, with
// their outlines in one more.
TEST_F(RenderCaches, RepeatedMeshesAreInstancesOfOneDraw) {
    render::GlRecording recording;
    m_renderer.Record(&recording);
    m_renderer.DrawFrame();
    m_renderer.Record(nullptr);
    std::vector<int> instances;
    for (const render::GlCommand& c : recording.commands)
        if (c.op == Op::DrawElementsInstanced) instances.push_back(c.args[3]);
    // The cubes and their outlines, the spheres and theirs, in the order they come; then the pane.
    EXPECT_EQ(instances, (std::vector<int>{9, 9, 3, 3, 1}));
    const std::vector<std::uint8_t> pixels = m_renderer.ReadPixels();
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const std::array<int, 3> c = At(pixels, ScreenOf(m_boxes[i]->Position()));
        const std::size_t strongest =
            static_cast<std::size_t>(std::max_element(c.begin(), c.end()) - c.begin());
        // Only the strongest channel is compared, so shading may change the brightness. The
        // channel order matches the colour cycle: box 7 must be mostly green, as 7 % 3 = 1.
        EXPECT_EQ(strongest, i % 3) << "box " << i << ": " << c[0] << " " << c[1] << " " << c[2];
    }
}

} // namespace
