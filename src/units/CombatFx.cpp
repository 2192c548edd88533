/*
 * Plays damage numbers, glow flashes and ground rings out of fixed arrays whose entries are reused
 * in turn. A public call builds the pools if they are not there yet, takes the entry at the next
 * index, fills it, sets its age to 0 and places it at once. Update then adds the frame time to
 * each entry in play and places it again, until its life is over and its age goes back to -1,
 * which marks it idle. Sparks and blast flashes share one array and are told apart by a flag.
 */
#include "units/CombatFx.h"

#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/view/Camera.h"
#include "engine/view/Image.h"
#include "engine/view/LineRenderer.h"
#include "engine/view/Sprite.h"
#include "engine/view/SpriteRenderer.h"
#include "engine/view/Text3D.h"
#include "logic/ToolMgr.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int kRingPoints = 33; // closed: the last point is the first
constexpr float kPopSize = 11.0f;
constexpr float kHeavySize = 15.0f;
constexpr float kRise = 1.1f;
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kGold{1.0f, 0.784f, 0.239f, 1.0f};    // #FFC83D
const glm::vec4 kShade{0.118f, 0.141f, 0.188f, 1.0f}; // #1E2430
const glm::vec4 kRingColor{1.0f, 0.86f, 0.55f, 1.0f};
// Pops of one volley side by side rather than on top of each other; fixed, so the game's one random
// sequence stays the game's.
constexpr std::array<float, 5> kSideways{0.0f, 0.35f, -0.35f, 0.18f, -0.18f};
const std::string kNone;

constexpr float kSparkSize = 0.9f;
const glm::vec4 kSparkColor{1.0f, 0.95f, 0.7f, 1.0f};
const glm::vec4 kFlashColor{1.0f, 1.0f, 0.96f, 1.0f};
const glm::vec4 kFlashEnd{1.0f, 0.82f, 0.31f, 0.0f};

// A soft round glow, white, one world unit across at scale 1.
std::shared_ptr<engine::Sprite> GlowSprite() {
    constexpr int n = 32;
    engine::Image image;
    image.width = image.height = n;
    image.rgba.resize(static_cast<std::size_t>(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres are mapped to -1..1, so the glow is symmetric: x = 0 gives -0.969 and
            // x = 31 gives 0.969. The corners lie further than 1 from the middle and end up fully
            // transparent.
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // A hot core with a soft edge.
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * n + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            // Alpha equals a down to about 0.56 and falls as 1.8 * a * a below that, which softens
            // the rim: a = 0.5 gives 0.45, stored as 115.
            p[3] = static_cast<std::uint8_t>(std::lround(std::min(1.0f, a * 1.8f) * a * 255.0f));
        }
    auto sprite = engine::Sprite::FromImage("generated/glow", std::move(image));
    sprite->pixelsPerUnit = static_cast<float>(n);
    return sprite;
}

// Fast at first, slowing to a stop: 0.5 gives 0.75, while 0 and 1 stay as they are. Callers clamp
// t to 0..1 first; beyond 1 the curve would turn back.
float EaseOut(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}

} // namespace

void CombatFx::MakePools() {
    m_made = true;
    engine::Node* root = GetNode();
    for (Pop& pop : m_pops) {
        pop.node = root->GetScene().CreateNode("DamagePop", root);
        engine::Node* shade = root->GetScene().CreateNode("Shade", pop.node);
        // Behind the number and a little down-right: it reads over the bright road as over the verge.
        // Made first, so it is drawn first.
        shade->SetLocalPosition({0.06f, -0.06f, 0.02f});
        pop.shade = shade->AddComponent<engine::Text3D>();
        pop.shade->color = kShade;
        pop.label = pop.node->AddComponent<engine::Text3D>();
        // Room for any short number, so a new text never grows the string.
        pop.label->text.reserve(24);
        pop.shade->text.reserve(24);
    }
    m_glow = GlowSprite();
    for (FlashFx& flash : m_flashes) {
        engine::Node* node = root->GetScene().CreateNode("Flash", root);
        flash.sprite = node->AddComponent<engine::SpriteRenderer>();
    }
    for (CachedText& cached : m_texts) cached.text.reserve(24);
    for (RingFx& ring : m_rings) {
        engine::Node* node = root->GetScene().CreateNode("BlastRing", root);
        ring.line = node->AddComponent<engine::LineRenderer>();
        ring.line->SetPositionCount(kRingPoints);
        ring.line->width = 0.0f;
    }
}

void CombatFx::PopDamage(const glm::vec3& at, double damage, bool heavy) {
    // Written as a negation so that NaN is turned away together with zero and negative damage.
    if (!(damage > 0.0)) return;
    if (!m_made) MakePools();
    const int index = m_nextPop;
    m_nextPop = (m_nextPop + 1) % kPops;
    Pop& pop = m_pops[static_cast<std::size_t>(index)];
    // Neighbouring slots get different x offsets: slots 0, 1 and 2 use 0, 0.35 and -0.35, and slot
    // 5 starts over at 0.
    pop.from = at + glm::vec3(kSideways[static_cast<std::size_t>(index) % kSideways.size()], 0.0f, 0.0f);
    pop.age = 0.0f;
    pop.size = heavy ? kHeavySize : kPopSize;
    pop.label->text.assign(DamageText(damage));
    pop.shade->text.assign(pop.label->text);
    pop.label->color = heavy ? kGold : kWhite;
    FaceCamera(*pop.node);
    PlacePop(pop);
    m_lastPop = index;
    m_lastHeavy = heavy;
}

void CombatFx::Ring(const glm::vec3& at, float radius) {
    if (!m_made) MakePools();
    RingFx& ring = m_rings[static_cast<std::size_t>(m_nextRing)];
    m_nextRing = (m_nextRing + 1) % kRings;
    ring.at = at;
    ring.radius = radius;
    ring.age = 0.0f;
    PlaceRing(ring);
}

void CombatFx::FaceCamera(engine::Node& node) {
    // Set once: the battle camera follows the bus without turning within a pop's life. A text is read
    // from its -z side, so it looks the way the camera looks.
    if (const engine::Camera* eye = engine::Camera::Main()) node.SetForward(eye->GetNode()->Forward());
}

// Returns a reference into a cache slot that a later call may overwrite, so PopDamage copies the
// text at once. The eight slots are replaced in turn, however often one was used. Slots not filled
// yet hold damage 0 and are passed over by the test for an empty text.
const std::string& CombatFx::DamageText(double damage) {
    // A volley's hits repeat a few amounts: each is formatted once.
    for (const CachedText& cached : m_texts)
        if (cached.damage == damage && !cached.text.empty()) return cached.text;
    CachedText& slot = m_texts[static_cast<std::size_t>(m_nextText)];
    m_nextText = (m_nextText + 1) % kCachedTexts;
    slot.damage = damage;
    slot.text.assign(ToolMgr::ACNum(damage));
    return slot.text;
}

void CombatFx::Spark(const glm::vec3& at) {
    Light(at, kSparkSize, kSparkLife, false);
}

void CombatFx::Flash(const glm::vec3& at, float size) {
    Light(at, size, kFlashLife, true);
}

// Starts a spark or a blast flash in the next slot. The life must be above zero, as PlaceFlash
// divides by it. The sprite is set again each time because Update takes it away when a flash ends.
void CombatFx::Light(const glm::vec3& at, float size, float life, bool blast) {
    if (!m_made) MakePools();
    FlashFx& flash = m_flashes[static_cast<std::size_t>(m_nextFlash)];
    m_nextFlash = (m_nextFlash + 1) % kFlashes;
    flash.at = at;
    flash.size = size;
    flash.life = life;
    flash.blast = blast;
    flash.age = 0.0f;
    flash.sprite->sprite = m_glow;
    FaceCamera(*flash.sprite->GetNode());
    PlaceFlash(flash);
}

int CombatFx::FlashesAlive(bool blast) const {
    return static_cast<int>(std::count_if(m_flashes.begin(), m_flashes.end(), [blast](const FlashFx& f) {
        return f.age >= 0.0f && f.blast == blast;
    }));
}

void CombatFx::PlaceFlash(FlashFx& flash) const {
    const float t = std::clamp(flash.age / flash.life, 0.0f, 1.0f);
    engine::Node* node = flash.sprite->GetNode();
    // Full size at once, then it swells a little while it fades.
    node->SetPosition(flash.at);
    node->SetLocalScale(flash.size * (0.8f + 0.4f * EaseOut(t)));
    const glm::vec4 start = flash.blast ? kFlashColor : kSparkColor;
    // Squaring t holds the starting colour longer: at half life the mix is only a quarter of the
    // way and alpha is still 0.75, reaching 0 at the end.
    flash.sprite->color = glm::mix(start, kFlashEnd, t * t);
}

int CombatFx::PopsAlive() const {
    return static_cast<int>(
        std::count_if(m_pops.begin(), m_pops.end(), [](const Pop& p) { return p.age >= 0.0f; }));
}

int CombatFx::RingsAlive() const {
    return static_cast<int>(
        std::count_if(m_rings.begin(), m_rings.end(), [](const RingFx& r) { return r.age >= 0.0f; }));
}

// Reads the slot's live label, so the text is empty again once Update has ended that pop, while
// LastPopHeavy keeps its value.
const std::string& CombatFx::LastPopText() const {
    return m_lastPop < 0 ? kNone : m_pops[static_cast<std::size_t>(m_lastPop)].label->text;
}

void CombatFx::PlacePop(Pop& pop) const {
    const float t = std::clamp(pop.age / kPopLife, 0.0f, 1.0f);
    // A quick overshoot, then a steady rise that fades in its last third.
    const float grow =
        t < 0.15f ? 1.0f + 0.6f * (t / 0.15f) : 1.6f - 0.6f * std::min(1.0f, (t - 0.15f) / 0.15f);
    const float size = pop.size * grow;
    const float alpha = t < 0.65f ? 1.0f : 1.0f - (t - 0.65f) / 0.35f;
    pop.label->fontSize = size;
    pop.shade->fontSize = size;
    pop.label->color.a = alpha;
    pop.shade->color.a = alpha * 0.8f;
    // The shade is a child of this node and moves with it. The height over the start goes from 0.3
    // to 1.4; at half life it is 0.3 + 1.1 * 0.75 = 1.125.
    pop.node->SetPosition(pop.from + glm::vec3(0.0f, 0.3f + kRise * EaseOut(t), 0.0f));
}

void CombatFx::PlaceRing(RingFx& ring) const {
    const float t = std::clamp(ring.age / kRingLife, 0.0f, 1.0f);
    const float r = 0.3f + (ring.radius - 0.3f) * EaseOut(t);
    ring.line->width = 0.35f * (1.0f - t) + 0.08f;
    ring.line->color = {kRingColor.r, kRingColor.g, kRingColor.b, 1.0f - t};
    for (int i = 0; i < kRingPoints; ++i) {
        // The 33 points are 11.25 degrees apart; point 32 lands on 360 degrees, the place of point
        // 0, and closes the circle.
        const float a = glm::radians(360.0f * static_cast<float>(i) / static_cast<float>(kRingPoints - 1));
        ring.line->SetPosition(i, ring.at + glm::vec3(std::cos(a) * r, 0.15f, std::sin(a) * r));
    }
}

void CombatFx::Update() {
    const float dt = engine::Time::DeltaTime();
    for (Pop& pop : m_pops) {
        if (pop.age < 0.0f) continue;
        pop.age += dt;
        if (pop.age >= kPopLife) {
            pop.age = -1.0f;
            pop.label->text.clear();
            pop.shade->text.clear();
            continue;
        }
        PlacePop(pop);
    }
    for (FlashFx& flash : m_flashes) {
        if (flash.age < 0.0f) continue;
        flash.age += dt;
        if (flash.age >= flash.life) {
            flash.age = -1.0f;
            flash.sprite->sprite = nullptr;
            continue;
        }
        PlaceFlash(flash);
    }
    for (RingFx& ring : m_rings) {
        if (ring.age < 0.0f) continue;
        ring.age += dt;
        if (ring.age >= kRingLife) {
            ring.age = -1.0f;
            // PlaceRing does not go below a width of 0.08, so the line has to be set to zero here
            // to disappear.
            ring.line->width = 0.0f;
            continue;
        }
        PlaceRing(ring);
    }
}
