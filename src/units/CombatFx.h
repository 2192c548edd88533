#pragma once

#include "core/SingletonMonoBehavior.h"

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <string>

namespace engine {
class LineRenderer;
class Node;
class Sprite;
class SpriteRenderer;
class Text3D;
} // namespace engine

// The battle's short feedback that no template carries: the damage of a hit popping over the zombie,
// a bullet's spark where it strikes, and the flash and ring of a missile's blast. None of them draws a
// random number, so what a player sees never changes what the game draws next. Idle entries stay active
// with nothing to draw (no text, no sprite, no width): switching nodes on and off costs more. Both come from
// fixed pools made on first use, so a warm frame creates nothing; when a pool is full the oldest entry is
// taken over.
class CombatFx : public SingletonMonoBehavior<CombatFx> {
    ENGINE_COMPONENT(CombatFx)

public:
    static constexpr int kPops = 32;
    static constexpr int kRings = 8;
    static constexpr float kPopLife = 0.7f;
    static constexpr float kRingLife = 0.45f;
    static constexpr int kFlashes = 24;
    static constexpr float kSparkLife = 0.12f;
    static constexpr float kFlashLife = 0.22f;

    // Pops `damage` in the short number format just above `at`; a heavy hit pops bigger, in gold.
    void PopDamage(const glm::vec3& at, double damage, bool heavy);
    // A small hot spark where a bullet strikes.
    void Spark(const glm::vec3& at);
    // A white flash of `size` world units at `at`, fading through gold.
    void Flash(const glm::vec3& at, float size);
    // A flat ring on the ground at `at`, growing to `radius` while it fades.
    void Ring(const glm::vec3& at, float radius);

    int PopsAlive() const;
    int RingsAlive() const;
    int SparksAlive() const { return FlashesAlive(false); }
    int BlastFlashesAlive() const { return FlashesAlive(true); }
    // The newest pop's text and whether it was heavy; empty before the first.
    const std::string& LastPopText() const;
    bool LastPopHeavy() const { return m_lastHeavy; }

    void Update() override;

private:
    struct Pop {
        engine::Node* node = nullptr;
        engine::Text3D* label = nullptr;
        engine::Text3D* shade = nullptr;
        glm::vec3 from{0.0f};
        float age = -1.0f; // below zero: free
        float size = 1.0f;
    };
    struct RingFx {
        engine::LineRenderer* line = nullptr;
        glm::vec3 at{0.0f};
        float radius = 1.0f;
        float age = -1.0f;
    };

    struct FlashFx {
        engine::SpriteRenderer* sprite = nullptr;
        glm::vec3 at{0.0f};
        float size = 1.0f;
        float life = 0.1f;
        float age = -1.0f;
        bool blast = false;
    };

    struct CachedText {
        double damage = 0.0;
        std::string text;
    };
    static constexpr int kCachedTexts = 8;

    void MakePools();
    static void FaceCamera(engine::Node& node);
    const std::string& DamageText(double damage);
    void Light(const glm::vec3& at, float size, float life, bool blast);
    void PlaceFlash(FlashFx& flash) const;
    int FlashesAlive(bool blast) const;
    void PlacePop(Pop& pop) const;
    void PlaceRing(RingFx& ring) const;

    bool m_made = false;
    std::array<Pop, kPops> m_pops;
    std::array<RingFx, kRings> m_rings;
    std::array<FlashFx, kFlashes> m_flashes;
    int m_nextFlash = 0;
    std::array<CachedText, kCachedTexts> m_texts;
    std::shared_ptr<engine::Sprite> m_glow;
    int m_nextText = 0;
    int m_nextPop = 0;
    int m_nextRing = 0;
    int m_lastPop = -1;
    bool m_lastHeavy = false;
};
