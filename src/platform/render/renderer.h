#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace np {

class Camera;
class DrawList2D;
class Engine;
class Texture;

enum class AntiAliasing { None, Fxaa };

struct RenderSettings {
    // Resolution of the 3D pass relative to the window (0.25..1). Below 1 the scene renders
    // into a smaller picture that is scaled up linearly; the interface stays sharp.
    float renderScale = 1.0f;
    // FXAA costs one extra full-screen pass (about 2 ms on two cores at 540x960); 4x MSAA
    // would halve the frame rate of the software rasteriser.
    AntiAliasing antiAliasing = AntiAliasing::None;
    bool shadows = true;
    // Four shadow-map lookups per pixel for a wider soft edge, or one (the map's own
    // bilinear comparison, a one-texel edge).
    bool softShadows = true;
    int shadowMapSize = 1024;
    // How far in front of each camera shadows reach (world units).
    float shadowDistance = 30.0f;
    // Keep the main camera's picture of everything that holds still and draw only what moves
    // each frame (see StillViewCache). Off: every frame is drawn whole.
    bool cacheStillView = true;
    // While the main camera moves (a zoom, the move to the hands), the 3D pass draws at this
    // fraction of renderScale, with one shadow lookup: nothing can come from the still view
    // then, and a moving picture hides the softer detail. 1 keeps the full picture. (At 0.67
    // a glide shades a fifth fewer pixels than at 0.75 and looks no softer while it moves.)
    float motionScale = 0.67f;
    // Colour of the window where no camera draws.
    glm::vec3 emptyColor{0.0f, 0.0f, 0.0f};
};

// What the last frame cost and drew.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int culled = 0;
    bool shadowMapRendered = false;
    int textureUploads = 0;
    std::int64_t texelsUploaded = 0;
    int meshUploads = 0;
    int particles = 0;
    int overlayQuads = 0;
    bool fromStillCache = false;  // the main view started from the cached still room
    bool motionScaled = false;    // drawn smaller because the main camera moved
    double submitSeconds = 0.0;  // CPU time of RenderFrame, GPU work may still be running
};

// Draws the loaded scenes of an engine with the cameras, lights and renderers they hold, then
// particles, then the interface's 2D quads, into the back buffer of the current GL context.
// Frame order: gather, bring every changed texture and mesh up to date (before any draw, so
// no upload waits for a queued draw), the key light's shadow map, cameras with a target
// texture, the screen cameras by depth (each in its viewport: the face close-up composites
// over the main view), the upscale of the 3D picture when scaled, the interface.
class Renderer {
public:
    // Needs the GL 3.3 context of an np::Window current on this thread. Null with one line in
    // *error when the context cannot run the renderer.
    static std::unique_ptr<Renderer> Create(std::string* error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer running now, or null (headless runs without screenshots have none).
    static Renderer* Current();

    RenderSettings& settings() { return settings_; }
    const RenderStats& stats() const { return stats_; }

    // Interface lists drawn each frame over the 3D picture, in the order added. The lists
    // are read at RenderFrame, so the interface fills them in LateUpdate at the latest.
    void AddOverlay(const DrawList2D& list);
    void RemoveOverlay(const DrawList2D& list);

    // Draws one frame at the engine's viewport (the window's drawable size) into the back
    // buffer. Call after the engine's BeginFrame (after LateUpdate) and before EndFrame and
    // the swap.
    void RenderFrame(Engine& engine);
    // Renders one camera into its targetTexture now and reads the picture back into it.
    bool RenderCamera(Camera& camera);
    // The back buffer as drawn by the last RenderFrame (rows from the top, alpha 255).
    std::shared_ptr<Texture> Capture(const std::string& name = "Screenshot");
    // Waits until every queued draw is done (for timing).
    void Finish();

    // Compiling ahead: the software rasteriser compiles a program for each state it is drawn
    // with at that first draw (20 to 50 ms each), so before play every program is drawn once
    // with every state play uses (gl::ShaderWarmUp). BeginWarmUp returns the number of steps
    // for a window of `screenPixels`; run each in order (a loading picture can be shown
    // between them), then EndWarmUp. From then on gl::DrawVariants, when counting, counts
    // the combinations play still meets for the first time.
    int BeginWarmUp(glm::ivec2 screenPixels);
    void WarmUpStep(int step);
    void EndWarmUp();

private:
    struct Impl;
    Renderer();

    std::unique_ptr<Impl> impl_;
    RenderSettings settings_;
    RenderStats stats_;
    std::vector<const DrawList2D*> overlays_;
};

}  // namespace np
