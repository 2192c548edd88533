#pragma once

#include "core/SingletonMonoBehavior.h"

#include <glm/vec3.hpp>

#include <array>
#include <string>

namespace engine {
class LineRenderer;
class Node;
class Text3D;
} // namespace engine

// The battle's short feedback that no template carries: the damage of a hit popping over the zombie
// and the ring of a missile's blast. Both come from fixed pools made on first use, so a warm frame
// creates nothing; when a pool is full the oldest entry is taken over.
class CombatFx : public SingletonMonoBehavior<CombatFx> {
    ENGINE_COMPONENT(CombatFx)

public:
    static constexpr int kPops = 32;
    static constexpr int kRings = 8;
    static constexpr float kPopLife = 0.7f;
    static constexpr float kRingLife = 0.45f;

    // Pops `damage` in the short number format just above `at`; a heavy hit pops bigger, in gold.
    void PopDamage(const glm::vec3& at, double damage, bool heavy);
    // A flat ring on the ground at `at`, growing to `radius` while it fades.
    void Ring(const glm::vec3& at, float radius);
    // Ends every pop and ring at once (a run ends).
    void Clear();

    int PopsAlive() const;
    int RingsAlive() const;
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

    void MakePools();
    void PlacePop(Pop& pop) const;
    void PlaceRing(RingFx& ring) const;

    bool m_made = false;
    std::array<Pop, kPops> m_pops;
    std::array<RingFx, kRings> m_rings;
    int m_nextPop = 0;
    int m_nextRing = 0;
    int m_lastPop = -1;
    bool m_lastHeavy = false;
};
