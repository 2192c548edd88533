/*
 * Gives physics tests an engine of their own and short calls that build a node, add a collider and
 * step time. Box and Sphere both go through Place and return the collider, from which a test
 * reaches the node with GetNode.
 */
#pragma once

#include "engine/frame/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string_view>

// A fresh engine per test with helpers that place collider nodes.
class PhysicsScene : public ::testing::Test {
protected:
    engine::Node* Place(std::string_view name, const glm::vec3& position, int layer = 0) {
        engine::Node* n = engine.GetScene().CreateNode(name);
        n->SetPosition(position);
        n->SetLayer(layer);
        return n;
    }
    engine::BoxCollider* Box(std::string_view name, const glm::vec3& position,
                             const glm::vec3& size = glm::vec3(1), int layer = 0) {
        auto* c = Place(name, position, layer)->AddComponent<engine::BoxCollider>();
        // Full edge lengths, not half extents: the default cube placed at z 3 has its front face
        // at z 2.5.
        c->size = size;
        return c;
    }
    engine::SphereCollider* Sphere(std::string_view name, const glm::vec3& position, float radius = 0.5f,
                                   int layer = 0) {
        auto* c = Place(name, position, layer)->AddComponent<engine::SphereCollider>();
        c->radius = radius;
        return c;
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(1 / 60.f);
    }

    engine::Engine engine;
};
