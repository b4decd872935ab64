#include "platform/render/gl/shader_warm_up.h"

#include <string>

#include "platform/log/log.h"
#include "platform/render/gl/draw_variants.h"
#include "platform/render/gl/gpu_mesh_cache.h"
#include "platform/render/gl/interface_layer.h"
#include "platform/render/gl/lit_programs.h"
#include "platform/render/gl/moving_shadow_overlay.h"
#include "platform/render/gl/overlay_pass.h"
#include "platform/render/gl/particle_pass.h"
#include "platform/render/gl/scene_pass.h"
#include "platform/render/mesh.h"

namespace np::gl {

namespace {
constexpr unsigned kTex = kLitMainTexture, kPaint = kLitPaintLayer, kLamps = kLitPointLights,
                   kGloss = kLitGlossy, kTwoSided = kLitTwoSided;
// The shadow lookups a lit surface is drawn with.
constexpr unsigned kSoft = kLitShadows | kLitSoftShadows;  // held still
// Moving itself, and everything while the camera moves (ScenePass::DrawCamera).
constexpr unsigned kMoving = kSoft | kLitDynamicShadows | kLitMovingReceiver;
constexpr unsigned kRoom = kSoft | kLitShadowResponse;     // into the cached room's picture

// The parlour's surfaces by material: plain (walls, furniture), pictured (wood, fabric),
// glossy pictured (polish bottles, the table top), painted nails, glossy plain, and glossy
// two-sided (glass, the lamp shades); each lit by the lamps near it.
struct Surface {
    unsigned features;
    const char* pictures;  // the main picture's kinds it has: R repeated, C clamped, M mipmapped
};
constexpr Surface kSurfaces[] = {
    {kLamps, ""},
    {kLamps | kTex, "RC"},
    {kLamps | kTex | kGloss, "RCM"},
    {kLamps | kTex | kPaint | kGloss, "C"},
    {kLamps | kGloss, ""},
    {kLamps | kGloss | kTwoSided, ""},
};

// Surfaces beyond the lamps' reach, and the see-through ones, as they occur.
struct Extra {
    unsigned features;
    const char* pictures;
    bool seeThrough;
};
constexpr Extra kExtras[] = {
    {kGloss | kMoving, "", false},
    {kGloss | kSoft, "", false},
    {kGloss | kRoom, "", false},
    {kLamps | kGloss | kTwoSided | kSoft, "", true},
    {kLamps | kGloss | kTwoSided | kSoft | kLitDynamicShadows, "", true},
    {kLamps | kGloss | kTwoSided | kMoving, "", true},
    {kLamps | kTex, "R", true},  // the customer's lashes and hair ends: no shadow of their own
};

bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
// A few pixels, with the same powers of two as `size`.
glm::ivec2 Like(glm::ivec2 size) { return {PowerOfTwo(size.x) ? 4 : 3, PowerOfTwo(size.y) ? 4 : 3}; }

GLuint MakePicture(int size, GLint wrap, bool mipmapped) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const std::vector<std::uint8_t> texels(static_cast<size_t>(size * size * 4), 255);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // As GpuTextureCache samples its pictures.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    if (mipmapped) {
        DrawVariants::NoteMipmaps();
        glGenerateMipmap(GL_TEXTURE_2D);  // also a driver program of its own
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

void Bind(int unit, GLuint texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}
}  // namespace

ShaderWarmUp::ShaderWarmUp(glm::ivec2 screen, glm::ivec2 scene3d) : screen_(screen), scene3d_(scene3d) {
    // The lit surfaces in every shadow mode, then those that occur only in some.
    for (const unsigned mode : {kSoft, kMoving, kRoom}) {
        for (const Surface& s : kSurfaces) {
            const std::string pictures = s.features & kTex ? s.pictures : "-";
            for (const char p : pictures) {
                const Picture kind = p == 'R' ? Picture::Repeat : p == 'C' ? Picture::Clamp
                                                : p == 'M' ? Picture::Mipmapped : Picture::None;
                const unsigned features = s.features | mode;
                steps_.push_back([this, features, kind, mode](Passes& passes) {
                    Lit(passes, features, kind, false, mode == kRoom);
                });
            }
        }
    }
    for (const Extra& e : kExtras) {
        const std::string pictures = e.features & kTex ? e.pictures : "-";
        for (const char p : pictures) {
            const Picture kind = p == 'R' ? Picture::Repeat : p == 'C' ? Picture::Clamp : Picture::None;
            steps_.push_back([this, e, kind](Passes& passes) {
                Lit(passes, e.features, kind, e.seeThrough, (e.features & kLitShadowResponse) != 0);
            });
        }
    }
    // The key light's depth.
    steps_.push_back([this](Passes& passes) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowTarget_.fbo());
        passes.scene.WarmShadowDepth(*triangleGpu_);
    });
    // Particles over the 3D picture.
    steps_.push_back([this](Passes& passes) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_.fbo());
        passes.particles.Warm(PictureTexture(Picture::Clamp));
    });
    // The moving casters' shadows laid over the cached room.
    steps_.push_back([this](Passes& passes) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_.fbo());
        Bind(0, stillPicture_.colorTexture());
        Bind(1, stillPicture_.secondColorTexture());
        Bind(3, shadowMap_.depthTexture());
        glActiveTexture(GL_TEXTURE0);
        passes.movingShadows.Warm();
    });
    // The interface's quads into its picture: plain colour, pictures from the atlas or on their
    // own, glyphs, and pictures with glyphs.
    for (const Picture picture : {Picture::None, Picture::Clamp, Picture::OddRepeat}) {
        for (const bool text : {false, true}) {
            steps_.push_back([this, picture, text](Passes& passes) {
                glBindFramebuffer(GL_FRAMEBUFFER, interfaceTarget_.fbo());
                passes.overlay.Warm(PictureTexture(picture), text ? PictureTexture(Picture::Repeat) : 0);
            });
        }
    }
    // Clears held to a rectangle (a camera's viewport, the interface's changed parts): the
    // driver may draw them as a quad with a program of its own.
    for (const GLuint target : {0u, 1u, 2u, 3u}) {
        steps_.push_back([this, target](Passes&) {
            const GLuint fbo[] = {0, sceneTarget_.fbo(), stillTarget_.fbo(), interfaceTarget_.fbo()};
            glBindFramebuffer(GL_FRAMEBUFFER, fbo[target]);
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glClear(GL_DEPTH_BUFFER_BIT);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        });
    }
    // Onto the window: the interface picture, the upscaled 3D picture, the same-size copy.
    steps_.push_back([this](Passes& passes) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        passes.interfaceLayer.Warm(screenPicture_.colorTexture());
    });
    steps_.push_back([this](Passes& passes) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Bind(0, scenePicture_.colorTexture());
        passes.resolve();
    });
    steps_.push_back([this](Passes&) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_.fbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        DrawVariants::NoteBlit(GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    });
}

ShaderWarmUp::~ShaderWarmUp() {
    for (GLuint& id : pictures_) {
        if (id) glDeleteTextures(1, &id);
    }
}

bool ShaderWarmUp::Prepare(Passes& passes) {
    prepared_ = true;
    triangle_ = std::make_shared<Mesh>("warm-up triangle");
    triangle_->SetVertices({{0.0f, 0.0f, 0.5f}, {0.0f, 1.0f, 0.5f}, {1.0f, 0.0f, 0.5f}});
    triangle_->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    triangle_->SetUV({{0, 0}, {0, 1}, {1, 0}});
    triangle_->SetColors({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    triangle_->SetTriangles({0, 1, 2});
    UploadStats uploads;
    triangleGpu_ = passes.meshes.Prepare(triangle_, uploads);

    pictures_[static_cast<int>(Picture::Repeat)] = MakePicture(4, GL_REPEAT, false);
    pictures_[static_cast<int>(Picture::Clamp)] = MakePicture(4, GL_CLAMP_TO_EDGE, false);
    pictures_[static_cast<int>(Picture::Mipmapped)] = MakePicture(4, GL_REPEAT, true);
    pictures_[static_cast<int>(Picture::OddRepeat)] = MakePicture(3, GL_REPEAT, false);

    std::string error;
    const glm::ivec2 screen = Like(screen_);
    const glm::ivec2 scene = Like(scene3d_);
    const bool ok =
        triangleGpu_ &&
        sceneTarget_.Ensure(Framebuffer::Kind::ColorAndDepth, 4, 4, GL_RGBA8, GL_DEPTH_COMPONENT24, &error) &&
        stillTarget_.Ensure(Framebuffer::Kind::ColorAndDepth, 4, 4, GL_RGBA8, GL_DEPTH_COMPONENT24, &error,
                            MovingShadowOverlay::kCoordsFormat) &&
        interfaceTarget_.Ensure(Framebuffer::Kind::ColorAndDepth, 4, 4, GL_RGBA8, 0, &error) &&
        screenPicture_.Ensure(Framebuffer::Kind::ColorAndDepth, screen.x, screen.y, GL_RGBA8, 0, &error) &&
        scenePicture_.Ensure(Framebuffer::Kind::ColorAndDepth, scene.x, scene.y, GL_RGBA8, GL_DEPTH_COMPONENT24,
                             &error) &&
        stillPicture_.Ensure(Framebuffer::Kind::ColorAndDepth, scene.x, scene.y, GL_RGBA8, GL_DEPTH_COMPONENT24,
                             &error, MovingShadowOverlay::kCoordsFormat) &&
        shadowTarget_.Ensure(Framebuffer::Kind::ShadowDepth, 4, 4, 0, GL_DEPTH_COMPONENT24, &error) &&
        shadowMap_.Ensure(Framebuffer::Kind::ShadowDepth, 4, 4, 0, GL_DEPTH_COMPONENT24, &error);
    if (!ok) {
        // Nothing is lost: the variants are then compiled when first drawn, as before.
        Log::Error("renderer: shader warm-up: " + (error.empty() ? std::string("no warm-up mesh") : error) +
                   "; shaders compile during play instead");
        failed_ = true;
    }
    return ok;
}

GLuint ShaderWarmUp::PictureTexture(Picture kind) const { return pictures_[static_cast<int>(kind)]; }

void ShaderWarmUp::Lit(Passes& passes, unsigned features, Picture main, bool seeThrough, bool stillRoom) {
    glBindFramebuffer(GL_FRAMEBUFFER, stillRoom ? stillTarget_.fbo() : sceneTarget_.fbo());
    Bind(0, PictureTexture(main));
    Bind(1, features & kPaint ? PictureTexture(Picture::Clamp) : 0);
    Bind(2, shadowMap_.depthTexture());
    Bind(3, features & kLitDynamicShadows ? shadowMap_.depthTexture() : 0);
    glActiveTexture(GL_TEXTURE0);
    passes.scene.WarmLit(features, seeThrough, *triangleGpu_);
}

void ShaderWarmUp::Step(int index, Passes& passes) {
    if (index < 0 || index >= stepCount()) return;
    if (!prepared_) Prepare(passes);
    if (failed_) return;
    passes.resetState();
    glViewport(0, 0, 1, 1);
    steps_[static_cast<size_t>(index)](passes);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (int unit = 3; unit >= 0; --unit) Bind(unit, 0);
    glUseProgram(0);
}

}  // namespace np::gl
