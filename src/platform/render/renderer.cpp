#include "platform/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/math/geometry.h"
#include "platform/memory/library_code_pages.h"
#include "platform/render/camera.h"
#include "platform/render/gl/draw_variants.h"
#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gpu_mesh_cache.h"
#include "platform/render/gl/gpu_texture_cache.h"
#include "platform/render/gl/interface_layer.h"
#include "platform/render/gl/overlay_pass.h"
#include "platform/render/gl/particle_pass.h"
#include "platform/render/gl/scene_pass.h"
#include "platform/render/gl/shader_sources.h"
#include "platform/render/gl/shader_warm_up.h"
#include "platform/render/gl/shadow_map.h"
#include "platform/render/gl/still_view_cache.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/motion_tracker.h"
#include "platform/render/overlay_changes.h"
#include "platform/render/render_scene.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"
#include "platform/scene/game_object.h"

namespace np {

namespace {
Renderer* g_current = nullptr;
// GPU copies of things nobody holds any more are freed this often (frames).
constexpr std::int64_t kSweepEvery = 120;
constexpr std::int64_t kCompilerCodeCheckEvery = 15;

// Reads the bound framebuffer's rectangle as rows from the top.
void ReadRows(int width, int height, GLenum format, int channels, std::vector<std::uint8_t>& out) {
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(channels);
    std::vector<std::uint8_t> bottomUp(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE, bottomUp.data());
    out.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(&out[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    }
}
}  // namespace

struct Renderer::Impl {
    gl::GpuMeshCache meshes;
    gl::GpuTextureCache textures;
    gl::ScenePass scene;
    gl::ShadowMap shadow;
    gl::ParticlePass particles;
    gl::OverlayPass overlay;
    OverlayChanges overlayChanges;
    gl::InterfaceLayer interfaceLayer;
    gl::ShaderProgram resolve[2];  // plain, FXAA
    GLint resolveTexel[2] = {-1, -1};
    GLint resolveUvScale[2] = {-1, -1};
    GLint resolveUvMax[2] = {-1, -1};
    GLuint emptyVao = 0;
    gl::Framebuffer sceneTarget;
    MotionTracker motion;
    gl::StillViewCache stillView;
    struct Target {
        std::weak_ptr<const bool> token;
        std::unique_ptr<gl::Framebuffer> framebuffer;
    };
    std::unordered_map<const RenderTexture*, Target> targets;
    RenderScene gathered;
    std::vector<const gl::GpuMesh*> prepared;
    // Each object's coarser mesh where it has one, else the same as `prepared`. (Shadow maps
    // keep the full meshes: a coarse caster shades its own finer surface in facets, on a neck
    // for one.)
    std::vector<const gl::GpuMesh*> coarse;
    // What the camera being drawn uses, object by object (ChooseMeshes).
    std::vector<const gl::GpuMesh*> viewMeshes;
    const std::vector<const gl::GpuMesh*>* cameraMeshes = &prepared;
    std::vector<gl::CameraView> views;
    std::int64_t frame = 0;
    glm::ivec2 lastScreen{1, 1};
    // The main view of the last frame, to tell when the camera is on the move.
    bool hasLastMainView = false;
    bool mainViewChangedBefore = false;
    glm::mat4 lastMainView{1.0f};
    bool reportedTargetError = false;
    std::unique_ptr<gl::ShaderWarmUp> warmUp;

    bool Init(std::string* error) {
        if (!overlay.Init(error) || !interfaceLayer.Init(error) || !particles.Init(error)) return false;
        for (int i = 0; i < 2; ++i) {
            if (!resolve[i].Build(i ? "resolve fxaa" : "resolve", i ? "#define FXAA 1\n" : "",
                                  gl::shaders::kResolveVertex, gl::shaders::kResolveFragment, error)) {
                return false;
            }
            glUseProgram(resolve[i].id());
            resolve[i].BindSampler("uScene", 0);
            resolveTexel[i] = resolve[i].Uniform("uTexel");
            resolveUvScale[i] = resolve[i].Uniform("uUvScale");
            resolveUvMax[i] = resolve[i].Uniform("uUvMax");
        }
        glGenVertexArrays(1, &emptyVao);
        glUseProgram(0);
        const std::string glError = gl::CheckErrors("renderer set-up");
        if (!glError.empty()) {
            *error = glError;
            return false;
        }
        return true;
    }

    ~Impl() {
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    }

    // Brings every mesh and texture the frame uses up to date, before any draw.
    void Prepare(const std::vector<const DrawList2D*>& overlays, RenderStats& stats) {
        gl::UploadStats uploads;
        prepared.assign(gathered.objects.size(), nullptr);
        coarse.assign(gathered.objects.size(), nullptr);
        cameraMeshes = &prepared;
        for (size_t i = 0; i < gathered.objects.size(); ++i) {
            const RenderObject& o = gathered.objects[i];
            const bool blended = o.renderer->hasBlendShapeWeights() && o.mesh->blendShapeCount() > 0;
            prepared[i] = blended ? meshes.PrepareBlended(*o.renderer, o.mesh, uploads) : meshes.Prepare(o.mesh, uploads);
            const std::shared_ptr<Mesh> lighter = blended ? nullptr : o.mesh->coarser();
            coarse[i] = lighter ? meshes.Prepare(lighter, uploads) : prepared[i];
            for (const auto& m : o.renderer->sharedMaterials()) {
                if (!m) continue;
                if (m->mainTexture) textures.Prepare(m->mainTexture, uploads);
                if (m->paintLayer) textures.Prepare(m->paintLayer, uploads);
            }
        }
        particles.Prepare(gathered.particles, textures, uploads);
        overlay.Prepare(overlays, textures, uploads);
        stats.textureUploads = uploads.textureUploads;
        stats.texelsUploaded = uploads.texelsUploaded;
        stats.meshUploads = uploads.meshUploads;
        stats.particles = particles.particleCount();
        stats.overlayQuads = overlay.quadCount();
    }

    gl::ShadowState UpdateShadow(const RenderSettings& settings, bool viewMoving, RenderStats& stats) {
        if (!settings.shadows) return {};
        gl::PassStats pass;
        bool rendered = false;
        const int size = std::clamp(settings.shadowMapSize, 64, 4096);
        gl::ShadowState state =
            shadow.Update(gathered, prepared, views, size, settings.shadowDistance, viewMoving, scene, pass, &rendered);
        state.soft = settings.softShadows;
        stats.shadowMapRendered = rendered;
        stats.drawCalls += pass.drawCalls;
        stats.triangles += pass.triangles;
        return state;
    }

    // Draws the main camera through the still-view cache into the bound target `fbo`.
    void DrawCameraCached(const Camera& camera, const gl::CameraView& view, const gl::ShadowState& shadowState,
                          glm::ivec4 rect, const gl::Framebuffer& target, RenderStats& stats) {
        if (rect.z <= 0 || rect.w <= 0) return;
        gl::PassStats pass;
        const Color& c = camera.backgroundColor;
        stillView.Draw(gathered, *cameraMeshes, view, shadowState, shadow, textures, rect, target, glm::vec3(c.r, c.g, c.b),
                       scene, pass, &stats.fromStillCache);
        glViewport(rect.x, rect.y, rect.z, rect.w);
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect.x, rect.y, rect.z, rect.w);
        particles.Draw(view, pass);
        glDisable(GL_SCISSOR_TEST);
        stats.drawCalls += pass.drawCalls;
        stats.triangles += pass.triangles;
        stats.culled += pass.culled;
        ++stats.cameras;
    }

    // Draws a camera into the bound target's viewport rectangle.
    void DrawCamera(const Camera& camera, const gl::CameraView& view, const gl::ShadowState& shadowState,
                    glm::ivec4 rect, RenderStats& stats) {
        if (rect.z <= 0 || rect.w <= 0) return;
        glViewport(rect.x, rect.y, rect.z, rect.w);
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect.x, rect.y, rect.z, rect.w);
        glDepthMask(GL_TRUE);
        if (camera.clearColor) {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        gl::PassStats pass;
        scene.DrawCamera(gathered, *cameraMeshes, view, shadowState, textures, pass);
        particles.Draw(view, pass);
        glDisable(GL_SCISSOR_TEST);
        stats.drawCalls += pass.drawCalls;
        stats.triangles += pass.triangles;
        stats.culled += pass.culled;
        ++stats.cameras;
    }

    // Renders a camera into its render texture and reads the picture back.
    bool DrawIntoTarget(Camera& camera, const gl::CameraView& view, const gl::ShadowState& shadowState,
                        RenderStats& stats) {
        RenderTexture& rt = *camera.targetTexture;
        Target& target = targets[&rt];
        if (target.framebuffer && target.token.expired()) target.framebuffer.reset();  // address reused
        if (!target.framebuffer) target.framebuffer = std::make_unique<gl::Framebuffer>();
        target.token = rt.LifeToken();
        std::string error;
        const GLenum depth = rt.depthBits() >= 32 ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24;
        if (!target.framebuffer->Ensure(gl::Framebuffer::Kind::ColorAndDepth, rt.width(), rt.height(), GL_RGBA8, depth,
                                        &error)) {
            if (!reportedTargetError) Log::Error("renderer: camera \"" + camera.name() + "\": " + error);
            reportedTargetError = true;
            return false;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer->fbo());
        const glm::vec4 r = camera.pixelRect();
        DrawCamera(camera, view, shadowState,
                   glm::ivec4(std::lround(r.x), std::lround(r.y), std::lround(r.z), std::lround(r.w)), stats);
        std::vector<std::uint8_t> rgb;
        ReadRows(rt.width(), rt.height(), GL_RGB, 3, rgb);
        rt.StorePixels(std::move(rgb));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }

    // The meshes a screen camera draws into `pixels`: the coarser twin while the main view
    // moves, and wherever the full mesh's triangles would come out only a few pixels each
    // (the hands seen from across the table): the picture looks the same for half the
    // triangles, and the rasteriser pays per triangle as well as per pixel.
    void ChooseMeshes(const gl::CameraView& view, glm::ivec2 pixels, bool moving) {
        viewMeshes = prepared;
        cameraMeshes = &viewMeshes;
        for (size_t i = 0; i < gathered.objects.size(); ++i) {
            if (!prepared[i] || coarse[i] == prepared[i]) continue;
            if (moving || PixelsPerTriangle(gathered.objects[i], *prepared[i], view, pixels) < kCoarserBelowPixels) {
                viewMeshes[i] = coarse[i];
            }
        }
    }
    static constexpr float kCoarserBelowPixels = 20.0f;

    // Roughly how many pixels each front-facing triangle of a mesh covers: the screen box of
    // its bounds over half its triangles. Large (keep the full mesh) when it reaches behind
    // the eye or has no bounds.
    static float PixelsPerTriangle(const RenderObject& o, const gl::GpuMesh& mesh, const gl::CameraView& view,
                                   glm::ivec2 pixels) {
        if (!o.cullable) return 1e30f;
        GLsizei triangles = 0;
        for (size_t s = 0; s < mesh.subMeshes.size(); ++s) triangles += mesh.triangleCount(static_cast<int>(s));
        if (triangles == 0) return 1e30f;
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (int k = 0; k < 8; ++k) {
            const glm::vec4 clip =
                view.viewProjection * glm::vec4(BoxCorner(o.worldBounds.min(), o.worldBounds.max(), k), 1.0f);
            if (clip.w <= 1e-4f) return 1e30f;
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            lo = glm::min(lo, ndc);
            hi = glm::max(hi, ndc);
        }
        const glm::vec2 size = (hi - lo) * 0.5f * glm::vec2(pixels);
        return size.x * size.y / (0.5f * static_cast<float>(triangles));
    }

    // Whether the main camera (the first that draws to the screen and clears its own
    // picture) is on the move: its view changed this frame and the one before. A single
    // change is a cut (a new scene, a first frame, a picture taken), drawn at full size.
    bool MainViewMoved() {
        for (size_t i = 0; i < gathered.cameras.size(); ++i) {
            const Camera& camera = *gathered.cameras[i];
            if (camera.targetTexture || !camera.clearColor) continue;
            const glm::mat4& view = views[i].viewProjection;
            const bool changed = hasLastMainView && view != lastMainView;
            const bool moving = changed && mainViewChangedBefore;
            hasLastMainView = true;
            lastMainView = view;
            mainViewChangedBefore = changed;
            return moving;
        }
        hasLastMainView = false;
        mainViewChangedBefore = false;
        return false;
    }

    void Sweep() {
        meshes.Sweep();
        textures.Sweep();
        for (auto it = targets.begin(); it != targets.end();) {
            it = it->second.token.expired() ? targets.erase(it) : std::next(it);
        }
    }
};

namespace {
void ResetState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The game's meshes wind clockwise seen from the front (left-handed world).
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}
}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
    if (g_current == this) g_current = nullptr;
}

namespace {

bool HasSeparateShaderObjects() {
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major > 4 || (major == 4 && minor >= 1)) return true;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::string_view(name) == "GL_ARB_separate_shader_objects") return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
    if (!glGetString(GL_VERSION)) {
        *error = "renderer: no GL context is current";
        return nullptr;
    }
    // The lit shaders' vertex and fragment stages are built apart and joined per draw, which a
    // 3.3 context offers only through this extension (core from 4.1; every Mesa driver has it).
    // Without it the scene would silently draw nothing, so say so instead.
    if (!HasSeparateShaderObjects()) {
        *error = "renderer: the GL driver lacks GL_ARB_separate_shader_objects (OpenGL 4.1), which the "
                 "parlour's shaders need";
        return nullptr;
    }
    std::unique_ptr<Renderer> renderer(new Renderer());
    std::string why;
    if (!renderer->impl_->Init(&why)) {
        *error = "renderer: " + why;
        return nullptr;
    }
    g_current = renderer.get();
    return renderer;
}

Renderer* Renderer::Current() { return g_current; }

void Renderer::AddOverlay(const DrawList2D& list) {
    if (std::find(overlays_.begin(), overlays_.end(), &list) == overlays_.end()) overlays_.push_back(&list);
}

void Renderer::RemoveOverlay(const DrawList2D& list) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), &list), overlays_.end());
}

// How much further off the surface the shadow is looked up while the camera moves (in units
// of the still frames' offset).
constexpr float kMovingShadowOffset = 3.0f;

void Renderer::RenderFrame(Engine& engine) {
    const auto start = std::chrono::steady_clock::now();
    Impl& d = *impl_;
    stats_ = RenderStats();
    const glm::ivec2 screen = engine.viewport().size();
    d.lastScreen = screen;
    GatherRenderScene(engine, d.gathered);
    d.motion.Update(d.gathered);
    ResetState();
    d.Prepare(overlays_, stats_);
    // Only frames drawn to the window move the interface picture on (not one-off pictures).
    d.overlayChanges.Update(overlays_, screen);

    d.views.clear();
    for (Camera* camera : d.gathered.cameras) d.views.push_back(gl::CameraView::Of(*camera));
    // While the main camera moves, every pixel is shaded afresh (the still view cannot be
    // kept), so the picture is drawn smaller still, into a corner of the same target, and
    // shadows take one lookup instead of four; the motion hides the softer picture and the
    // harder shadow edge.
    const float scale = std::clamp(settings_.renderScale, 0.25f, 1.0f);
    const bool moving = d.MainViewMoved();
    const float drawScale = moving ? std::clamp(scale * settings_.motionScale, 0.25f, scale) : scale;
    gl::ShadowState shadowState = d.UpdateShadow(settings_, moving, stats_);
    if (drawScale < scale) {
        shadowState.soft = false;
        // The coarser meshes drawn on the move lie a little inside the full ones that cast
        // the shadows: looked up further off the surface, they are not shaded by themselves.
        shadowState.normalOffset *= kMovingShadowOffset;
        shadowState.movingNormalOffset *= kMovingShadowOffset;
    }

    for (size_t i = 0; i < d.gathered.cameras.size(); ++i) {
        Camera& camera = *d.gathered.cameras[i];
        if (camera.targetTexture) d.DrawIntoTarget(camera, d.views[i], shadowState, stats_);
    }

    // The 3D picture: straight into the back buffer at full scale, else into a smaller
    // picture scaled up afterwards.
    stats_.motionScaled = drawScale < scale;
    const bool fxaa = settings_.antiAliasing == AntiAliasing::Fxaa;
    // The cached still view copies depth as well as colour, which needs a target whose
    // formats are the renderer's own.
    const bool offscreen = drawScale < 0.999f || fxaa || settings_.cacheStillView;
    glm::ivec2 targetSize = screen;
    if (offscreen) {
        targetSize = glm::max(glm::ivec2(glm::round(glm::vec2(screen) * scale)), glm::ivec2(1));
        std::string error;
        if (!d.sceneTarget.Ensure(gl::Framebuffer::Kind::ColorAndDepth, targetSize.x, targetSize.y, GL_RGBA8,
                                  GL_DEPTH_COMPONENT24, &error)) {
            if (!d.reportedTargetError) Log::Error("renderer: scaled 3D picture: " + error + "; drawing at full size");
            d.reportedTargetError = true;
            targetSize = screen;
        }
    }
    const bool scaled = offscreen && d.sceneTarget.valid() && d.sceneTarget.width() == targetSize.x &&
                        d.sceneTarget.height() == targetSize.y;
    // The part of the target drawn this frame.
    const glm::ivec2 size3d =
        scaled ? glm::clamp(glm::ivec2(glm::round(glm::vec2(screen) * drawScale)), glm::ivec2(1), targetSize) : screen;
    if (!scaled) stats_.motionScaled = false;
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? d.sceneTarget.fbo() : 0);
    glViewport(0, 0, size3d.x, size3d.y);
    glClearColor(settings_.emptyColor.r, settings_.emptyColor.g, settings_.emptyColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const glm::vec2 toTarget = glm::vec2(size3d) / glm::vec2(screen);
    bool cacheUsed = false;
    for (size_t i = 0; i < d.gathered.cameras.size(); ++i) {
        Camera& camera = *d.gathered.cameras[i];
        if (camera.targetTexture) continue;
        const glm::vec4 r = camera.pixelRect();
        // Edges are rounded, not the size, so neighbouring viewports meet without a gap.
        const int x0 = static_cast<int>(std::lround(r.x * toTarget.x));
        const int y0 = static_cast<int>(std::lround(r.y * toTarget.y));
        const int x1 = static_cast<int>(std::lround((r.x + r.z) * toTarget.x));
        const int y1 = static_cast<int>(std::lround((r.y + r.w) * toTarget.y));
        const glm::ivec4 rect(x0, y0, x1 - x0, y1 - y0);
        // A moving picture cannot show the finer divisions either.
        d.ChooseMeshes(d.views[i], glm::ivec2(rect.z, rect.w), stats_.motionScaled);
        // One cache, for the first camera that clears its own picture (the main view).
        if (settings_.cacheStillView && scaled && !cacheUsed && camera.clearColor) {
            cacheUsed = true;
            d.DrawCameraCached(camera, d.views[i], shadowState, rect, d.sceneTarget, stats_);
        } else {
            d.DrawCamera(camera, d.views[i], shadowState, rect, stats_);
        }
    }

    {
        gl::PassStats pass;
        d.shadow.FinishFrame(d.gathered, d.prepared, d.scene, pass);
        stats_.drawCalls += pass.drawCalls;
        stats_.triangles += pass.triangles;
        glBindFramebuffer(GL_FRAMEBUFFER, scaled ? d.sceneTarget.fbo() : 0);
        glViewport(0, 0, size3d.x, size3d.y);
    }
    if (scaled && size3d == screen && targetSize == screen && !fxaa) {
        // Same size: a straight copy to the window.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.sceneTarget.fbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl::DrawVariants::NoteBlit(GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBlitFramebuffer(0, 0, screen.x, screen.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screen.x, screen.y);
    } else if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screen.x, screen.y);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        const int program = fxaa ? 1 : 0;
        glUseProgram(d.resolve[program].id());
        const glm::vec2 full(targetSize);
        glUniform2f(d.resolveTexel[program], 1.0f / full.x, 1.0f / full.y);
        glUniform2f(d.resolveUvScale[program], static_cast<float>(size3d.x) / full.x,
                    static_cast<float>(size3d.y) / full.y);
        glUniform2f(d.resolveUvMax[program], (static_cast<float>(size3d.x) - 0.5f) / full.x,
                    (static_cast<float>(size3d.y) - 0.5f) / full.y);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, d.sceneTarget.colorTexture());
        glBindVertexArray(d.emptyVao);
        gl::DrawVariants::Note(1u);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        ++stats_.drawCalls;
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }
    d.interfaceLayer.Draw(screen, d.overlayChanges, d.overlay, stats_.drawCalls);
    glUseProgram(0);

    if (++d.frame % kSweepEvery == 0) d.Sweep();
    // The rasteriser still compiles a little of its own in the first frames of play (its
    // triangle set-up for the pictures' inputs), which brings its compiler's code back into
    // memory; a look at the process's status (every frame at first, then a few times a
    // second) sends it out again at once.
    if (d.frame <= kSweepEvery || d.frame % kCompilerCodeCheckEvery == 0) IdleReleaseOfLibraryCode();
    stats_.submitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool Renderer::RenderCamera(Camera& camera) {
    if (!camera.targetTexture) return false;
    Impl& d = *impl_;
    GatherRenderScene(camera.gameObject().engine(), d.gathered);
    for (RenderObject& o : d.gathered.objects) o.stillFrames = o.silhouetteStillFrames = 0;  // a one-off picture: no caching
    ResetState();
    RenderStats stats;
    d.Prepare(overlays_, stats);
    d.views.assign(1, gl::CameraView::Of(camera));
    const gl::ShadowState shadowState = d.UpdateShadow(settings_, false, stats);
    const bool ok = d.DrawIntoTarget(camera, d.views[0], shadowState, stats);
    glUseProgram(0);
    return ok;
}

std::shared_ptr<Texture> Renderer::Capture(const std::string& name) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const glm::ivec2 size = impl_->lastScreen;
    auto picture = std::make_shared<Texture>(name, size.x, size.y);
    std::vector<std::uint8_t> rows;
    ReadRows(size.x, size.y, GL_RGBA, 4, rows);
    std::uint8_t* out = picture->mutablePixels();
    for (size_t i = 0; i < rows.size(); i += 4) {
        out[i] = rows[i];
        out[i + 1] = rows[i + 1];
        out[i + 2] = rows[i + 2];
        out[i + 3] = 255;
    }
    picture->MarkChanged();
    return picture;
}

void Renderer::Finish() { glFinish(); }

int Renderer::BeginWarmUp(glm::ivec2 screen) {
    screen = glm::max(screen, glm::ivec2(1));
    const float scale = std::clamp(settings_.renderScale, 0.25f, 1.0f);
    const glm::ivec2 scene3d = glm::max(glm::ivec2(glm::round(glm::vec2(screen) * scale)), glm::ivec2(1));
    impl_->warmUp = std::make_unique<gl::ShaderWarmUp>(screen, scene3d);
    return impl_->warmUp->stepCount();
}

void Renderer::WarmUpStep(int step) {
    Impl& d = *impl_;
    if (!d.warmUp) return;
    const int program = settings_.antiAliasing == AntiAliasing::Fxaa ? 1 : 0;
    gl::ShaderWarmUp::Passes passes{
        d.scene, d.particles, d.overlay, d.interfaceLayer, d.stillView.movingShadows(), d.meshes,
        [&d, program] {
            // As the upscale draws: no depth, no culling, the picture on unit 0.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glUseProgram(d.resolve[program].id());
            glBindVertexArray(d.emptyVao);
            gl::DrawVariants::Note(1u);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glBindVertexArray(0);
        },
        ResetState};
    d.warmUp->Step(step, passes);
}

void Renderer::EndWarmUp() {
    impl_->warmUp.reset();
    // The warm-up's own mesh goes with the next sweep.
    gl::DrawVariants::EndWarmUp();
    // Every program is linked now; the compiler's own tables (several MB in the
    // software rasteriser) are rebuilt on demand should anything compile later.
    glReleaseShaderCompiler();
    // Nor is the rasteriser's compiler needed: its machine code (about 50 MB of pages once it
    // has built the game's shaders) leaves the game's memory, now and whenever it comes back,
    // and is read back from the library file should anything compile later.
    KeepReleasingLibraryCode("libLLVM");
}

}  // namespace np
