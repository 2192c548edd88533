/*
 * Builds a self-running demo scene from primitive meshes and images computed in code, and hands it
 * out as a boot hook. Boot adds the motion component first, then lets the world builder and the
 * interface builder store pointers to their nodes in it. Each frame Update moves those nodes, and
 * it follows all but the laser target without a null check, so both builders must have run before
 * the first Update. The coin counter is shared state: the flying coin and the button both raise it
 * and rewrite the same text.
 */
#include "app/Showcase.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "engine/util/Random.h"
#include "engine/view/Camera.h"
#include "engine/view/LineRenderer.h"
#include "engine/view/Material.h"
#include "engine/view/MaterialTweens.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/Sprite.h"
#include "engine/view/SpriteRenderer.h"
#include "engine/view/Text3D.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace app {
namespace {

using engine::MeshKind;
using engine::Node;

// Splits the drawing between two cameras: the game camera masks this layer's bit out and the
// interface camera draws nothing but this layer.
constexpr int kUiLayer = 5;
// Half of this, 40, is also the distance a road dash jumps when it wraps. It equals ten dashes at
// a spacing of 4, so changing the length alone would break their even rhythm.
constexpr float kRoadLength = 80.0f;
// Lane centres lie at -2, 0 and 2; zombies, power labels and road lines are all placed from this
// width.
constexpr float kLaneWidth = 2.0f;

// Takes colour channels from 0 to 255 but alpha as a fraction from 0 to 1; nothing is clamped.
glm::vec4 Rgb(int r, int g, int b, float a = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            a};
}

// Each call makes a new material. Parts given the same pointer share later changes, so anything
// animated needs a material of its own.
std::shared_ptr<engine::Material> Paint(const glm::vec4& color) {
    auto m = std::make_shared<engine::Material>();
    m->color = color;
    return m;
}

// Position, angles and scale are relative to the parent, so a group such as the bus or a tree
// moves as one. The node is returned for callers that animate it.
Node* Model(Node* parent, const char* name, MeshKind mesh, const std::shared_ptr<engine::Material>& material,
            const glm::vec3& position, const glm::vec3& scale, const glm::vec3& euler = glm::vec3(0.0f)) {
    Node* n = engine::Scene::Current().CreateNode(name, parent);
    n->SetLocalPosition(position);
    n->SetLocalEulerAngles(euler);
    n->SetLocalScale(scale);
    auto* r = n->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(material);
    return n;
}

// Generated art: a white rounded rectangle (tinted by the image colour) and a coin.
std::shared_ptr<engine::Sprite> RoundedRect(int w, int h, float radius) {
    engine::Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Samples at the pixel centre, hence the half.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // (cx, cy) is the nearest point of the rectangle shrunk by the radius, so d is 0
            // inside and grows only towards the edges and corners. Twice the radius must not
            // exceed the width or height, or the clamp bounds would cross; 708 by 40 with radius
            // 20 just fits.
            const float cx = std::clamp(px, radius, static_cast<float>(w) - radius);
            const float cy = std::clamp(py, radius, static_cast<float>(h) - radius);
            const float d = std::hypot(px - cx, py - cy);
            // Fades the edge over one pixel: full at half a pixel inside the radius, zero at half
            // a pixel outside. With radius 20, pixel (0, 0) is about 27.6 away from its corner
            // centre and comes out transparent.
            const float alpha = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            // A soft darkening towards the bottom edge gives the panels some body.
            const float shade = 1.0f - 0.12f * (py / static_cast<float>(h));
            std::uint8_t* p =
                &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4];
            // From top to bottom the grey falls from about 255 to about 224; the image colour then
            // tints it.
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(255.0f * shade);
            p[3] = static_cast<std::uint8_t>(255.0f * alpha);
        }
    }
    return engine::Sprite::FromImage("Showcase/rounded", std::move(image));
}

// Button faces must stay exactly the image colour: no shading.
std::shared_ptr<engine::Sprite> FlatRoundedRect(int w, int h, float radius) {
    // Reuses the rounded shape and overwrites only the three colour bytes of each pixel, leaving
    // the alpha with its smooth edge.
    std::shared_ptr<engine::Sprite> s = RoundedRect(w, h, radius);
    engine::Image image = s->Pixels();
    for (std::size_t i = 0; i < image.rgba.size(); i += 4)
        image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
    return engine::Sprite::FromImage("Showcase/flat", std::move(image));
}

std::shared_ptr<engine::Sprite> Coin(int size) {
    engine::Image image;
    image.width = image.height = size;
    image.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Leaves a clear margin of one pixel. For size 96 the radius is 48: the coin is solid
            // up to 46 from the centre and gone at 47.
            const float alpha = std::clamp(r - 1.0f - d, 0.0f, 1.0f);
            const bool rim = d > r * 0.72f;
            // Lights the coin from the top left: on the diagonal the factor runs from about 1.18
            // at that edge to 0.82 at the opposite one.
            const float light = 1.0f - 0.25f * (dy + dx) / static_cast<float>(size);
            glm::vec3 c = rim ? glm::vec3(0.93f, 0.62f, 0.10f) : glm::vec3(1.0f, 0.82f, 0.22f);
            // The clamp is needed because the bright side exceeds 1, which would not fit in a byte
            // after scaling by 255.
            c = glm::clamp(c * light, 0.0f, 1.0f);
            std::uint8_t* p =
                &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r * 255.0f);
            p[1] = static_cast<std::uint8_t>(c.g * 255.0f);
            p[2] = static_cast<std::uint8_t>(c.b * 255.0f);
            p[3] = static_cast<std::uint8_t>(alpha * 255.0f);
        }
    }
    return engine::Sprite::FromImage("Showcase/coin", std::move(image));
}

// A node with a rect transform under a UI parent.
Node* UiNode(Node* parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
             glm::vec2 sizeDelta, glm::vec2 position) {
    Node* n = engine::Scene::Current().CreateNode(name, parent);
    // Without this layer the interface camera would not draw the node and the game camera would.
    n->SetLayer(kUiLayer);
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(position);
    return n;
}

engine::UiImage* Image(Node* n, const glm::vec4& color, std::shared_ptr<engine::Sprite> sprite = nullptr) {
    auto* image = n->AddComponent<engine::UiImage>();
    image->color = color;
    image->sprite = std::move(sprite);
    return image;
}

// Labels take no part in raycasts, so a click on the button's caption reaches the button's image
// beneath it.
engine::Text* Label(Node* n, std::string_view text, int size, engine::TextAnchor alignment,
                    const glm::vec4& color = glm::vec4(1.0f)) {
    auto* t = n->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->alignment = alignment;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

// A label with a soft drop shadow behind it, for text over the busy scene.
engine::Text* ShadowedLabel(Node* parent, const char* name, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 position, std::string_view text, int fontSize) {
    // Made before the label so that it lies behind, 4 units right and 5 down. Only the front label
    // is returned: changing its text later would leave the old words in the shadow.
    Node* shadow = UiNode(parent, "Shadow", anchor, anchor, {0.5f, 0.5f}, size, position + glm::vec2(4, -5));
    Label(shadow, text, fontSize, engine::TextAnchor::MiddleCenter, {0, 0, 0, 0.45f});
    Node* n = UiNode(parent, name, anchor, anchor, {0.5f, 0.5f}, size, position);
    return Label(n, text, fontSize, engine::TextAnchor::MiddleCenter);
}

// The scene's motion: road markings and zombies stream past the bus, the laser tracks its target,
// explosions go off where zombies fall, the icon flies to the counter.
class ShowcaseMotion : public engine::Component {
    ENGINE_COMPONENT(ShowcaseMotion)
public:
    // The builders fill these fields. The component only points at the nodes and components and
    // does not delete them.
    std::vector<Node*> dashes;
    std::vector<Node*> zombies;
    Node* bus = nullptr;
    // The gun of the middle soldier in the front row, where the laser starts.
    Node* muzzle = nullptr;
    engine::LineRenderer* laser = nullptr;
    engine::ParticleSystem* blast = nullptr;
    Node* flyingCoin = nullptr;
    // Both ends of the coin's flight, in the canvas node's local coordinates.
    glm::vec3 coinFrom{0.0f}, coinTo{0.0f};
    engine::Text* coins = nullptr;
    // Raised by 1 for each landed coin and by 50 for each button click.
    int coinCount = 1250;

    void Update() override {
        const float dt = engine::Time::DeltaTime();
        const float t = static_cast<float>(engine::Time::Now());
        for (Node* d : dashes) {
            glm::vec3 p = d->LocalPosition();
            p.z -= dt * 6.0f;
            // Adds 40 instead of setting a fixed position, so the overshoot is kept and the gaps
            // stay at 4: a dash at -12.05 reappears at 27.95.
            if (p.z < -12.0f) p.z += kRoadLength / 2.0f;
            d->SetLocalPosition(p);
        }
        // Replaces the whole local position. Soldiers, guns and exhaust are children of the bus
        // and bob along with it; this comes before the laser reads the muzzle's position.
        bus->SetLocalPosition({0.0f, 0.05f * std::sin(t * 9.0f), 0.0f});
        Node* target = nullptr;
        for (Node* z : zombies) {
            glm::vec3 p = z->LocalPosition();
            p.z -= dt * 1.6f;
            // The absolute sine gives a hop between 0.9 and 0.96; adding x to the phase puts the
            // lanes out of step.
            p.y = 0.9f + 0.06f * std::fabs(std::sin(t * 6.0f + p.x));
            if (p.z < 6.0f) {
                // It falls to the laser: a burst where it stood, and it walks in again from afar.
                blast->GetNode()->SetPosition({p.x, 1.0f, p.z});
                // One particle system serves every fall. Zombies are at least 3.6 apart and walk
                // 1.6 a second, so falls come 2.25 seconds or more apart, longer than a burst's
                // 0.3 second duration plus 0.9 second lifetime.
                blast->Play();
                // The six zombies span 18, so a jump of 22 puts this one about 4 behind the last
                // and keeps the queue in order.
                p.z += 22.0f;
                p.x = kLaneWidth * static_cast<float>(engine::Random::Range(-1, 2));
            }
            z->SetLocalPosition(p);
            // Compared after the jump, so a zombie that has just fallen is no longer the nearest
            // and the laser turns to the next one.
            if (!target || p.z < target->LocalPosition().z) target = z;
        }
        // With no zombies the laser keeps its last end points.
        if (target) {
            laser->SetPosition(0, muzzle->Position());
            laser->SetPosition(1, target->Position() + glm::vec3(0.0f, 0.3f, 0.0f));
            // The beam flickers between 0.05 and 0.11 wide.
            laser->width = 0.08f + 0.03f * std::sin(t * 40.0f);
        }
        // The fraction of the current flight, from 0 up to 1; one flight takes 1 / 0.6, about 1.67
        // seconds.
        const float f = std::fmod(t * 0.6f, 1.0f);
        // A straight line plus a sideways bulge. The sine is zero at both ends, so the coin still
        // starts and lands on its points; halfway it is 260 units to the left.
        const glm::vec3 arc =
            glm::mix(coinFrom, coinTo, f) + glm::vec3(-260.0f * std::sin(f * 3.14159f), 0, 0);
        flyingCoin->SetLocalPosition(arc);
        flyingCoin->SetLocalScale(glm::vec3(1.0f - 0.35f * f));
        // The fraction drops only when a new flight begins, so this counts each landing once, not
        // once a frame.
        if (f < m_lastFlight) coins->SetText(std::to_string(++coinCount));
        m_lastFlight = f;
    }

private:
    float m_lastFlight = 0.0f;
};

// The camera is placed first because the labels and the pickup coin copy its rotation. The road
// runs along +z, away from the viewer.
void BuildWorld(ShowcaseMotion& motion) {
    engine::Scene& scene = engine::Scene::Current();

    Node* camNode = scene.CreateNode("GameCamera");
    camNode->SetTag("MainCamera");
    camNode->SetPosition({0.0f, 11.0f, -11.5f});
    camNode->LookAt({0.0f, 0.0f, 10.0f});
    auto* cam = camNode->AddComponent<engine::Camera>();
    cam->fieldOfView = 44.0f;
    cam->farClipPlane = 200.0f;
    cam->backgroundColor = Rgb(150, 200, 235);
    cam->cullingMask = ~(1 << kUiLayer);

    Node* world = scene.CreateNode("World");
    const auto grass = Paint(Rgb(110, 178, 92));
    const auto verge = Paint(Rgb(205, 190, 150));
    const auto asphalt = Paint(Rgb(72, 76, 86));
    const auto white = Paint(Rgb(240, 240, 235));
    Model(world, "Grass", MeshKind::Plane, grass, {0, -0.05f, 20}, {12, 1, 12});
    // With boxes one unit in size, the road reaches 3.3 to each side, just where the kerbs begin,
    // and its top at 0.05 is where the painted lines rest.
    Model(world, "Road", MeshKind::Box, asphalt, {0, 0, 20}, {3 * kLaneWidth + 0.6f, 0.1f, kRoadLength});
    for (float side : {-1.0f, 1.0f}) {
        Model(world, "Kerb", MeshKind::Box, verge, {side * (1.5f * kLaneWidth + 0.55f), 0.05f, 20},
              {0.5f, 0.2f, kRoadLength});
        Model(world, "Edge", MeshKind::Box, white, {side * 1.5f * kLaneWidth, 0.06f, 20},
              {0.12f, 0.02f, kRoadLength});
    }
    // Ten dashes on each of the two lane borders, from z -12 to 24; the first sits right at the
    // wrap limit in Update.
    for (int i = 0; i < 10; ++i) {
        for (float x : {-0.5f * kLaneWidth, 0.5f * kLaneWidth})
            motion.dashes.push_back(Model(world, "Dash", MeshKind::Box, white,
                                          {x, 0.06f, -12.0f + static_cast<float>(i) * 4.0f},
                                          {0.12f, 0.02f, 1.6f}));
    }
    // Trees along the verges.
    const auto leaves = Paint(Rgb(62, 140, 74));
    const auto trunk = Paint(Rgb(120, 84, 52));
    // The right-hand row is shifted by 3, half the spacing, so trees alternate from side to side.
    // They are not handed to the motion component and stand still.
    for (int i = 0; i < 8; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            const float z = -4.0f + static_cast<float>(i) * 6.0f + (side > 0 ? 3.0f : 0.0f);
            Node* tree = scene.CreateNode("Tree", world);
            tree->SetLocalPosition({side * 8.2f, 0, z});
            Model(tree, "Trunk", MeshKind::Cylinder, trunk, {0, 0.6f, 0}, {0.35f, 0.6f, 0.35f});
            Model(tree, "Crown", MeshKind::Sphere, leaves, {0, 1.9f, 0}, glm::vec3(1.8f));
        }
    }

    // The bus, outlined; its outline pulses like the danger warning.
    Node* bus = scene.CreateNode("Car", world);
    motion.bus = bus;
    auto body = Paint(Rgb(250, 196, 48));
    body->SetFloat("_OutlineWidth", 0.05f);
    body->SetColor("_OutlineColor", Rgb(190, 30, 25));
    // Swings the outline between 0.05 and 0.14 without end, 0.6 seconds each way. The material
    // belongs to the body alone, so no other part pulses.
    engine::DoFloat(*body, "_OutlineWidth", 0.14f, 0.6f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine);
    const auto glass = Paint(Rgb(60, 90, 130));
    const auto tyre = Paint(Rgb(35, 35, 40));
    const auto red = Paint(Rgb(220, 60, 50));
    Model(bus, "CarModel", MeshKind::Box, body, {0, 1.15f, 0}, {2.6f, 1.5f, 5.6f});
    Model(bus, "Roof", MeshKind::Box, Paint(Rgb(236, 236, 228)), {0, 1.92f, -0.1f}, {2.3f, 0.06f, 5.0f});
    // Half the body's length is 2.8; at 2.81 the glass stands slightly proud of it and is not
    // hidden inside. The side windows and rear lamps are offset in the same way.
    Model(bus, "Windscreen", MeshKind::Box, glass, {0, 1.45f, 2.81f}, {2.2f, 0.7f, 0.05f});
    for (float side : {-1.0f, 1.0f}) {
        Model(bus, "Windows", MeshKind::Box, glass, {side * 1.31f, 1.45f, -0.2f}, {0.05f, 0.55f, 4.4f});
        // The quarter turn about z lays the upright cylinder on its side, so the wheel's axis runs
        // across the bus.
        for (float z : {-1.8f, 1.8f})
            Model(bus, "Wheel", MeshKind::Cylinder, tyre, {side * 1.2f, 0.45f, z}, {0.9f, 0.2f, 0.9f},
                  {0, 0, 90});
    }
    Model(bus, "Lamp", MeshKind::Box, red, {-0.9f, 0.8f, -2.82f}, {0.4f, 0.2f, 0.05f});
    Model(bus, "Lamp", MeshKind::Box, red, {0.9f, 0.8f, -2.82f}, {0.4f, 0.2f, 0.05f});

    // Soldiers standing in lanes on the roof.
    const glm::vec4 uniforms[] = {Rgb(70, 110, 200), Rgb(60, 160, 120), Rgb(150, 90, 190)};
    const auto skin = Paint(Rgb(240, 200, 160));
    const auto gun = Paint(Rgb(50, 50, 55));
    // Three lanes, one uniform colour each: a further lane would need another entry in the array.
    for (int lane = 0; lane < 3; ++lane) {
        for (int row = 0; row < 2; ++row) {
            Node* s = scene.CreateNode("Soldier", bus);
            s->SetLocalPosition(
                {(static_cast<float>(lane) - 1.0f) * 0.85f, 1.95f, 0.9f - static_cast<float>(row) * 1.6f});
            Model(s, "Body", MeshKind::Capsule, Paint(uniforms[lane]), {0, 0.45f, 0}, {0.42f, 0.3f, 0.42f});
            Model(s, "Head", MeshKind::Sphere, skin, {0, 0.95f, 0}, glm::vec3(0.32f));
            Node* g = Model(s, "Gun", MeshKind::Box, gun, {0.18f, 0.55f, 0.3f}, {0.08f, 0.08f, 0.5f});
            if (lane == 1 && row == 0) motion.muzzle = g;
        }
    }

    // Zombies walking in.
    const auto rotten = Paint(Rgb(120, 170, 90));
    const auto rags = Paint(Rgb(110, 80, 120));
    // Zombies fill the lanes in turn. The first starts at 6.2, just beyond the limit of 6 in
    // Update, so the first burst comes after about 0.13 seconds.
    for (int i = 0; i < 6; ++i) {
        Node* z = scene.CreateNode("Zombie", world);
        z->SetLocalPosition(
            {kLaneWidth * static_cast<float>(i % 3 - 1), 0.9f, 6.2f + static_cast<float>(i) * 3.6f});
        Model(z, "Body", MeshKind::Capsule, rags, {0, 0, 0}, {0.55f, 0.45f, 0.55f});
        Model(z, "Head", MeshKind::Sphere, rotten, {0, 0.75f, 0}, glm::vec3(0.42f));
        Model(z, "Arm", MeshKind::Box, rotten, {-0.2f, 0.35f, -0.35f}, {0.12f, 0.12f, 0.6f});
        Model(z, "Arm", MeshKind::Box, rotten, {0.2f, 0.35f, -0.35f}, {0.12f, 0.12f, 0.6f});
        motion.zombies.push_back(z);
    }

    Node* laserNode = scene.CreateNode("Laser", world);
    // The end points and width are left to Update, which sets them every frame.
    motion.laser = laserNode->AddComponent<engine::LineRenderer>();
    motion.laser->color = Rgb(255, 70, 60, 0.9f);

    Node* blastNode = scene.CreateNode("Explosion", world);
    // Turns the node's +z axis straight up.
    blastNode->SetEulerAngles({-90, 0, 0});
    auto* blast = blastNode->AddComponent<engine::ParticleSystem>();
    blast->burstCount = 70;
    // With no steady rate, particles come only from the burst of 70 that each Play starts.
    blast->rateOverTime = 0.0f;
    blast->duration = 0.3f;
    blast->startLifetime = 0.9f;
    blast->startSpeed = 6.0f;
    blast->startSize = 0.4f;
    blast->spreadAngle = 70.0f;
    blast->gravityModifier = 0.8f;
    blast->maxParticles = 200;
    blast->startColor = Rgb(255, 210, 80);
    blast->endColor = Rgb(230, 60, 30, 0.0f);
    motion.blast = blast;

    // Smoke from the exhaust, a steady stream.
    Node* exhaust = scene.CreateNode("Exhaust", bus);
    exhaust->SetLocalPosition({0.8f, 0.4f, -2.9f});
    // Points the +z axis backwards and 30 degrees upwards, away from the rear of the bus.
    exhaust->SetLocalEulerAngles({-30, 180, 0});
    auto* smoke = exhaust->AddComponent<engine::ParticleSystem>();
    smoke->looping = true;
    smoke->rateOverTime = 14.0f;
    smoke->startLifetime = 1.4f;
    smoke->startSpeed = 1.5f;
    smoke->startSize = 0.5f;
    smoke->spreadAngle = 20.0f;
    // Negative gravity makes the smoke drift upwards.
    smoke->gravityModifier = -0.05f;
    smoke->startColor = Rgb(200, 200, 205, 0.7f);
    smoke->endColor = Rgb(240, 240, 245, 0.0f);

    // Lane power labels over the lanes, facing the camera.
    const char* powers[] = {"12.3\n+20%", "8.5", "31.0\n+5%"};
    for (int lane = 0; lane < 3; ++lane) {
        Node* label = scene.CreateNode("Text (TMP)", world);
        label->SetPosition({(static_cast<float>(lane) - 1.0f) * kLaneWidth, 3.9f, 3.4f});
        // Sharing the camera's rotation keeps the text parallel to the screen. It is copied once,
        // which suffices as long as the camera stays still.
        label->SetRotation(camNode->Rotation());
        auto* text = label->AddComponent<engine::Text3D>();
        text->SetText(powers[lane]);
        text->fontSize = 4.2f;
        text->color = lane == 2 ? Rgb(255, 230, 90) : glm::vec4(1.0f);
    }

    // A world sprite: a coin hovering over the road.
    Node* coin = scene.CreateNode("Pickup", world);
    coin->SetPosition({-2.0f, 1.6f, 14.0f});
    coin->SetRotation(camNode->Rotation());
    auto* sprite = coin->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = Coin(96);
}

void BuildInterface(ShowcaseMotion& motion) {
    engine::Scene& scene = engine::Scene::Current();
    Node* uiCamNode = scene.CreateNode("UICamera");
    uiCamNode->SetLayer(kUiLayer);
    uiCamNode->SetPosition({0, 1000, 0});
    auto* uiCam = uiCamNode->AddComponent<engine::Camera>();
    uiCam->orthographic = true;
    uiCam->depth = 10.0f;
    // Clears depth only, so the road picture stays visible beneath the interface; the higher depth
    // value makes this camera draw later.
    uiCam->clearFlags = engine::CameraClear::Depth;
    uiCam->cullingMask = 1 << kUiLayer;

    Node* canvasNode = scene.CreateNode("NormalPanel");
    canvasNode->SetLayer(kUiLayer);
    auto* scaler = canvasNode->AddComponent<engine::CanvasScaler>();
    // Sizes and offsets below are in units of this 1080 by 1920 layout.
    scaler->SetReferenceResolution({1080, 1920});
    auto* canvas = canvasNode->AddComponent<engine::Canvas>();
    canvas->worldCamera = uiCam;
    canvas->planeDistance = 100.0f;
    canvasNode->AddComponent<engine::GraphicRaycaster>();
    // Comes after the camera, distance and scaler are set, and before the icon's position is read
    // at the end of this function.
    canvas->Refresh();

    const glm::vec2 top(0.5f, 1.0f), bottom(0.5f, 0.0f), centre(0.5f, 0.5f);
    // Top bar: coins and the wave.
    Node* bar = UiNode(canvasNode, "TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {-40, 150}, {0, -24});
    // The bar spans the canvas less 40, so the picture is made 1040 wide to match.
    Image(bar, Rgb(20, 28, 48, 0.62f), RoundedRect(1040, 150, 36));
    Node* coinIcon = UiNode(bar, "imgCoin", {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {96, 96}, {80, 0});
    auto* coinImage = Image(coinIcon, glm::vec4(1.0f), Coin(96));
    coinImage->raycastTarget = false;
    Node* coinText = UiNode(bar, "txtCoin", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {300, 80}, {145, 0});
    // Aligned and pivoted on the left, so the number grows to the right, away from the icon.
    motion.coins = Label(coinText, std::to_string(motion.coinCount), 58, engine::TextAnchor::MiddleLeft,
                         Rgb(255, 226, 120));
    Node* wave = UiNode(bar, "txtWave", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {420, 80}, {-40, 0});
    Label(wave, "Wave 3", 58, engine::TextAnchor::MiddleRight);

    // The bus's health: a filled bar breathing between hurt and healed.
    Node* hpBack = UiNode(canvasNode, "Progress Bar HP", top, top, {0.5f, 1}, {720, 52}, {0, -205});
    Image(hpBack, Rgb(40, 20, 24, 0.85f), RoundedRect(720, 52, 26));
    // Stretched over its parent less 12 each way: 720 by 52 becomes 708 by 40, the size of the
    // sprite made for it.
    Node* hpFill = UiNode(hpBack, "imgFill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-12, -12}, {0, 0});
    auto* fill = Image(hpFill, Rgb(235, 64, 52), FlatRoundedRect(708, 40, 20));
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->SetFillAmount(0.72f);
    // Starts at the 0.72 set above and swings to 0.3 and back without end.
    engine::DoFillAmount(*fill, 0.3f, 2.2f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine);
    Node* hpText = UiNode(hpBack, "txtHp", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Label(hpText, "BUS", 34, engine::TextAnchor::MiddleCenter);

    // A rich-text title.
    ShadowedLabel(canvasNode, "txtTitle", centre, {900, 320}, {0, 520}, "Wave Reached\n<size=120>12</size>",
                  64);

    // The button; each click adds a soldier's worth of coins.
    Node* button = UiNode(canvasNode, "btnAddSoldier", bottom, bottom, {0.5f, 0}, {560, 150}, {0, 110});
    // Uses the published constants and the unshaded sprite, because the render test compares a
    // screen pixel with exactly this colour.
    Image(button,
          glm::vec4(kShowcaseButtonRgb[0] / 255.0f, kShowcaseButtonRgb[1] / 255.0f,
                    kShowcaseButtonRgb[2] / 255.0f, 1.0f),
          FlatRoundedRect(560, 150, 44));
    auto* click = button->AddComponent<engine::Button>();
    // Holds a reference to the motion component, which must live as long as the button can be
    // clicked.
    click->onClick.AddListener([&motion] { motion.coins->SetText(std::to_string(motion.coinCount += 50)); });
    Node* buttonText = UiNode(button, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 4});
    Label(buttonText, "Add Soldier", 56, engine::TextAnchor::MiddleCenter);

    // A flying icon: a world sprite under the canvas, drawn above its interface (sort order 5001).
    Node* fly = scene.CreateNode("imgIcon", canvasNode);
    // This node does not go through UiNode, so its layer has to be set by hand.
    fly->SetLayer(kUiLayer);
    auto* flySprite = fly->AddComponent<engine::SpriteRenderer>();
    flySprite->sprite = Coin(96);
    // One pixel per unit makes the coin 96 canvas units wide, like the icon it flies to. The
    // sprite was made for this node alone, so the world pickup keeps its own scale.
    flySprite->sprite->pixelsPerUnit = 1.0f;
    flySprite->sortingOrder = 5001;
    motion.flyingCoin = fly;
    motion.coinFrom = {0.0f, -700.0f, 0.0f};
    // Converts the icon's world position to canvas coordinates, since Update sets a local position
    // under the canvas. It is read once, so a later change of layout does not move the landing
    // point.
    motion.coinTo = glm::vec3(canvasNode->InverseTransformPoint(coinIcon->Position()));
}

} // namespace

// Creates nothing itself; the scene appears when the boot hook runs. The options are ignored.
platform::GameHooks MakeShowcaseHooks(const platform::Options&) {
    platform::GameHooks hooks;
    hooks.boot = [] {
        engine::Layers::Define(kUiLayer, "UI");
        Node* root = engine::Scene::Current().CreateNode("Showcase");
        auto* motion = root->AddComponent<ShowcaseMotion>();
        BuildWorld(*motion);
        BuildInterface(*motion);
    };
    return hooks;
}

} // namespace app
