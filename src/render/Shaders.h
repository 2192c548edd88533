#pragma once

// GLSL sources shared by GL 3.3 core and GLES 3 (Shader adds the version line).
namespace render::shaders {

// Meshes, instanced: one directional light over a sky/ground ambient, with a rim of sky light on the
// sides that turn away from the eye so units stand off the road; the outline pass pushes the surface
// out along the outline normals and draws it unlit. Far surfaces fade into the fog colour (the sky).
// "_YRange" clips what lies above that height over the node's origin; a blob fades a Plane into a soft
// disc. What differs per drawing comes per instance, flat so that it reaches every fragment exactly as
// it was sent.
inline constexpr const char* kLitVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_outlineNormal;
layout(location = 3) in mat4 i_model;
layout(location = 7) in mat3 i_normalMatrix;
layout(location = 10) in vec4 i_color;
layout(location = 11) in vec4 i_outlineUnlitClipBlob;
uniform mat4 u_viewProjection;
out vec3 v_normal;
out vec3 v_world;
out vec2 v_local;
flat out vec4 v_color;
flat out float v_unlit;
flat out float v_clipAbove;
flat out float v_blob;
void main() {
    vec3 world = (i_model * vec4(a_position, 1.0)).xyz;
    float outline = i_outlineUnlitClipBlob.x;
    if (outline > 0.0) world += normalize(i_normalMatrix * a_outlineNormal) * outline;
    v_normal = i_normalMatrix * a_normal;
    v_world = world;
    v_local = a_position.xz;
    v_color = i_color;
    v_unlit = i_outlineUnlitClipBlob.y;
    v_clipAbove = i_outlineUnlitClipBlob.z;
    v_blob = i_outlineUnlitClipBlob.w;
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kLitFragment = R"(
precision highp float;
in vec3 v_normal;
in vec3 v_world;
in vec2 v_local;
flat in vec4 v_color;
flat in float v_unlit;
flat in float v_clipAbove;
flat in float v_blob;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform vec3 u_eye;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
layout(location = 0) out vec4 o_color;
void main() {
    if (v_world.y > v_clipAbove) discard;
    float alpha = v_color.a;
    if (v_blob > 0.5) {
        // The Plane spans 5 units each way from its centre.
        float r = length(v_local) * 0.2;
        if (r >= 1.0) discard;
        alpha *= 1.0 - smoothstep(0.25, 1.0, r);
    }
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, u_lightDirection), 0.0);
    vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
    // Level surfaces (the ground, most of the screen) get no rim: skip the work there.
    float side = 1.0 - abs(n.y);
    float rim = 0.0;
    if (side > 1e-3) {
        float facing = 1.0 - max(dot(n, normalize(u_eye - v_world)), 0.0);
        rim = facing * facing * facing * side;
    }
    vec3 lit = v_color.rgb * (ambient + u_lightColor * diffuse) + u_skyAmbient * rim * 0.45;
    vec3 c = mix(lit, v_color.rgb, v_unlit);
    float fog = u_fogRange.y > u_fogRange.x
                    ? smoothstep(u_fogRange.x, u_fogRange.y, distance(v_world, u_eye)) : 0.0;
    o_color = vec4(mix(c, u_fogColor, fog), alpha);
}
)";

// Everything flat: sprites, interface images and texts (light ones outlined in the interface's
// near-black), particles, lines. "_BlindsValue" covers that fraction of each horizontal band of the
// screen.
inline constexpr const char* kFlatVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kFlatFragment = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_mode;
uniform float u_blinds;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c;
    if (u_mode == 1) {
        // Light text gets a dark outline, about a fifteenth of the em, so it reads over the world
        // and over bright panels; dark text on light panels needs none.
        float d = texture(u_texture, v_uv).r;
        float w = max(fwidth(d), 1e-4) * 0.75;
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        float light = step(0.55, dot(v_color.rgb, vec3(0.299, 0.587, 0.114)));
        float edge = mix(0.5, 0.25, light);
        float shape = smoothstep(edge - w, edge + w, d);
        c = vec4(mix(vec3(0.118, 0.141, 0.188), v_color.rgb, fill), v_color.a * shape);
    } else if (u_mode == 2) {
        float r = length(v_uv * 2.0 - 1.0);
        c = vec4(v_color.rgb, v_color.a * (1.0 - smoothstep(0.5, 1.0, r)));
    } else {
        c = texture(u_texture, v_uv) * v_color;
    }
    if (u_blinds >= 0.0 && fract(gl_FragCoord.y / 48.0) >= u_blinds) discard;
    if (c.a <= 0.002) discard;
    o_color = c;
}
)";

// The common case of the above on its own, and much cheaper per pixel for a software rasteriser: a
// texture times the vertex colour, no blinds. Nothing flat writes depth, so what is transparent needs
// no discard.
inline constexpr const char* kPlainFragment = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

} // namespace render::shaders
