#include "render/Shader.h"

#include "OffscreenGl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
void main() { gl_Position = vec4(a_position, 1.0); }
)";
constexpr const char* kFragment = R"(
precision highp float;
layout(location = 0) out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";
// Compiles, but a program needs a main in every stage: the link fails.
constexpr const char* kVertexWithoutMain = R"(
layout(location = 0) in vec3 a_position;
vec4 Place() { return vec4(a_position, 1.0); }
)";

// A program that does not build says which step failed, followed by the driver's own message.
TEST(Shader, BuildErrorsNameTheFailingStepAndCarryTheDriversLog) {
    const OffscreenGl gl(16, 16);
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    struct Case {
        const char* vertex;
        const char* fragment;
        std::string prefix;
    };
    const Case cases[] = {
        {"not a shader", kFragment, "vertex shader: "},
        {kVertex, "not a shader", "fragment shader: "},
        {kVertexWithoutMain, kFragment, "shader link: "},
    };
    for (const Case& c : cases) {
        render::Shader shader;
        std::string error;
        EXPECT_FALSE(shader.Build(c.vertex, c.fragment, error)) << c.prefix;
        EXPECT_EQ(error.substr(0, c.prefix.size()), c.prefix) << error;
        EXPECT_GT(error.size(), c.prefix.size()) << error;
    }
    render::Shader good;
    std::string error;
    EXPECT_TRUE(good.Build(kVertex, kFragment, error)) << error;
    EXPECT_EQ(error, "");
}

} // namespace
