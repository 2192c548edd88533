/*
 * Draws a whole frame: for each camera its meshes, lines, sprites, world canvases and particles,
 * then its 3D texts and screen-space interface, and at the end the canvases without a live camera
 * and the text overlay. Impl::Draw first has CollectUi flatten the canvases into lists, which also
 * tell the scene pass what belongs to the interface. Meshes travel as instanced runs under the lit
 * program, the rest through the shared QuadBatch, which is flushed before GL state changes under
 * it. Renderer::Init must succeed before DrawFrame, and the lists in Impl are refilled each frame.
 */
#include "render/Renderer.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/util/StableSort.h"
#include "engine/view/Camera.h"
#include "engine/view/LineRenderer.h"
#include "engine/view/LiveList.h"
#include "engine/view/Material.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/Sprite.h"
#include "engine/view/SpriteRenderer.h"
#include "engine/view/Text3D.h"
#include "render/Font.h"
#include "render/Gl.h"
#include "render/GlState.h"
#include "render/MeshCache.h"
#include "render/QuadBatch.h"
#include "render/SceneTarget.h"
#include "render/Shader.h"
#include "render/Shaders.h"
#include "render/TextureCache.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace render {
namespace {

using engine::Camera;
using engine::Canvas;
using engine::Component;
using engine::LiveList;
using engine::Node;

// Stands for no limit: the cut height of an uncut mesh, the edge of an unbounded screen box, the
// scale of a point at the eye. It is finite, so multiplying it by a zero radius gives 0 and not
// NaN.
constexpr float kNoClip = 1e30f;
// Fog from this fraction of the camera's far plane to that one.
constexpr float kFogStart = 0.32f, kFogEnd = 0.7f;
// Where the eye of an orthographic view stands back, for its rim light.
constexpr float kFarEye = 1000.0f;

// Drops w without dividing by it, so it suits affine node transforms and not projections.
glm::vec3 Transform(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// The six planes of a view volume (inside: dot(plane.xyz, p) + plane.w >= 0), from its clip matrix.
struct Frustum {
    // Left, right, bottom, top, near and far, in this order.
    std::array<glm::vec4, 6> planes;

    // A clip-space point is inside while x, y and z lie within -w..w, and each clip coordinate is
    // a matrix row times the point. The w row plus or minus another row is therefore a plane. The
    // transpose makes rows reachable as t[i], because glm indexes by column.
    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        // With a normal of length one, the plane equation gives a distance in world units, which
        // SeesSphere can compare with a radius.
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Errs towards drawing: a sphere just outside a corner of the volume can pass, because no
    // single plane rejects it. With radius 2, a centre 1.5 behind a plane is kept and one 2.5
    // behind it is refused.
    bool SeesSphere(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// Where on the screen (normalised device coordinates) a sphere can show: the box around the corners
// of its cube, or everything when a corner lies at or behind the eye.
void ScreenBounds(const glm::mat4& viewProjection, const glm::vec3& centre, float radius, glm::vec2& min,
                  glm::vec2& max) {
    // The box starts inside out, so the first corner sets both bounds.
    min = glm::vec2(kNoClip);
    max = glm::vec2(-kNoClip);
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the index choose the signs: corner 5, binary 101, is (+1, -1, +1).
        const glm::vec3 p =
            centre + radius * glm::vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
        // Dividing by a w near or below zero would blow the point up or mirror it. The unbounded
        // box overlaps all others, so such a mesh keeps its place in the drawing order.
        if (clip.w <= 1e-4f) {
            min = glm::vec2(-kNoClip);
            max = glm::vec2(kNoClip);
            return;
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        min = glm::min(min, ndc);
        max = glm::max(max, ndc);
    }
}

// How many pixels a world unit at a point covers at most under a view-projection, for the level of
// detail of what stands there.
class PixelScale {
public:
    // m_w is the bottom row of the matrix, whose product with a point is that point's clip w.
    PixelScale(const glm::mat4& viewProjection, int width, int height)
        : m_w(viewProjection[0][3], viewProjection[1][3], viewProjection[2][3], viewProjection[3][3]) {
        const auto row = [&](int i) {
            return glm::length(glm::vec3(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i]));
        };
        // Normalised device coordinates span two units across the viewport, hence the half. An
        // orthographic view 20 units wide on 1000 pixels has a first row of length 0.1, which
        // gives 0.1 * 1000 * 0.5 = 50 pixels per unit. The larger of the two axes counts.
        m_scale = std::max(row(0) * static_cast<float>(width), row(1) * static_cast<float>(height)) * 0.5f;
    }
    // An orthographic view has w = 1 everywhere, so the scale is the same at each point. In
    // perspective it falls with depth: a scale of 500 at w = 10 gives 50 pixels per unit.
    float At(const glm::vec3& p) const {
        const float w = glm::dot(m_w, glm::vec4(p, 1.0f));
        return w > 1e-4f ? m_scale / w : kNoClip;
    }

private:
    glm::vec4 m_w;
    float m_scale = 0.0f;
};

// Flat meshes lie on one another (the road's lines on the asphalt): they keep their order. Solid ones
// only meet where they cross, so they group by mesh however they come.
bool IsFlat(engine::MeshKind kind) {
    return kind == engine::MeshKind::Quad || kind == engine::MeshKind::Plane;
}

// The radius of the round part of a mesh under its transform, in world units: what its silhouette's
// polygon must follow.
float RoundRadius(engine::MeshKind kind, const glm::mat4& model) {
    // The lengths of the columns are the scales of the local axes. The y axis counts for spheres
    // alone: a scale of (2, 3, 2) gives a sphere 1.5 and another kind 1.
    const float x = glm::length(glm::vec3(model[0])), z = glm::length(glm::vec3(model[2]));
    const float across = std::max(x, z);
    return 0.5f *
           (kind == engine::MeshKind::Sphere ? std::max(across, glm::length(glm::vec3(model[1]))) : across);
}

// The inverse transpose of the linear part, which carries normals. A transform without shear (a
// rotation of scaled axes) gets it as its columns over their squared lengths, without inverting.
glm::mat3 NormalMatrix(const glm::mat4& model) {
    const glm::vec3 a(model[0]), b(model[1]), c(model[2]);
    const float aa = glm::dot(a, a), bb = glm::dot(b, b), cc = glm::dot(c, c);
    constexpr float kSquare = 1e-8f; // squared cosine below which two axes count as perpendicular
    const auto square = [](float v) { return v * v; };
    // dot(a, b) squared over aa * bb is the squared cosine, so multiplying out tests the angle
    // without a root or a division. The length checks keep the divisions below away from zero. For
    // a scale of (2, 1, 1) the first column is (2, 0, 0) and aa is 4, which gives (0.5, 0, 0),
    // just as the inverse transpose would.
    if (aa > 0.0f && bb > 0.0f && cc > 0.0f && square(glm::dot(a, b)) <= kSquare * aa * bb &&
        square(glm::dot(b, c)) <= kSquare * bb * cc && square(glm::dot(a, c)) <= kSquare * aa * cc)
        return glm::mat3(a / aa, b / bb, c / cc);
    return glm::transpose(glm::inverse(glm::mat3(model)));
}

// Whether every texel of an image covers at least a pixel: the image's triangles map its local
// positions onto its uv linearly, and `clip` (the view-projection times its node's transform) is
// affine. The smaller singular value of the texel-to-pixel map must reach one, with a margin for the
// rasteriser's own estimate.
bool Magnified(const glm::mat4& clip, const std::vector<engine::UiVertex>& mesh, int textureWidth,
               int textureHeight, int width, int height) {
    // In a perspective view the size of a texel changes across the image, so one scale could not
    // answer for all of it.
    if (clip[0][3] != 0.0f || clip[1][3] != 0.0f || clip[2][3] != 0.0f || clip[3][3] != 1.0f) return false;
    glm::vec2 lo(kNoClip), hi(-kNoClip), uvLo(kNoClip), uvHi(-kNoClip);
    for (const engine::UiVertex& v : mesh) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        uvLo = glm::min(uvLo, v.uv);
        uvHi = glm::max(uvHi, v.uv);
    }
    // The texels that the uv span covers: uv 0..1 on a 64 by 32 texture gives 64 by 32. A span of
    // zero or less returns here, before the divisions by it.
    const glm::vec2 texels = (uvHi - uvLo) * glm::vec2(textureWidth, textureHeight);
    if (texels.x <= 0.0f || texels.y <= 0.0f) return false;
    // Pixels per texel along the texture's two axes.
    const glm::vec2 pixels(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    // A column of the clip matrix is the movement on screen per local unit; half the viewport
    // turns it into pixels, and the last factor is local units per texel. At one pixel per unit,
    // 100 units showing 50 texels give 2 pixels per texel.
    const glm::vec2 u = glm::vec2(clip[0]) * pixels * ((hi.x - lo.x) / texels.x);
    const glm::vec2 v = glm::vec2(clip[1]) * pixels * ((hi.y - lo.y) / texels.y);
    // The squared singular values add up to the Frobenius sum and multiply to det squared, so the
    // smaller one is the lesser root of a quadratic. For u = (2, 0) and v = (0, 3) the sum is 13
    // and det is 6; the root of 169 - 144 is 5, and (13 - 5) / 2 = 4, the square of 2. The max
    // keeps rounding from putting a negative number under the root.
    const float frobenius = glm::dot(u, u) + glm::dot(v, v);
    const float det = u.x * v.y - u.y * v.x;
    const float smallest =
        0.5f * (frobenius - std::sqrt(std::max(frobenius * frobenius - 4.0f * det * det, 0.0f)));
    // Because the value is a square, this asks for about 1.01 pixels per texel. An image shown at
    // exactly one to one gives 1 and does not pass.
    constexpr float kMargin = 1.02f; // squared
    return smallest >= kMargin;
}

// What a screen-space canvas draws, in hierarchy order.
struct UiItem {
    // DrawCanvas casts the component statically by this tag, so CollectUiNode must set it from the
    // component's real type.
    enum class Kind { Graphic, Mesh, Particles, Line, Label };
    Kind kind;
    const Component* component;
    float alpha;
    int clip; // index into the frame's clip rectangles, or -1
};

// The items of one canvas are uiItems[begin, end). Indices are kept rather than pointers because
// the vector still grows while later canvases are collected.
struct CanvasRange {
    const Canvas* canvas;
    std::size_t begin, end;
};

// Sprites inside a canvas leave the hierarchy order: they are sorted by sortingOrder and woven in
// between whole canvases by DrawUi. The canvas is kept because its view-projection places the
// sprite.
struct UiSprite {
    const engine::SpriteRenderer* sprite;
    const Canvas* canvas;
};

// Meshes of one kind drawn by one instanced call for their surfaces and one for their outlines, and
// the part of the screen they cover (normalised device coordinates).
struct MeshRun {
    engine::MeshKind kind{};
    int detail = 0;
    glm::vec2 min{0.0f}, max{0.0f};
    std::vector<MeshInstance> surfaces, outlines;

    // Boxes that merely touch count as overlapping, which at worst opens one more run and never
    // swaps two meshes.
    bool Overlaps(const glm::vec2& lo, const glm::vec2& hi) const {
        return lo.x <= max.x && min.x <= hi.x && lo.y <= max.y && min.y <= hi.y;
    }
};

// Interface text from the buttons' size up (44 at the 1080-wide reference; numbers 64, titles 96) is
// display text; body text (36) stays plain for reading.
FontStyle StyleOf(int fontSize) {
    return fontSize >= 40 ? FontStyle::Display : FontStyle::Body;
}

// Whether the screen-space canvas draws with the camera's interface pass (nullptr: the pass of the
// canvases without a live camera).
bool DrawnBy(const Canvas* canvas, const Camera* camera) {
    // A camera that is destroyed from the canvas's view or switched off counts as none, so the
    // canvas moves to the nullptr pass, which draws straight onto the screen.
    const Camera* own =
        canvas->worldCamera && canvas->worldCamera->IsActiveAndEnabled() ? canvas->worldCamera : nullptr;
    return own == camera;
}

// Measured for all lines before a glyph is placed: alignment needs the full width, and the
// baseline needs the largest size.
struct LineMetric {
    float width;
    float size; // largest font size on the line
};

} // namespace

struct Renderer::Impl {
    // Declared ahead of the texture cache, which is constructed from it; members are initialised
    // in the order of declaration.
    GlState state;
    Shader lit, flat, plain;
    GLint uLitViewProjection = -1, uLight = -1, uLightColor = -1, uSky = -1, uGround = -1, uEye = -1,
          uFogColor = -1, uFogRange = -1;
    MeshCache meshes;
    QuadBatch batch;
    TextureCache textures{state};
    Font font;
    int width = 0, height = 0;
    float renderScale = 1.0f;
    SceneTarget sceneTarget;

    // Looked up by name once in Init, so that the loops over meshes and graphics pass plain ids.
    int outlineWidthId = 0, outlineColorId = 0, yRangeId = 0, blindsId = 0, blobShadowId = 0;
    glm::vec3 lightDirection{0.0f};

    // Reused every frame so that drawing allocates nothing once warm.
    std::vector<Camera*> cameras;
    std::vector<Canvas*> canvases;
    std::vector<UiItem> uiItems;
    std::vector<CanvasRange> ranges;
    std::vector<UiSprite> uiSprites;
    // Components the interface draws itself and the scene must skip. CollectUi sorts the list by
    // address once it is full, and Claimed's binary search is valid only after that.
    std::vector<const Component*> claimed;
    std::vector<engine::UiVertex> imageMesh;
    std::vector<const engine::SpriteRenderer*> worldSprites;
    // Far to near: distance, renderer, level of detail.
    std::vector<std::pair<float, std::pair<const engine::MeshRenderer*, int>>> transparent;
    std::vector<LineMetric> lines;
    // UiItem::clip indexes into this list, which is rebuilt together with uiItems.
    std::vector<engine::RectMask::ScreenRect> clips;
    // Flat, blended and interface meshes draw as if in the order they come, as the depth test's ties
    // and the decals on the road need: a mesh joins an earlier run of its kind and detail only when it
    // covers none of the screen that the runs after that one cover. The runs keep their storage from
    // frame to frame.
    std::vector<MeshRun> runs;
    // runs[0, runCount) are waiting to be drawn. The entries after them are spare: their instance
    // lists are empty but keep their capacity.
    std::size_t runCount = 0;
    // Opaque solid meshes, one group per mesh and level of detail, drawn before the flat ones.
    std::array<MeshRun, MeshCache::kKinds * engine::Mesh::kDetails> solids;
    std::string overlay;

    bool Init(std::string& error);
    void Draw();

    void CollectUi();
    void CollectUiNode(const Node& node, float alpha, const Canvas* canvas, int clip);
    void ApplyClip(int clip);
    bool Claimed(const Component* c) const { return std::binary_search(claimed.begin(), claimed.end(), c); }

    void ClearFor(const Camera& camera);
    void DrawScene(const Camera& camera);
    // The camera's 3D texts, over its scene.
    void DrawLabels(const Camera& camera);
    bool HasUi(const Camera* camera) const;
    void DrawUi(const Camera* camera);
    void DrawCanvas(const CanvasRange& range, const glm::mat4& viewProjection, const Camera* camera);
    glm::mat4 CanvasViewProjection(const Canvas& canvas, const Camera* camera) const;

    // `eye` lights the rims; fog fades what lies `fogRange.x`..`fogRange.y` from it into `fogColor`
    // (none when the range is empty).
    void BeginMeshes(const glm::mat4& viewProjection, const glm::vec3& eye, const glm::vec3& fogColor = {},
                     glm::vec2 fogRange = {});
    // Adds the renderer's surfaces and outlines to a run; it covers `min`..`max` of the screen.
    // `blended`: its outline draws right after its surface, before anything else, as blending needs.
    void AddMeshRenderer(const engine::MeshRenderer& r, bool blended, int detail,
                         glm::vec2 min = glm::vec2(-kNoClip), glm::vec2 max = glm::vec2(kNoClip));
    // Adds an opaque solid mesh to its group.
    void AddSolid(const engine::MeshRenderer& r, int detail);
    void AddInstances(const engine::MeshRenderer& r, MeshRun& run) const;
    void FlushRuns();
    void FlushSolids();
    void DrawRun(MeshRun& run);
    int DetailOf(const engine::MeshRenderer& r, const PixelScale& scale) const;
    // How far the renderer's outline reaches beyond its surface.
    float OutlineReach(const engine::MeshRenderer& r) const;
    void DrawParticles(const engine::ParticleSystem& ps, const glm::vec3& right, const glm::vec3& up);
    void DrawLine(const engine::LineRenderer& line, const glm::vec3& eye, const glm::vec3& forward,
                  bool ortho);
    void DrawSprite(const engine::SpriteRenderer& sprite);
    void DrawLabel(const engine::Text3D& label);
    void DrawGraphic(const engine::Graphic& graphic, float alpha);
    void DrawUiText(const engine::Text& text, const glm::mat4& model, const glm::vec4& color);
    // Glyphs of one line from the pen position, in the node's local units.
    float DrawGlyphs(std::string_view text, float size, glm::vec2 pen, const glm::mat4& model,
                     const glm::vec4& color, FontStyle style = FontStyle::Body);

    void FlatState3D();
    void DrawOverlay();
};

// The shaders and the main font are required: the first that fails ends Init with its message in
// `error`. The uniform lookups and the batch come afterwards because they need the built programs.
bool Renderer::Impl::Init(std::string& error) {
    if (!lit.Build(shaders::kLitVertex, shaders::kLitFragment, error)) return false;
    if (!flat.Build(shaders::kFlatVertex, shaders::kFlatFragment, error)) return false;
    if (!plain.Build(shaders::kFlatVertex, shaders::kPlainFragment, error)) return false;
    if (!font.Load(kFontPath, error)) return false;
    // This font and the display font are optional. Their messages go into a local string and the
    // log, so `error` stays untouched and Init goes on.
    if (std::string cjk; !font.AddFallback(kCjkFontPath, cjk))
        engine::Log::Warning(cjk + ": CJK text draws as boxes");
    if (std::string display; !font.LoadDisplay(kDisplayFontPath, display))
        engine::Log::Warning(display + ": titles and numbers draw in the plain font");
    uLitViewProjection = lit.Uniform("u_viewProjection");
    uLight = lit.Uniform("u_lightDirection");
    uLightColor = lit.Uniform("u_lightColor");
    uSky = lit.Uniform("u_skyAmbient");
    uGround = lit.Uniform("u_groundAmbient");
    uEye = lit.Uniform("u_eye");
    uFogColor = lit.Uniform("u_fogColor");
    uFogRange = lit.Uniform("u_fogRange");
    meshes.Init();
    // The batch keeps the addresses of these shaders and of the state, all of them members of this
    // Impl.
    batch.Init(state, flat, plain);
    font.Upload(state);
    // QuadBatch sets its texture uniform to 0, so unit 0 must be the active one when textures are
    // bound.
    glActiveTexture(GL_TEXTURE0);
    overlay.reserve(256);
    outlineWidthId = engine::Material::PropertyId("_OutlineWidth");
    outlineColorId = engine::Material::PropertyId("_OutlineColor");
    yRangeId = engine::Material::PropertyId("_YRange");
    blindsId = engine::Material::PropertyId("_BlindsValue");
    blobShadowId = engine::Material::PropertyId("_BlobShadow");
    // The sun: high, from behind the viewer's left shoulder.
    lightDirection = -(engine::EulerToQuat({50.0f, -30.0f, 0.0f}) * glm::vec3(0, 0, 1));
    // Triangles that run clockwise on the screen are front faces. DrawRun relies on this when it
    // culls the backs for surfaces and the fronts for outlines.
    glFrontFace(GL_CW);
    // Alpha has its own source factor so that an opaque target stays opaque: alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, whereas GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

void Renderer::Impl::Draw() {
    state.BeginFrame();
    meshes.BeginFrame();
    // Below full scale, what comes before the first interface pass draws into the smaller target.
    bool scaled = renderScale < 1.0f && sceneTarget.Begin(state, SceneTarget::ScaledSide(width, renderScale),
                                                          SceneTarget::ScaledSide(height, renderScale));
    // Also taken when the smaller target could not be begun; the frame then draws at full size.
    if (!scaled) state.Viewport(0, 0, width, height);
    // glClear obeys the depth mask, so writing has to be on for the depth buffer to be cleared.
    state.DepthMask(true);
    state.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    state.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Must come before the first camera: DrawScene asks Claimed, and HasUi reads the ranges.
    CollectUi();
    cameras.assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
    // Cameras of lower depth draw first and the later ones over them. The sort works on a copy,
    // and equal depths keep their order in the camera list.
    engine::StableSort(cameras.begin(), cameras.end(),
                       [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // The 3D texts of the cameras drawn into the target wait for it to be stretched up, so they stay
    // as sharp as the interface.
    std::size_t labelsOwed = 0;
    // Takes effect once a frame, because it clears `scaled`. The cameras that owe labels are the
    // first ones in the sorted list, so a count is enough to find them again.
    const auto compose = [&] {
        if (!scaled) return;
        sceneTarget.Compose(state, batch, width, height);
        scaled = false;
        for (std::size_t i = 0; i < labelsOwed; ++i) DrawLabels(*cameras[i]);
    };
    // Take three cameras of which the second is the first with an interface. Cameras 0 and 1 draw
    // their scenes into the small target and owe their labels; compose stretches the picture,
    // draws both sets of labels, and the interface follows. Camera 2 then draws scene and labels
    // directly at full size.
    for (const Camera* camera : cameras) {
        ClearFor(*camera);
        DrawScene(*camera);
        if (scaled)
            ++labelsOwed;
        else
            DrawLabels(*camera);
        if (HasUi(camera)) compose();
        DrawUi(camera);
    }
    // For a frame in which no camera had an interface; otherwise the target has been composed
    // already and this does nothing.
    compose();
    DrawUi(nullptr);
    DrawOverlay();
}

void Renderer::Impl::DrawOverlay() {
    if (overlay.empty()) return;
    // Sizes of the interface's 1080×1920 reference: body text, a panel's padding.
    const float unit = static_cast<float>(height) / 1920.0f;
    // The floor of 12 pixels keeps the text readable in small windows: at a height of 480 the unit
    // is 0.25, and 36 * 0.25 = 9 is raised to 12.
    const float size = std::max(36.0f * unit, 12.0f), pad = 20.0f * unit, margin = 24.0f * unit;
    const float scale = size / Font::BakeSize();
    const float lineHeight = font.LineHeight() * scale;
    const std::string_view text = overlay;
    float widest = 0.0f;
    int lineCount = 0;
    // `<=` lets an empty last line count too. For "a\nb" the lines start at 0 and 2; the next
    // start is 4, past the size of 3, and the loop ends with two lines. The min turns "not found"
    // into the end of the text.
    for (std::size_t start = 0; start <= text.size(); ++lineCount) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        widest = std::max(widest, font.LineWidth(text.substr(start, end - start), size));
        start = end + 1;
    }
    const float x0 = margin, x1 = margin + widest + 2.0f * pad;
    // In the projection below y grows upwards, so y1 is the top edge: the panel hangs in the upper
    // left corner and grows downwards with the number of lines.
    const float y1 = static_cast<float>(height) - margin,
                y0 = y1 - static_cast<float>(lineCount) * lineHeight - 2.0f * pad;

    // What is pending belongs to the old depth, cull and scissor state and must be drawn before
    // these change.
    batch.Flush();
    state.Set(GL_DEPTH_TEST, false);
    state.Set(GL_CULL_FACE, false);
    state.Set(GL_BLEND, true);
    state.Set(GL_SCISSOR_TEST, false);
    batch.Begin(
        glm::orthoLH_NO(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
    batch.SetState(0, FlatMode::Texture);
    // The interface's panel: near-black, 24-unit rounded corners.
    const glm::vec4 panel(0x1E / 255.0f, 0x24 / 255.0f, 0x30 / 255.0f, 0.85f);
    const float r = 24.0f * unit;
    const auto rect = [&](float ax, float ay, float bx, float by) {
        batch.Quad({{ax, ay, 0}, {0, 0}, panel}, {{bx, ay, 0}, {1, 0}, panel}, {{bx, by, 0}, {1, 1}, panel},
                   {{ax, by, 0}, {0, 1}, panel});
    };
    // The three rectangles meet without overlapping, since the panel is translucent and a double
    // layer would show darker. The side ones stop r short of top and bottom, which leaves room for
    // the rounded corners.
    rect(x0 + r, y0, x1 - r, y1);
    rect(x0, y0 + r, x0 + r, y1 - r);
    rect(x1 - r, y0 + r, x1, y1 - r);
    constexpr int kSegments = 6;
    const glm::vec2 corners[4] = {{x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}, {x1 - r, y0 + r}};
    // Corner c sweeps from c to c + 1 quarter turns, and `corners` is listed in the matching
    // order, starting at the upper right. For c = 1 and step 3 of 6 the angle is 1.5 quarter
    // turns, or 135 degrees, the middle of the upper left corner.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < kSegments; ++i) {
            const auto at = [&](int step) {
                const float a = (static_cast<float>(c) + static_cast<float>(step) / kSegments) * 1.5707964f;
                return FlatVertex{{corners[c] + r * glm::vec2(std::cos(a), std::sin(a)), 0}, {0, 0}, panel};
            };
            batch.Triangle({{corners[c], 0}, {0, 0}, panel}, at(i), at(i + 1));
        }
    // Each line's figure, from its first digit on, in the interface's gold.
    batch.SetState(font.Texture(), FlatMode::Text);
    const glm::vec4 gold(1.0f, 0xC8 / 255.0f, 0x3D / 255.0f, 1.0f);
    // The first baseline lies one padding and one ascent below the top edge, so the tallest
    // letters start at the padding.
    float baseline = y1 - pad - font.Ascent() * scale;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        // "Draws 60" splits at 6 into "Draws " and "60". A line without a digit splits at its end,
        // and the second piece is empty.
        const std::size_t split = std::min(line.find_first_of("0123456789"), line.size());
        const float x =
            DrawGlyphs(line.substr(0, split), size, {x0 + pad, baseline}, glm::mat4(1.0f), glm::vec4(1.0f));
        DrawGlyphs(line.substr(split), size, {x, baseline}, glm::mat4(1.0f), gold);
        baseline -= lineHeight;
        start = end + 1;
    }
    batch.Flush();
}

void Renderer::Impl::CollectUi() {
    Canvas::InDrawOrder(canvases);
    uiItems.clear();
    ranges.clear();
    uiSprites.clear();
    claimed.clear();
    clips.clear();
    for (const Canvas* canvas : canvases) {
        // World-space canvases are left to DrawScene, which draws them among the objects of the
        // scene.
        if (canvas->renderMode != engine::RenderMode::ScreenSpaceCamera) continue;
        const std::size_t begin = uiItems.size();
        CollectUiNode(*canvas->GetNode(), 1.0f, canvas, -1);
        ranges.push_back({canvas, begin, uiItems.size()});
    }
    // Nothing may be added after this, as Claimed searches the list by halving.
    std::sort(claimed.begin(), claimed.end());
    // Stable, so sprites with the same sortingOrder keep the order in which the canvases and their
    // nodes were walked.
    engine::StableSort(uiSprites.begin(), uiSprites.end(), [](const UiSprite& a, const UiSprite& b) {
        return a.sprite->sortingOrder < b.sprite->sortingOrder;
    });
}

// Walks depth first and adds a node's own items before those of its children, so children draw
// over their parents. Alpha and clip are passed by value: a change made here reaches the subtree
// but not the siblings. An inactive node ends the walk for everything below it.
void Renderer::Impl::CollectUiNode(const Node& node, float alpha, const Canvas* canvas, int clip) {
    if (!node.ActiveInHierarchy()) return;
    if (const auto* mask = node.GetComponent<engine::RectMask>(); mask && mask->Enabled()) {
        engine::RectMask::ScreenRect rect;
        // The rectangle replaces the inherited one for this node and its subtree. When ClipOf
        // gives none, the inherited clip stays in force.
        if (engine::RectMask::ClipOf(node, rect)) {
            clips.push_back(rect);
            clip = static_cast<int>(clips.size()) - 1;
        }
    }
    // A pass of its own ahead of the items, because a group may stand after a graphic in the
    // component list and must still fade it. Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    for (const auto& c : node.Components())
        if (const auto* group = dynamic_cast<const engine::CanvasGroup*>(c.get()); group && group->Enabled())
            alpha *= group->alpha;
    for (const auto& owned : node.Components()) {
        const Component* c = owned.get();
        if (!c->IsActiveAndEnabled()) continue;
        // Graphics are not claimed, since DrawScene reaches graphics through world-space canvases
        // and not through a list of live ones.
        if (dynamic_cast<const engine::Graphic*>(c)) {
            uiItems.push_back({UiItem::Kind::Graphic, c, alpha, clip});
            continue;
        }
        UiItem::Kind kind;
        if (dynamic_cast<const engine::MeshRenderer*>(c))
            kind = UiItem::Kind::Mesh;
        else if (dynamic_cast<const engine::ParticleSystem*>(c))
            kind = UiItem::Kind::Particles;
        else if (dynamic_cast<const engine::LineRenderer*>(c))
            kind = UiItem::Kind::Line;
        else if (dynamic_cast<const engine::Text3D*>(c))
            kind = UiItem::Kind::Label;
        else if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(c)) {
            // Goes to the sorted sprite list and not into the canvas's items, but is claimed all
            // the same, or the scene would draw it a second time.
            uiSprites.push_back({sprite, canvas});
            claimed.push_back(c);
            continue;
        } else
            continue;
        uiItems.push_back({kind, c, alpha, clip});
        claimed.push_back(c);
    }
    for (const Node* child : node.Children()) CollectUiNode(*child, alpha, canvas, clip);
}

// With any other clear mode the camera draws over the colour and depth that are already there.
void Renderer::Impl::ClearFor(const Camera& camera) {
    GLbitfield bits = 0;
    if (camera.clearFlags == engine::CameraClear::Color) {
        const glm::vec4& c = camera.backgroundColor;
        state.ClearColor(c.r, c.g, c.b, 1.0f);
        bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (camera.clearFlags == engine::CameraClear::Depth) {
        bits = GL_DEPTH_BUFFER_BIT;
    }
    if (!bits) return;
    // A pass before this one may have left depth writing off, and then the clear would not touch
    // the depth buffer.
    state.DepthMask(true);
    state.Clear(bits);
}

// Sets the program and its uniforms; depth test, culling and blending are left to the caller. It
// has to run before runs are flushed, because DrawRun selects no program. Quads still in the batch
// are drawn first, before the lit program takes over.
void Renderer::Impl::BeginMeshes(const glm::mat4& viewProjection, const glm::vec3& eye,
                                 const glm::vec3& fogColor, glm::vec2 fogRange) {
    batch.Flush();
    state.UseProgram(lit.Program());
    state.UniformMatrix4(uLitViewProjection, glm::value_ptr(viewProjection));
    state.Uniform3f(uEye, eye.x, eye.y, eye.z);
    state.Uniform3f(uFogColor, fogColor.r, fogColor.g, fogColor.b);
    state.Uniform2f(uFogRange, fogRange.x, fogRange.y);
    state.Uniform3f(uLight, lightDirection.x, lightDirection.y, lightDirection.z);
    state.Uniform3f(uLightColor, 0.62f, 0.60f, 0.56f);
    state.Uniform3f(uSky, 0.50f, 0.53f, 0.60f);
    state.Uniform3f(uGround, 0.30f, 0.29f, 0.28f);
}

void Renderer::Impl::AddMeshRenderer(const engine::MeshRenderer& r, bool blended, int detail, glm::vec2 min,
                                     glm::vec2 max) {
    const int count = std::max(r.MaterialCount(), 1);
    bool outlined = false;
    // One slot with an outline is enough, since the slots of a renderer go into the same run.
    for (int slot = 0; slot < count && !outlined; ++slot)
        if (const engine::Material* m = r.SharedMaterial(slot).get())
            outlined = m->GetFloat(outlineWidthId) > 0.0f;
    // A run draws all its surfaces and then all its outlines. Two blended meshes A and B in one
    // run would come out as A, B, outline A, outline B, with A's outline blended over B. Flushing
    // before and after keeps each such mesh to itself.
    const bool ownRun = blended && outlined;
    if (ownRun) FlushRuns();
    // The latest run of this mesh that nothing drawn after it overlaps this mesh; a few runs back at most.
    constexpr std::size_t kLookBack = 8;
    MeshRun* run = nullptr;
    // Goes from the newest run backwards. Joining an older run means drawing before the runs
    // behind it, which is allowed only while none of those overlaps the new mesh. With a Quad run
    // followed by a Plane run, a new quad clear of the planes joins the first; one that overlaps
    // them opens a third run. The kind is checked before the overlap, because within its own run
    // an instance is appended last and keeps its order.
    for (std::size_t i = runCount; i > 0 && runCount - i < kLookBack; --i) {
        MeshRun& candidate = runs[i - 1];
        if (candidate.kind == r.mesh && candidate.detail == detail) {
            run = &candidate;
            break;
        }
        if (candidate.Overlaps(min, max)) break;
    }
    if (!run) {
        // Spare runs from earlier flushes are used up first; the vector grows only when all of
        // them are taken.
        if (runCount == runs.size()) runs.emplace_back();
        run = &runs[runCount++];
        run->kind = r.mesh;
        run->detail = detail;
        run->min = min;
        run->max = max;
    } else {
        // The box becomes the union of its meshes. It may cover gaps between them, which can cost
        // a further run but keeps the order.
        run->min = glm::min(run->min, min);
        run->max = glm::max(run->max, max);
    }
    AddInstances(r, *run);
    if (ownRun) FlushRuns();
}

void Renderer::Impl::AddSolid(const engine::MeshRenderer& r, int detail) {
    // The array is a grid of kinds by levels of detail. If there were 3 levels, kind 2 at level 1
    // would sit at 2 * 3 + 1 = 7.
    MeshRun& group =
        solids[static_cast<std::size_t>(r.mesh) * engine::Mesh::kDetails + static_cast<std::size_t>(detail)];
    group.kind = r.mesh;
    group.detail = detail;
    AddInstances(r, group);
}

void Renderer::Impl::AddInstances(const engine::MeshRenderer& r, MeshRun& run) const {
    // A renderer without materials still gets one pass, which draws it in plain white.
    const int count = std::max(r.MaterialCount(), 1);
    const Node* node = r.GetNode();
    MeshInstance instance;
    instance.model = node->LocalToWorld();
    instance.normalMatrix = NormalMatrix(instance.model);
    for (int slot = 0; slot < count; ++slot) {
        const engine::Material* m = r.SharedMaterial(slot).get();
        // The cut is set relative to the node's world height: a node at y = 2 with a _YRange of
        // 0.5 gives 2.5.
        instance.clipAbove =
            m && m->HasProperty(yRangeId) ? node->Position().y + m->GetFloat(yRangeId) : kNoClip;
        instance.color = m ? m->color : glm::vec4(1.0f);
        instance.outline = 0.0f;
        instance.blob = m && m->GetFloat(blobShadowId) > 0.0f ? 1.0f : 0.0f;
        instance.unlit = instance.blob; // a shadow is as dark in the sun as out of it
        run.surfaces.push_back(instance);
        // From here on the same instance is turned into the outline. It keeps model, normal matrix
        // and cut height, and the other fields are set anew at the top of the loop, so nothing of
        // the outline leaks into the next slot.
        if (!m || m->GetFloat(outlineWidthId) <= 0.0f) continue;
        const glm::vec4 c =
            m->HasProperty(outlineColorId) ? m->GetColor(outlineColorId) : glm::vec4(0, 0, 0, 1);
        // The alpha comes from the surface's colour, so an outline fades together with its mesh.
        instance.color = {c.r, c.g, c.b, m->color.a};
        instance.outline = m->GetFloat(outlineWidthId);
        instance.unlit = 1.0f;
        instance.blob = 0.0f;
        run.outlines.push_back(instance);
    }
}

// Draws the run and leaves it empty for reuse; clear keeps the capacity of both lists. The cull
// side is set before each draw, since the outlines of the previous run may have left it at
// GL_FRONT.
void Renderer::Impl::DrawRun(MeshRun& run) {
    if (!run.surfaces.empty()) {
        state.CullFace(GL_BACK);
        meshes.Draw(state, run.kind, run.detail, false, run.surfaces.data(),
                    static_cast<int>(run.surfaces.size()));
        run.surfaces.clear();
    }
    if (!run.outlines.empty()) {
        // The outline is the back of the pushed-out surface.
        state.CullFace(GL_FRONT);
        meshes.Draw(state, run.kind, run.detail, true, run.outlines.data(),
                    static_cast<int>(run.outlines.size()));
        run.outlines.clear();
    }
}

void Renderer::Impl::FlushRuns() {
    for (std::size_t i = 0; i < runCount; ++i) DrawRun(runs[i]);
    // Puts the runs back among the spare ones. Their kind, detail and box are stale now and are
    // overwritten when AddMeshRenderer takes them again.
    runCount = 0;
}

void Renderer::Impl::FlushSolids() {
    // The order of the groups does not matter for opaque solids, as the depth test sorts them out.
    // Groups without instances issue no draw.
    for (MeshRun& group : solids) DrawRun(group);
}

// World radius times pixels per world unit is the radius on the screen: 0.5 at 40 pixels per unit
// gives 20 pixels. The scale is taken at the node's origin and stands for the whole mesh.
int Renderer::Impl::DetailOf(const engine::MeshRenderer& r, const PixelScale& scale) const {
    const glm::mat4& model = r.GetNode()->LocalToWorld();
    return meshes.DetailFor(r.mesh, RoundRadius(r.mesh, model) * scale.At(glm::vec3(model[3])));
}

// The widest outline among the slots counts, and a renderer without materials gives 0. DrawScene
// adds it to the culling radius, so that a mesh stays in while only its outline reaches into view.
float Renderer::Impl::OutlineReach(const engine::MeshRenderer& r) const {
    float reach = 0.0f;
    for (int slot = 0; slot < r.MaterialCount(); ++slot)
        if (const engine::Material* m = r.SharedMaterial(slot).get())
            reach = std::max(reach, m->GetFloat(outlineWidthId));
    return reach;
}

// Scene depth still hides these quads, but they write none, so blended layers do not cut holes
// into one another. Culling is off because sprites and lines are seen from both sides.
void Renderer::Impl::FlatState3D() {
    state.Set(GL_DEPTH_TEST, true);
    state.DepthMask(false);
    state.Set(GL_CULL_FACE, false);
    state.Set(GL_BLEND, true);
}

// Draws in layers that depend on each other: opaque meshes fill the depth buffer, blended meshes
// follow from far to near, and lines, sprites, world canvases and particles come last, tested
// against that depth without writing it.
void Renderer::Impl::DrawScene(const Camera& camera) {
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    const Node* eye = camera.GetNode();
    const glm::vec3 eyePosition = eye->Position(), forward = eye->Forward();
    // What a screen-space canvas has claimed is drawn by DrawCanvas, so it is left out here even
    // when its layer is seen.
    const auto visible = [&](const Component* c) {
        return camera.SeesLayer(c->GetNode()->Layer()) && !Claimed(c);
    };

    state.Set(GL_DEPTH_TEST, true);
    // With "less or equal", a flat mesh that lies at exactly the depth of an earlier one still
    // shows, so the later one wins.
    state.DepthFunc(GL_LEQUAL);
    state.DepthMask(true);
    state.Set(GL_CULL_FACE, true);
    state.Set(GL_BLEND, false);
    // A perspective view over the sky fades its far end into the sky; one that clears to nothing has
    // no sky to fade into.
    const bool fogged = !camera.orthographic && camera.clearFlags == engine::CameraClear::Color;
    // With a far plane at 100 the fog starts at 32 and is complete at 70. Two zeros form the empty
    // range, which means no fog.
    const glm::vec2 fogRange = fogged ? glm::vec2(kFogStart, kFogEnd) * camera.farClipPlane : glm::vec2(0.0f);
    BeginMeshes(viewProjection, camera.orthographic ? eyePosition - forward * kFarEye : eyePosition,
                glm::vec3(camera.backgroundColor), fogRange);
    transparent.clear();
    const Frustum frustum(viewProjection);
    const PixelScale pixels(viewProjection, width, height);
    for (const engine::MeshRenderer* r : LiveList<engine::MeshRenderer>::All()) {
        if (!visible(r)) continue;
        // The Frobenius norm of the linear part bounds how far the transform stretches the mesh.
        const glm::mat4& model = r->GetNode()->LocalToWorld();
        // A scale of (1, 2, 2) gives the root of 1 + 4 + 4, which is 3. The true stretch is 2, so
        // the sphere comes out too large rather than too small and culling drops nothing that
        // shows.
        const float stretch = std::sqrt(glm::dot(glm::vec3(model[0]), glm::vec3(model[0])) +
                                        glm::dot(glm::vec3(model[1]), glm::vec3(model[1])) +
                                        glm::dot(glm::vec3(model[2]), glm::vec3(model[2])));
        const glm::vec3 centre(model[3]);
        const float radius = meshes.Radius(r->mesh) * stretch + OutlineReach(*r);
        if (!frustum.SeesSphere(centre, radius)) continue;
        // The first slot alone decides whether the whole renderer is drawn opaque or blended.
        const engine::Material* m = r->SharedMaterial(0).get();
        // A blob shadow's soft edge blends, however opaque its centre.
        if (m && (m->color.a < 0.999f || m->GetFloat(blobShadowId) > 0.0f)) {
            // Depth along the view axis and not the straight distance to the eye, so meshes side
            // by side on a plane facing the camera count as equally far.
            const float distance = glm::dot(r->GetNode()->Position() - eyePosition, forward);
            transparent.push_back({distance, {r, DetailOf(*r, pixels)}});
            continue;
        }
        if (!IsFlat(r->mesh)) {
            AddSolid(*r, DetailOf(*r, pixels));
            continue;
        }
        // Flat meshes need their box on the screen, because AddMeshRenderer keeps their order only
        // where they overlap. They have no round part and take level 0.
        glm::vec2 min, max;
        ScreenBounds(viewProjection, centre, radius, min, max);
        AddMeshRenderer(*r, false, 0, min, max);
    }
    // Solids first: the ground they stand on then shades only where it shows.
    FlushSolids();
    FlushRuns();
    if (!transparent.empty()) {
        // Blending mixes with what is already there, so the farthest mesh must come first.
        std::sort(transparent.begin(), transparent.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        state.Set(GL_BLEND, true);
        state.DepthMask(false);
        // No box is passed, so each mesh counts as covering the whole screen. It can then join
        // only the latest run, and the order from far to near holds across runs.
        for (const auto& [distance, entry] : transparent) AddMeshRenderer(*entry.first, true, entry.second);
        FlushRuns();
    }

    FlatState3D();
    batch.Begin(viewProjection);
    for (const engine::LineRenderer* line : LiveList<engine::LineRenderer>::All())
        if (visible(line)) DrawLine(*line, eyePosition, forward, camera.orthographic);
    worldSprites.clear();
    for (const engine::SpriteRenderer* s : LiveList<engine::SpriteRenderer>::All())
        if (visible(s)) worldSprites.push_back(s);
    // Sprites follow sortingOrder and not their distance; equal ones keep the order of the live
    // list.
    engine::StableSort(worldSprites.begin(), worldSprites.end(),
                       [](const auto* a, const auto* b) { return a->sortingOrder < b->sortingOrder; });
    for (const engine::SpriteRenderer* s : worldSprites) DrawSprite(*s);
    for (const Canvas* canvas : canvases) {
        if (canvas->renderMode != engine::RenderMode::WorldSpace ||
            !camera.SeesLayer(canvas->GetNode()->Layer()))
            continue;
        canvas->VisitGraphics([&](const engine::Graphic& g, float alpha) { DrawGraphic(g, alpha); });
    }
    // After the world's panels, which write no depth: a burst at a panel shows in front of it.
    for (const engine::ParticleSystem* ps : LiveList<engine::ParticleSystem>::All())
        if (visible(ps)) DrawParticles(*ps, eye->Right(), eye->Up());
    // The pending quads must go out while depth writing is still off; turning the mask on first
    // would let them write depth.
    batch.Flush();
    state.DepthMask(true);
}

void Renderer::Impl::DrawLabels(const Camera& camera) {
    // Numbers in the world are read over whatever walks past them.
    bool begun = false;
    // State and batch are set up at the first label that qualifies, so a camera without labels
    // leaves the GL state as it found it.
    for (const engine::Text3D* label : LiveList<engine::Text3D>::All()) {
        if (!camera.SeesLayer(label->GetNode()->Layer()) || Claimed(label)) continue;
        if (!begun) {
            batch.Flush();
            state.Set(GL_DEPTH_TEST, false);
            state.Set(GL_CULL_FACE, false);
            state.Set(GL_BLEND, true);
            batch.Begin(camera.ProjectionMatrix() * camera.ViewMatrix());
            begun = true;
        }
        DrawLabel(*label);
    }
    batch.Flush();
}

glm::mat4 Renderer::Impl::CanvasViewProjection(const Canvas& canvas, const Camera* camera) const {
    if (camera) return camera->ProjectionMatrix() * camera->ViewMatrix();
    // Straight onto the screen: canvas units around the screen centre, scaled to pixels.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float scale = canvas.ScaleFactor();
    // Read from the right: world to canvas units, canvas units to pixels, origin to the centre of
    // the screen, pixels to clip space. On a 1080 by 1920 window with a scale factor of 0.5, the
    // canvas point (100, 0) lands at pixel (590, 960).
    return glm::orthoLH_NO(0.0f, w, 0.0f, h, -10000.0f, 10000.0f) *
           glm::translate(glm::mat4(1.0f), glm::vec3(w * 0.5f, h * 0.5f, 0.0f)) *
           glm::scale(glm::mat4(1.0f), glm::vec3(scale)) * canvas.GetNode()->WorldToLocal();
}

bool Renderer::Impl::HasUi(const Camera* camera) const {
    return std::any_of(ranges.begin(), ranges.end(),
                       [camera](const CanvasRange& range) { return DrawnBy(range.canvas, camera); });
}

// Draws the canvases of one pass in the order of `ranges`, with the sprites that belong to the
// pass slotted in between by their order. A pass without canvases returns before it touches the
// depth buffer.
void Renderer::Impl::DrawUi(const Camera* camera) {
    const auto drawnBy = [camera](const Canvas* canvas) { return DrawnBy(canvas, camera); };
    if (!HasUi(camera)) return;

    batch.Flush();
    state.DepthMask(true);
    // Models inside the interface use the depth test, and the depth of the scene must not hide
    // them.
    state.Clear(GL_DEPTH_BUFFER_BIT);
    state.Set(GL_DEPTH_TEST, false);
    state.Set(GL_CULL_FACE, false);
    state.Set(GL_BLEND, true);
    std::size_t nextSprite = 0;
    // nextSprite only moves forward, which works because uiSprites is sorted; sprites of other
    // passes are stepped over. The comparison is strict: with canvases at 0 and 10, a sprite at 5
    // draws between them and one at 10 draws after the second.
    const auto drawSpritesBelow = [&](long long order) {
        for (; nextSprite < uiSprites.size() && uiSprites[nextSprite].sprite->sortingOrder < order;
             ++nextSprite) {
            const UiSprite& s = uiSprites[nextSprite];
            if (!drawnBy(s.canvas)) continue;
            batch.Begin(CanvasViewProjection(*s.canvas, camera));
            DrawSprite(*s.sprite);
        }
    };
    for (const CanvasRange& range : ranges) {
        if (!drawnBy(range.canvas)) continue;
        drawSpritesBelow(range.canvas->sortOrder);
        DrawCanvas(range, CanvasViewProjection(*range.canvas, camera), camera);
    }
    // A bound of 2^40 lies above any 32-bit order, so this draws all sprites that are left. It is
    // also why the parameter is a long long.
    drawSpritesBelow(static_cast<long long>(1) << 40);
    batch.Flush();
}

// Plays back the items of one canvas in hierarchy order. Quads gather in the batch until a change
// of clip or a mesh forces them out. It expects the depth test and culling off and blending on, as
// DrawUi sets them, and restores that state after each mesh.
void Renderer::Impl::DrawCanvas(const CanvasRange& range, const glm::mat4& viewProjection,
                                const Camera* camera) {
    batch.Begin(viewProjection);
    // Axes of the camera the canvas faces, for particles and lines inside it.
    const Node* face = camera ? camera->GetNode() : range.canvas->GetNode();
    const glm::vec3 right = face->Right(), up = face->Up(), forward = face->Forward();
    bool meshDrawn = false;
    int clip = -1;
    for (std::size_t i = range.begin; i < range.end; ++i) {
        const UiItem& item = uiItems[i];
        // The scissor acts when a draw is issued, not when a quad is added, so what was gathered
        // under the old clip has to go out first.
        if (item.clip != clip) {
            batch.Flush();
            clip = item.clip;
            ApplyClip(clip);
        }
        if (item.kind == UiItem::Kind::Mesh) {
            // A model inside the interface draws over what came before it, then the interface goes on.
            batch.Flush();
            // Meshes that follow one another directly share one depth buffer and hide each other
            // properly. After any other item the depth is cleared again, so the next model lies
            // over everything before it.
            if (!meshDrawn) state.Clear(GL_DEPTH_BUFFER_BIT);
            meshDrawn = true;
            state.Set(GL_DEPTH_TEST, true);
            state.DepthMask(true);
            state.Set(GL_CULL_FACE, true);
            state.Set(GL_BLEND, false);
            // The eye stands far back along the view axis, as in an orthographic scene, and the
            // fog stays off through the default arguments.
            BeginMeshes(viewProjection, face->Position() - forward * kFarEye);
            const auto& r = *static_cast<const engine::MeshRenderer*>(item.component);
            AddMeshRenderer(r, false, DetailOf(r, PixelScale(viewProjection, width, height)));
            // Flushed at once, because the state the mesh needs is undone on the next lines.
            FlushRuns();
            state.Set(GL_DEPTH_TEST, false);
            state.Set(GL_CULL_FACE, false);
            state.Set(GL_BLEND, true);
            batch.Begin(viewProjection);
            continue;
        }
        meshDrawn = false;
        switch (item.kind) {
        case UiItem::Kind::Graphic:
            DrawGraphic(*static_cast<const engine::Graphic*>(item.component), item.alpha);
            break;
        case UiItem::Kind::Particles:
            DrawParticles(*static_cast<const engine::ParticleSystem*>(item.component), right, up);
            break;
        case UiItem::Kind::Line:
            // Passing true makes the line face the view axis, so the eye position has no effect
            // here.
            DrawLine(*static_cast<const engine::LineRenderer*>(item.component), face->Position(), forward,
                     true);
            break;
        case UiItem::Kind::Label:
            DrawLabel(*static_cast<const engine::Text3D*>(item.component));
            break;
        case UiItem::Kind::Mesh:
            break;
        }
    }
    batch.Flush();
    // The next canvas starts from the assumption that no clip is set, and the sprites drawn
    // between canvases must not be cut by this one's last mask.
    ApplyClip(-1);
}

// Any negative index means no clipping. The caller must have flushed the batch, since this changes
// the scissor at once.
void Renderer::Impl::ApplyClip(int clip) {
    if (clip < 0) {
        state.Set(GL_SCISSOR_TEST, false);
        return;
    }
    const engine::RectMask::ScreenRect& r = clips[static_cast<std::size_t>(clip)];
    state.Set(GL_SCISSOR_TEST, true);
    // Rounded outwards, so pixels that are partly covered stay in: from 10.3 to 20.2 the box
    // starts at 10 and is 21 - 10 = 11 wide.
    const auto x = static_cast<GLint>(std::floor(r.min.x)), y = static_cast<GLint>(std::floor(r.min.y));
    state.Scissor(x, y, static_cast<GLsizei>(std::ceil(r.max.x)) - x,
                  static_cast<GLsizei>(std::ceil(r.max.y)) - y);
}

// Each particle is a square spanned by the given right and up axes, so it faces the viewer. The
// node's transform moves particles that live in local space but does not scale their size.
void Renderer::Impl::DrawParticles(const engine::ParticleSystem& ps, const glm::vec3& right,
                                   const glm::vec3& up) {
    if (ps.ParticleCount() == 0) return;
    batch.SetState(0, FlatMode::Dot);
    const glm::mat4& model = ps.GetNode()->LocalToWorld();
    const float half = ps.startSize * 0.5f;
    const glm::vec3 r = right * half, u = up * half;
    for (const auto& p : ps.Particles()) {
        const glm::vec3 c = ps.worldSpace ? p.position : Transform(model, p.position);
        const glm::vec4 color = ps.ColorOf(p);
        batch.Quad({c - r - u, {0, 0}, color}, {c + r - u, {1, 0}, color}, {c + r + u, {1, 1}, color},
                   {c - r + u, {0, 1}, color});
    }
}

void Renderer::Impl::DrawLine(const engine::LineRenderer& line, const glm::vec3& eye,
                              const glm::vec3& forward, bool ortho) {
    if (line.PositionCount() < 2 || line.width <= 0.0f) return;
    const engine::Material* m = line.SharedMaterial().get();
    const glm::vec4 color = line.color * (m ? m->color : glm::vec4(1.0f));
    batch.SetState(0, FlatMode::Texture);
    const float half = line.width * 0.5f;
    for (int i = 0; i + 1 < line.PositionCount(); ++i) {
        const glm::vec3 a = line.positions[static_cast<std::size_t>(i)];
        const glm::vec3 b = line.positions[static_cast<std::size_t>(i) + 1];
        const glm::vec3 view = ortho ? forward : (a + b) * 0.5f - eye;
        // The cross product is at right angles to both the segment and the line of sight, so the
        // strip turns its broad side to the viewer. In perspective the line of sight runs from the
        // eye to the middle of the segment.
        glm::vec3 side = glm::cross(b - a, view);
        const float length = glm::length(side);
        // A segment of no length, or one seen exactly end on, has no sideways direction, and
        // normalising it would divide by zero.
        if (length < 1e-8f) continue;
        // Normalises and scales in one step: a cross product of length 4 with a half width of 0.1
        // is multiplied by 0.025.
        side *= half / length;
        batch.Quad({a - side, {0, 0}, color}, {b - side, {1, 0}, color}, {b + side, {1, 1}, color},
                   {a + side, {0, 1}, color});
    }
}

// The sprite is centred on its node: a size of 2 by 1 puts the corners at x = -1 and 1 and y =
// -0.5 and 0.5 before the transform.
void Renderer::Impl::DrawSprite(const engine::SpriteRenderer& s) {
    const glm::vec2 size = s.Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    batch.SetState(textures.Get(s.sprite), FlatMode::Texture);
    const glm::mat4& model = s.GetNode()->LocalToWorld();
    const glm::vec2 h = size * 0.5f;
    const glm::vec4 c = s.color;
    batch.Quad({Transform(model, {-h.x, -h.y, 0}), {0, 0}, c}, {Transform(model, {h.x, -h.y, 0}), {1, 0}, c},
               {Transform(model, {h.x, h.y, 0}), {1, 1}, c}, {Transform(model, {-h.x, h.y, 0}), {0, 1}, c});
}

// Returns where the pen ends, so a caller can go on from there in another colour or size. The
// caller must have set the font texture and the text mode on the batch. A line break ends the run.
float Renderer::Impl::DrawGlyphs(std::string_view text, float size, glm::vec2 pen, const glm::mat4& model,
                                 const glm::vec4& color, FontStyle style) {
    const float scale = size / Font::BakeSize();
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Moves i past the character it reads; the loop has no other step.
        const std::uint32_t c = Font::NextCodepoint(text, i);
        if (c == '\n') break;
        // Kerning depends on the pair, so it shifts the pen before the glyph is placed. `previous`
        // is 0 at the start of each call, so a pair that spans two calls is not kerned as one.
        pen.x += font.Kerning(previous, c, style) * scale;
        previous = c;
        const Glyph& g = font.Get(c, style);
        if (g.visible) {
            const float x0 = pen.x + g.x0 * scale, x1 = pen.x + g.x1 * scale;
            const float y0 = pen.y + g.y0 * scale, y1 = pen.y + g.y1 * scale;
            batch.Quad({Transform(model, {x0, y0, 0}), {g.u0, g.v0}, color},
                       {Transform(model, {x1, y0, 0}), {g.u1, g.v0}, color},
                       {Transform(model, {x1, y1, 0}), {g.u1, g.v1}, color},
                       {Transform(model, {x0, y1, 0}), {g.u0, g.v1}, color});
        }
        // Also for glyphs with nothing to draw, such as a space, which would otherwise take no
        // room.
        pen.x += g.advance * scale;
    }
    return pen.x;
}

void Renderer::Impl::DrawLabel(const engine::Text3D& label) {
    if (label.text.empty() || label.fontSize <= 0.0f) return;
    batch.SetState(font.Texture(), FlatMode::Text);
    // One font size unit is a tenth of a world unit of em height.
    const float size = label.fontSize * 0.1f;
    const float scale = size / Font::BakeSize();
    const float lineHeight = font.LineHeight() * scale;
    const std::string_view text = label.text;
    const int lineCount = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    // Centres the block on the node's origin: two lines of height 1 reach from 1 down to -1, and
    // the first baseline lies one ascent below the top.
    float baseline = static_cast<float>(lineCount) * lineHeight * 0.5f - font.Ascent() * scale;
    const glm::mat4& model = label.GetNode()->LocalToWorld();
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const float w = font.LineWidth(line, size, FontStyle::Display);
        // The node's origin is the left end, the right end or the middle of each line. The width
        // has to be measured in the style that is drawn, or the line would sit off its anchor.
        const float x = label.alignment == engine::Text3D::Align::Left    ? 0.0f
                        : label.alignment == engine::Text3D::Align::Right ? -w
                                                                          : -w * 0.5f;
        DrawGlyphs(line, size, {x, baseline}, model, label.color, FontStyle::Display);
        baseline -= lineHeight;
        start = end + 1;
    }
}

void Renderer::Impl::DrawGraphic(const engine::Graphic& graphic, float alpha) {
    glm::vec4 color = graphic.color;
    const engine::Material* m = graphic.material.get();
    if (m) color *= m->color;
    // The alpha of the canvas groups comes on top of the graphic's own and its material's, and a
    // product of zero or less skips the building of the geometry altogether.
    color.a *= alpha;
    if (color.a <= 0.0f) return;
    // -1 turns the blinds mask off, which also lets QuadBatch use its simpler program for images.
    const float blinds = m && m->HasProperty(blindsId) ? m->GetFloat(blindsId) : -1.0f;
    const glm::mat4& model = graphic.GetNode()->LocalToWorld();
    if (const auto* image = dynamic_cast<const engine::UiImage*>(&graphic)) {
        image->BuildMesh(imageMesh);
        if (imageMesh.empty()) return;
        const engine::Sprite* sprite = image->sprite.get();
        // Reads the matrix last passed to the batch, so Begin must already have been called for
        // this canvas. An image without a sprite is untextured and gains nothing from the test.
        const bool magnified = sprite && Magnified(batch.ViewProjection() * model, imageMesh, sprite->Width(),
                                                   sprite->Height(), width, height);
        batch.SetState(textures.Get(image->sprite), FlatMode::Texture, blinds, magnified);
        // The mesh is a plain list of triangles, three vertices each; the bound skips an
        // incomplete last one.
        for (std::size_t i = 0; i + 2 < imageMesh.size(); i += 3) {
            const auto vertex = [&](const engine::UiVertex& v) {
                return FlatVertex{Transform(model, glm::vec3(v.position, 0.0f)), v.uv, color};
            };
            batch.Triangle(vertex(imageMesh[i]), vertex(imageMesh[i + 1]), vertex(imageMesh[i + 2]));
        }
    } else if (const auto* text = dynamic_cast<const engine::Text*>(&graphic)) {
        batch.SetState(font.Texture(), FlatMode::Text, blinds);
        DrawUiText(*text, model, color);
    }
}

// Works in two passes over the runs: the first measures each line, the second places the glyphs.
// Runs carry the index of their line, and pieces of different size can share one.
void Renderer::Impl::DrawUiText(const engine::Text& text, const glm::mat4& model, const glm::vec4& color) {
    const std::vector<engine::TextRun>& textRuns = text.Runs();
    if (textRuns.empty()) return;
    lines.assign(static_cast<std::size_t>(text.LineCount()), {0.0f, 0.0f});
    for (const engine::TextRun& run : textRuns) {
        LineMetric& l = lines[static_cast<std::size_t>(run.line)];
        l.width += font.LineWidth(run.text, static_cast<float>(run.fontSize), StyleOf(run.fontSize));
        l.size = std::max(l.size, static_cast<float>(run.fontSize));
    }
    // Line height for a font size of 1, so a line is as tall as its largest run asks.
    const float unit = font.LineHeight() / Font::BakeSize();
    float total = 0.0f;
    for (const LineMetric& l : lines) total += l.size * unit;

    engine::UiRect rect;
    if (const engine::RectTransform* rt = text.GetRectTransform()) rect = rt->Rect();
    const int anchor = static_cast<int>(text.alignment);
    // The alignment is read as a grid of three columns, row by row: a value of 5 gives column 2
    // and row 1, right aligned and in the middle.
    const int column = anchor % 3, row = anchor / 3; // row 0 upper, 1 middle, 2 lower
    float top = row == 0 ? rect.Max().y : row == 1 ? rect.Center().y + total * 0.5f : rect.min.y + total;

    int current = -1;
    glm::vec2 pen(0.0f);
    for (const engine::TextRun& run : textRuns) {
        if (run.line != current) {
            // Moves down by the height of the line just finished, which may differ from that of
            // the one to come.
            if (current >= 0) top -= lines[static_cast<std::size_t>(current)].size * unit;
            current = run.line;
            const LineMetric& l = lines[static_cast<std::size_t>(current)];
            pen.x = column == 0   ? rect.min.x
                    : column == 1 ? rect.Center().x - l.width * 0.5f
                                  : rect.Max().x - l.width;
            // The ascent of the largest size on the line sets the baseline, and smaller runs stand
            // on the same one.
            pen.y = top - l.size * font.Ascent() / Font::BakeSize();
        }
        // The pen carries over, so the next run of the line starts where this one ends.
        pen.x =
            DrawGlyphs(run.text, static_cast<float>(run.fontSize), pen, model, color, StyleOf(run.fontSize));
    }
}

Renderer::Renderer() : m_impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because the unique_ptr has to be able to delete it.
Renderer::~Renderer() = default;

bool Renderer::Init(int width, int height, std::string& error) {
    m_impl->width = width;
    m_impl->height = height;
    return m_impl->Init(error);
}

// Just stores the size; the next frame reads it for its viewport, its scaled target and its canvas
// projections.
void Renderer::Resize(int width, int height) {
    m_impl->width = width;
    m_impl->height = height;
}

void Renderer::SetRenderScale(float scale) {
    // A scale of 1.5 becomes 1, at which Draw skips the smaller target altogether.
    m_impl->renderScale = std::clamp(scale, kMinRenderScale, 1.0f);
}

float Renderer::RenderScale() const {
    return m_impl->renderScale;
}

void Renderer::DrawFrame() {
    m_impl->Draw();
}

// Returns RGBA bytes with the top row first. It reads the framebuffer that is bound at the time,
// so it belongs after DrawFrame and on the thread that holds the GL context.
std::vector<std::uint8_t> Renderer::ReadPixels() const {
    const int w = m_impl->width, h = m_impl->height;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> out(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // GL delivers the bottom row first, so the rows are copied in reverse: with a height of 3,
    // output row 0 comes from row 2.
    for (int y = 0; y < h; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(h - 1 - y)),
                    row, out.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    // Every fourth byte is alpha. Blending may have left other values there, and the picture is
    // meant to be opaque.
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

const FrameStats& Renderer::Stats() const {
    return m_impl->state.Stats();
}

void Renderer::Record(GlRecording* into) {
    m_impl->state.Record(into);
}

// The text is copied, so the caller's buffer may go away after the call. An empty text switches
// the overlay off.
void Renderer::SetOverlay(std::string_view text) {
    m_impl->overlay.assign(text);
}

int Renderer::Width() const {
    return m_impl->width;
}
int Renderer::Height() const {
    return m_impl->height;
}

} // namespace render
