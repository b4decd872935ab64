/*
 * Draws the scene's surfaces for a camera and the casters' depth for a light. DrawCamera filters
 * the objects, turns each visible sub-mesh into a draw item with the shader features it needs,
 * sorts the items and hands them to Draw, which binds and uploads what has changed since the
 * previous item. That saving rests on cached state: the bound objects are forgotten at the start
 * of each camera, and a camera stamp tells which shader stages still hold an earlier view's
 * uniforms. The Warm methods issue one small draw per variant ahead of time, and the depth program
 * and the always-lit map are made on first use.
 */
#include "platform/render/gl/scene_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl/draw_variants.h"
#include "platform/render/gl/shader_sources.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace np::gl {

CameraView CameraView::Of(const Camera& camera) {
    CameraView v;
    v.view = camera.worldToCameraMatrix();
    v.projection = camera.projectionMatrix();
    // The view matrix is applied first, then the projection. Frustum culling and the vertex
    // uniforms both use this product.
    v.viewProjection = v.projection * v.view;
    const Transform& t = camera.transform();
    v.position = t.position();
    // The axes are made unit length, so a dot product with forward gives a depth in world units
    // even if the transform is scaled.
    v.forward = glm::normalize(t.forward());
    v.right = glm::normalize(t.right());
    v.up = glm::normalize(t.up());
    // No perspective divide term: every ray is parallel (also true of a set matrix).
    v.orthographic = std::abs(v.projection[2][3]) < 1e-6f;
    v.cullingMask = camera.cullingMask;
    return v;
}

namespace {
// The texture units a lit variant samples.
unsigned SampledUnits(unsigned features) {
    // Bit n stands for texture unit n, matching the units Draw and DrawCamera bind: a main texture
    // with still and moving shadows gives 1 + 4 + 8 = 13. The moving map counts only together with
    // kLitShadows.
    unsigned units = 0;
    if (features & kLitMainTexture) units |= 1u;
    if (features & kLitPaintLayer) units |= 2u;
    if (features & kLitShadows) units |= 4u;
    if ((features & kLitShadows) && (features & kLitDynamicShadows)) units |= 8u;
    return units;
}

// Casters' depth is pushed a little away from the light, against shadow acne.
void OffsetCasterDepth(bool on) {
    // Calls come in pairs, on and then off; left on, the offset would also shift the depth of
    // filled triangles in later passes.
    if (on) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 2.0f);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

// Cull modes: 0 none, 1 back faces (clockwise is front), 2 back faces of a mirrored object.
void SetCull(int mode, int& current) {
    // `current` is the caller's record of the GL state. A caller that does not know the state
    // passes in -1, which equals no mode and forces the calls below.
    if (mode == current) return;
    if (mode == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // Mirroring reverses the winding of a mesh on screen, so the front face is swapped with
        // it. Which side is dropped depends on glCullFace being GL_BACK, which DrawShadowCasters
        // puts back when it is done.
        glFrontFace(mode == 1 ? GL_CW : GL_CCW);
    }
    current = mode;
}
}  // namespace

void ScenePass::WarmLit(unsigned features, bool seeThrough, const GpuMesh& mesh) {
    std::string error;
    LitProgram* program = programs_.Get(features, &error);
    if (!program) {
        Log::Error("renderer: " + error + "; surfaces using it are not drawn");
        return;
    }
    current_ = nullptr;  // the next pass binds afresh
    UsePipeline(*program);
    if (seeThrough) {
        // The same blending and depth mask as DrawCamera's see-through part; the two have to match
        // for this draw to warm the state used there.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    glBindVertexArray(mesh.vao);
    DrawVariants::Note(SampledUnits(features));
    // Three indices from the start of the buffer: a single triangle is enough to exercise the
    // variant.
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    glBindProgramPipeline(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Builds the program on first use and remembers either outcome. A failure is logged once and later
// calls return false at once, rather than compiling again for every shadow map.
bool ScenePass::BuildDepthProgram() {
    if (depthProgram_.id()) return true;
    if (depthFailed_) return false;
    std::string error;
    if (!depthProgram_.Build("shadow depth", "", shaders::kShadowVertex, shaders::kShadowFragment, &error)) {
        Log::Error("renderer: " + error + "; no shadows");
        depthFailed_ = true;
        return false;
    }
    depthViewProj_ = depthProgram_.Uniform("uLightViewProj");
    depthModel_ = depthProgram_.Uniform("uModel");
    return true;
}

// Returns a 4 by 4 depth map cleared to the farthest depth, made once and then reused. It gives 0
// if the map cannot be made, and DrawCamera then falls back to the plain shadow variant.
GLuint ScenePass::AlwaysLitMap() {
    if (alwaysLit_.fbo()) return alwaysLit_.depthTexture();
    if (alwaysLitFailed_) return 0;
    // DrawCamera calls this with its own target already bound, so the bindings are read before
    // anything here can change them.
    GLint drawTarget = 0, readTarget = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawTarget);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readTarget);
    std::string error;
    // As the shadow maps are made (the same kind of texture, so the same compiled variants).
    if (!alwaysLit_.Ensure(Framebuffer::Kind::ShadowDepth, 4, 4, 0, GL_DEPTH_COMPONENT24, &error)) {
        Log::Error("renderer: " + error + "; shadows take the hard lookup's own variants");
        alwaysLitFailed_ = true;
        return 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, alwaysLit_.fbo());
    // glClear obeys the scissor box and the depth mask. A scissor left on by the caller could
    // leave part of the map uncleared, so it is lifted and then restored, as is the clear depth.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLfloat clearDepth = 1.0f;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    glDisable(GL_SCISSOR_TEST);
    // The mask is not put back afterwards; DrawCamera turns depth writes on itself before its
    // first draw.
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);  // the farthest depth: every lookup compares as lit
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(clearDepth);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    // Draw and read targets are restored one by one because they may be different framebuffers.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawTarget));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readTarget));
    return alwaysLit_.depthTexture();
}

void ScenePass::WarmShadowDepth(const GpuMesh& mesh) {
    if (!BuildDepthProgram()) return;
    glUseProgram(depthProgram_.id());
    OffsetCasterDepth(true);  // the rasteriser compiles the offset into its triangle set-up
    glBindVertexArray(mesh.vao);
    DrawVariants::Note(0u);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    OffsetCasterDepth(false);
}

// Leaves current_ alone, so callers keep it in step: Draw records the program after this call, and
// WarmLit clears the record before it.
void ScenePass::UsePipeline(const LitProgram& program) {
    glUseProgram(0);  // a program in use would take the pipeline's place
    glBindProgramPipeline(program.pipeline);
}

// Writes the view, light and shadow values into one stage. The glProgramUniform calls name the
// program directly, so the stage need not be bound, and Draw can fill the vertex and fragment
// stages separately.
void ScenePass::SetCameraUniforms(LitStage& p, const CameraView& view, const ShadowState& shadow,
                                  const RenderScene& scene) {
    const RenderLights& l = scene.lights;
    const GLuint id = p.program.id();
    glProgramUniformMatrix4fv(id, p.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glProgramUniform3fv(id, p.cameraPos, 1, glm::value_ptr(view.position));
    glProgramUniform3fv(id, p.cameraForward, 1, glm::value_ptr(view.forward));
    glProgramUniform1f(id, p.ortho, view.orthographic ? 1.0f : 0.0f);
    glProgramUniform3fv(id, p.keyDir, 1, glm::value_ptr(l.keyDirection));
    // With no key light the colour is black, so the same variant serves scenes with and without
    // one.
    glProgramUniform3fv(id, p.keyColor, 1, glm::value_ptr(l.hasKey ? l.keyColor : glm::vec3(0.0f)));
    glProgramUniform3fv(id, p.fillDir, 1, glm::value_ptr(l.fillDirection));
    glProgramUniform3fv(id, p.fillColor, 1, glm::value_ptr(l.fillColor));
    glProgramUniform3fv(id, p.sky, 1, glm::value_ptr(l.sky));
    glProgramUniform3fv(id, p.ground, 1, glm::value_ptr(l.ground));
    glProgramUniform3fv(id, p.rim, 1, glm::value_ptr(l.rim));
    // Lamp slots hold an index or -1 for none, so -2 matches no item. The next Draw with this
    // stage uploads its lamps again, which matters because the same index may mean another lamp by
    // now.
    p.points[0] = p.points[1] = -2;
    // Left as they were when shadows are off: DrawCamera then sets no shadow feature on its items.
    if (shadow.active) {
        glProgramUniformMatrix4fv(id, p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadow.matrix));
        glProgramUniform2f(id, p.shadowNormalOffset, shadow.normalOffset, shadow.movingNormalOffset);
        glProgramUniform2f(id, p.shadowParams, shadow.strength, shadow.softnessUv);
    }
    p.cameraStamp = cameraStamp_;
}

// Picks the two lamps that matter most to the bounds, strongest first, with -1 in an unused slot.
// out[1] is filled only when out[0] is.
void ScenePass::PickLamps(const RenderLights& lights, const Bounds& bounds, int out[2]) {
    out[0] = out[1] = -1;
    float best[2] = {0.0f, 0.0f};
    for (int i = 0; i < lights.pointCount; ++i) {
        const float r2 = lights.pointRange[i] * lights.pointRange[i];
        const float d2 = bounds.SqrDistance(lights.pointPosition[i]);
        // Also skips a lamp of zero range, since no squared distance is below 0; the divisions by
        // r2 here and in Draw therefore never see zero.
        if (d2 >= r2) continue;
        // The nearer (relative to its reach) and brighter a lamp, the more it matters.
        const glm::vec3& c = lights.pointColor[i];
        // A lamp of range 4 at distance 2 has d2 = 4 and r2 = 16, so it keeps 0.75 of its summed
        // colour as weight. A black lamp weighs 0 and is not picked, because the weight has to
        // exceed the starting 0.
        const float weight = (1.0f - d2 / r2) * (c.r + c.g + c.b);
        if (weight > best[0]) {
            // The former best moves down to second place before it is overwritten. Equal weights
            // do not displace it, so the lamp listed first wins a tie.
            best[1] = best[0];
            out[1] = out[0];
            best[0] = weight;
            out[0] = i;
        } else if (weight > best[1]) {
            best[1] = weight;
            out[1] = i;
        }
    }
}

// Draws one sub-mesh, touching only the GL state that differs from the previous item. The caches
// it compares against are valid only inside DrawCamera, which resets them and advances the camera
// stamp first.
void ScenePass::Draw(const DrawItem& item, const CameraView& view, const ShadowState& shadow,
                     const RenderScene& scene, const GpuTextureCache& textures, PassStats& stats) {
    std::string error;
    LitProgram* program = programs_.Get(item.features, &error);
    if (!program) {
        // A null program with an empty message is skipped silently; a message is logged when there
        // is one.
        if (!error.empty()) Log::Error("renderer: " + error + "; surfaces using it are not drawn");
        return;
    }
    if (program != current_) {
        UsePipeline(*program);
        current_ = program;
    }
    LitStage& vertex = *program->vertex;
    LitStage& fragment = *program->fragment;
    // Stages are stamped separately because programs can share one: a new program may arrive with
    // a vertex stage already filled for this camera.
    if (vertex.cameraStamp != cameraStamp_) SetCameraUniforms(vertex, view, shadow, scene);
    if (fragment.cameraStamp != cameraStamp_) SetCameraUniforms(fragment, view, shadow, scene);
    // The vertex stage is shared by surfaces near lamps and away from them: those away get
    // black lamps, which add nothing.
    if (vertex.points[0] != item.points[0] || vertex.points[1] != item.points[1]) {
        const RenderLights& l = scene.lights;
        glm::vec4 positions[2] = {};
        glm::vec3 colors[2] = {};
        for (int k = 0; k < 2; ++k) {
            const int i = item.points[k];
            if (i < 0) continue;
            // The fourth component is one over the squared range, so a range of 4 gives 0.0625. A
            // slot of -1 keeps zeros for both position and colour.
            positions[k] = glm::vec4(l.pointPosition[i], 1.0f / (l.pointRange[i] * l.pointRange[i]));
            colors[k] = l.pointColor[i];
        }
        glProgramUniform4fv(vertex.program.id(), vertex.pointPos, 2, glm::value_ptr(positions[0]));
        glProgramUniform3fv(vertex.program.id(), vertex.pointColor, 2, glm::value_ptr(colors[0]));
        vertex.points[0] = item.points[0];
        vertex.points[1] = item.points[1];
    }

    const Material& m = *item.material;
    if (item.features & kLitMainTexture) {
        // DrawCamera sets this feature only after the same lookup gave a texture, so the id is
        // expected to be nonzero here.
        const GLuint id = textures.Find(m.mainTexture.get());
        if (boundUnit_[0] != id) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, id);
            boundUnit_[0] = id;
        }
    }
    if (item.features & kLitPaintLayer) {
        const GLuint id = textures.Find(m.paintLayer.get());
        if (boundUnit_[1] != id) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, id);
            boundUnit_[1] = id;
        }
    }
    SetCull(m.doubleSided ? 0 : (item.object->mirrored ? 2 : 1), cullMode_);

    const GLuint vs = vertex.program.id(), fs = fragment.program.id();
    glProgramUniformMatrix4fv(vs, vertex.model, 1, GL_FALSE, glm::value_ptr(item.object->model));
    glProgramUniformMatrix3fv(vs, vertex.normalMatrix, 1, GL_FALSE, glm::value_ptr(item.object->normalMatrix));
    glProgramUniform4f(vs, vertex.color, m.color.r, m.color.g, m.color.b, m.color.a);
    // Gloss values are held to 0 to 1, while wrap and rim have only a lower bound of 0 and may
    // exceed 1.
    const glm::vec4 surface(std::clamp(m.gloss, 0.0f, 1.0f), std::clamp(m.paintGloss, 0.0f, 1.0f),
                            std::max(m.wrap, 0.0f), std::max(m.rim, 0.0f));
    glProgramUniform4fv(vs, vertex.surface, 1, glm::value_ptr(surface));
    glProgramUniform4fv(fs, fragment.surface, 1, glm::value_ptr(surface));
    glProgramUniform3f(fs, fragment.emission, m.emission.r, m.emission.g, m.emission.b);
    const int response = (item.features & kLitShadowResponse) ? 1 : 0;
    // The flag is remembered on the fragment stage itself and not reset per camera, since the
    // uniform keeps its value inside the program.
    if (fragment.responseSet != response) {
        glProgramUniform1f(fs, fragment.recordResponse, static_cast<float>(response));
        fragment.responseSet = response;
    }

    if (boundVao_ != item.mesh->vao) {
        glBindVertexArray(item.mesh->vao);
        boundVao_ = item.mesh->vao;
    }
    const GpuMesh::Range& range = item.mesh->subMeshes[static_cast<size_t>(item.subMesh)];
    DrawVariants::Note(SampledUnits(item.features));
    // range.first counts indices but GL wants a byte offset: with 4-byte indices, a first of 300
    // becomes 1200.
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(range.first) * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    stats.triangles += range.count / 3;
}

// Uses the same stillFrames threshold that decides which objects DrawCamera treats as moving
// receivers. See-through objects are left out however long they have rested.
bool ScenePass::InStillSubset(const RenderObject& object) {
    return object.stillFrames >= kStillFrames && !object.transparent;
}

// `meshes` runs parallel to scene.objects, and so does `only` when given: a zero entry there
// leaves the object out. A null mesh also skips its object.
void ScenePass::DrawCamera(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes,
                           const CameraView& view, const ShadowState& shadow, const GpuTextureCache& textures,
                           PassStats& stats, const std::vector<std::uint8_t>* only) {
    // One increment makes every stage's uniforms out of date without visiting the stages; each is
    // refilled when an item first uses it.
    ++cameraStamp_;
    opaque_.clear();
    transparent_.clear();
    const Frustum frustum = Frustum::FromMatrix(view.viewProjection);
    unsigned shadowFeatures = 0;
    GLuint dynamicTexture = shadow.dynamicTexture;
    if (shadow.active && shadow.soft) {
        shadowFeatures = kLitShadows | kLitSoftShadows | (dynamicTexture ? kLitDynamicShadows : 0u);
    } else if (shadow.active) {
        // One lookup in each map is what a moving surface takes when soft, so the hard look is
        // drawn with those variants (with a moving map lit everywhere when nothing moves):
        // the variants of a camera move then cost no compiles of their own at start-up.
        if (!dynamicTexture) dynamicTexture = AlwaysLitMap();
        shadowFeatures = dynamicTexture ? kLitShadows | kLitSoftShadows | kLitDynamicShadows | kLitMovingReceiver
                                        : kLitShadows;
    }
    for (size_t i = 0; i < scene.objects.size(); ++i) {
        const RenderObject& object = scene.objects[i];
        const GpuMesh* mesh = meshes[i];
        if (!mesh) continue;
        if (only && !(*only)[i]) continue;
        // Layers outside 0 to 31 have no bit in the mask and are drawn by every camera. Objects
        // dropped here are not counted as culled.
        if (object.layer >= 0 && object.layer < 32 && !(view.cullingMask & (1 << object.layer))) continue;
        if (object.cullable && !frustum.Intersects(object.worldBounds)) {
            ++stats.culled;
            continue;
        }
        const float objectDepth = glm::dot(object.worldBounds.center - view.position, view.forward);
        int points[2];
        // Lamps are chosen once from the whole object's bounds, so its sub-meshes share the same
        // pair.
        PickLamps(scene.lights, object.worldBounds, points);
        const auto& materials = object.renderer->sharedMaterials();
        // Sub-meshes and materials are paired by index; whichever list is longer has its surplus
        // ignored.
        const int subMeshes = std::min(static_cast<int>(mesh->subMeshes.size()), static_cast<int>(materials.size()));
        for (int s = 0; s < subMeshes; ++s) {
            const Material* m = materials[static_cast<size_t>(s)].get();
            const GpuMesh::Range& range = mesh->subMeshes[static_cast<size_t>(s)];
            if (!m || range.count == 0) continue;
            // See-through parts keep their object's order (a bottle's glass over its polish).
            const glm::vec3 center = glm::vec3(object.model * glm::vec4(range.center, 1.0f));
            const float depth =
                m->isTransparent() ? objectDepth : glm::dot(center - view.position, view.forward);
            // Testing the first slot is enough, as PickLamps fills it before the second.
            unsigned features = points[0] >= 0 ? kLitPointLights : 0u;
            // A texture the cache does not have yet drops the feature, so the surface is drawn
            // untextured instead of sampling nothing.
            if (m->mainTexture && textures.Find(m->mainTexture.get())) features |= kLitMainTexture;
            const bool paint = m->paintLayer && textures.Find(m->paintLayer.get());
            if (paint) features |= kLitPaintLayer;
            // Matte surfaces (walls, fabric) skip the highlight maths altogether.
            // (Below 0.15 the highlight would be under 4% of the light anyway.)
            if (m->gloss > 0.15f || (paint && m->paintGloss > 0.15f)) features |= kLitGlossy;
            if (m->doubleSided) features |= kLitTwoSided;
            if (shadow.recordResponse && !m->isTransparent()) features |= kLitShadowResponse;
            if (object.renderer->receiveShadows) {
                features |= shadowFeatures;
                const unsigned softAndMoving = kLitSoftShadows | kLitDynamicShadows;
                // Applies to soft shadows with a moving map. In the hard look with both maps the
                // flag is already in shadowFeatures, so every receiver has it whether it moves or
                // not.
                if ((shadowFeatures & softAndMoving) == softAndMoving && object.stillFrames < kStillFrames) {
                    features |= kLitMovingReceiver;
                }
            }
            const DrawItem item{&object, mesh, m, s, depth, features, {points[0], points[1]}};
            (m->isTransparent() ? transparent_ : opaque_).push_back(item);
        }
    }
    // Opaque items go nearest first, so the depth test can reject what lies behind. See-through
    // ones go farthest first, because blending needs what is behind already drawn; the sort is
    // stable so that sub-meshes of one object, which share a depth, keep their material order.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    // Other passes change GL's bindings without updating these records, so all are forgotten here.
    // A stale entry would make Draw skip a bind it needs.
    current_ = nullptr;
    boundVao_ = 0;
    boundUnit_[0] = boundUnit_[1] = 0;
    cullMode_ = -1;
    if (shadow.active) {
        // Bound once for the whole camera: Draw itself switches textures on units 0 and 1 only.
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, shadow.texture);
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, dynamicTexture);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // The software rasteriser starts on a batch of draws only when it is flushed; flushing
    // every few dozen draws lets its threads fill pixels while this thread is still setting up
    // the rest (a third off the frame time on two cores).
    int sinceFlush = 0;
    for (const DrawItem& item : opaque_) {
        Draw(item, view, shadow, scene, textures, stats);
        if (++sinceFlush >= kFlushEveryDraws) {
            glFlush();
            sinceFlush = 0;
        }
    }
    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // See-through surfaces are still tested against the opaque depth but write none, so one
        // does not hide another drawn after it.
        glDepthMask(GL_FALSE);
        for (const DrawItem& item : transparent_) Draw(item, view, shadow, scene, textures, stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Leaves culling on with clockwise fronts, whatever the last item used.
    SetCull(1, cullMode_);
    glBindVertexArray(0);
    glBindProgramPipeline(0);
    glActiveTexture(GL_TEXTURE0);
}

// Draws the listed casters' depth into the target the caller has bound. The entries of `casters`
// index both scene.objects and `meshes`. False means there is no depth program and nothing was
// drawn; true is returned even when every caster was skipped.
bool ScenePass::DrawShadowCasters(const RenderScene& scene, const std::vector<const GpuMesh*>& meshes,
                                  const std::vector<int>& casters, const glm::mat4& lightViewProjection,
                                  PassStats& stats) {
    if (!BuildDepthProgram()) return false;
    glUseProgram(depthProgram_.id());
    OffsetCasterDepth(true);
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    const Frustum frustum = Frustum::FromMatrix(lightViewProjection);
    // Casters draw their back faces: a lit surface then compares against the far side of its
    // own object, so it cannot shadow itself in speckles. Double-sided surfaces draw both.
    int cull = -1;
    GLuint vao = 0;
    for (const int i : casters) {
        const RenderObject& object = scene.objects[static_cast<size_t>(i)];
        const GpuMesh* mesh = meshes[static_cast<size_t>(i)];
        if (!mesh || !object.renderer->castShadows) continue;
        if (object.cullable && !frustum.Intersects(object.worldBounds)) continue;
        const auto& materials = object.renderer->sharedMaterials();
        // Uploaded once per object, since its sub-meshes share the model matrix.
        glUniformMatrix4fv(depthModel_, 1, GL_FALSE, glm::value_ptr(object.model));
        if (vao != mesh->vao) {
            glBindVertexArray(mesh->vao);
            vao = mesh->vao;
        }
        const size_t subMeshes = std::min(mesh->subMeshes.size(), materials.size());
        for (size_t s = 0; s < subMeshes; ++s) {
            const Material* m = materials[s].get();
            // See-through surfaces let the light through.
            if (!m || m->isTransparent() || mesh->subMeshes[s].count == 0) continue;
            // The same mode numbers as SetCull, tracked in a local record because the faces
            // dropped and the winding differ here.
            const int wanted = m->doubleSided ? 0 : (object.mirrored ? 2 : 1);
            if (wanted != cull) {
                if (wanted == 0) {
                    glDisable(GL_CULL_FACE);
                } else {
                    // The light's view is not mirrored the way a camera's is (cameras turn the
                    // left-handed world into GL's right-handed one), so fronts wind the other way.
                    glEnable(GL_CULL_FACE);
                    glCullFace(GL_FRONT);
                    glFrontFace(wanted == 1 ? GL_CCW : GL_CW);
                }
                cull = wanted;
            }
            DrawVariants::Note(0u);
            glDrawElements(GL_TRIANGLES, mesh->subMeshes[s].count, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(mesh->subMeshes[s].first) *
                                                   sizeof(std::uint32_t)));
            ++stats.drawCalls;
            stats.triangles += mesh->subMeshes[s].count / 3;
        }
    }
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    // Back to the culling the camera passes assume; SetCull does not set glCullFace, so leaving
    // GL_FRONT would turn its surfaces inside out.
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    OffsetCasterDepth(false);
    return true;
}

}  // namespace np::gl
