#pragma once

#include "OffscreenGl.h"
#include "engine/input/Input.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <string>

// One offscreen GL context and renderer of kSize × kSize for a whole suite; each suite builds its
// scenes in engines of its own.
class RendererSuite : public ::testing::Test {
protected:
    static constexpr int kSize = 160;

    static void SetUpTestSuite() {
        s_gl = new OffscreenGl(kSize, kSize);
        ASSERT_TRUE(s_gl->Ok()) << s_gl->Error();
        s_renderer = new render::Renderer;
        std::string error;
        ASSERT_TRUE(s_renderer->Init(kSize, kSize, error)) << error;
    }
    static void TearDownTestSuite() {
        delete s_renderer;
        s_renderer = nullptr;
        delete s_gl;
        s_gl = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(s_renderer, nullptr);
        engine::Screen::SetSize(kSize, kSize);
        s_renderer->SetRenderScale(1.0f);
    }

    static inline OffscreenGl* s_gl = nullptr;
    static inline render::Renderer* s_renderer = nullptr;
};
