/*
 * Builds the lit shader's variants on demand and hands them out as pipelines that share separately
 * compiled stages. Get reduces the requested feature bits to an index, asks Stage for the vertex
 * half and then the fragment half, and joins them in a pipeline kept for later calls. Stage
 * reduces the bits further for its own half, so several pipelines can point at one stage and see
 * the same uniform values. Pipelines hold plain pointers, while the stage arrays own the stages.
 */
#include "platform/render/gl/lit_programs.h"

#include "platform/render/gl/shader_sources.h"

namespace np::gl {

LitProgram::~LitProgram() {
    if (pipeline) glDeleteProgramPipelines(1, &pipeline);
}

// Masks the bits down to those that matter for this stage before looking in the cache. For
// features 577 (main texture 1, two-sided 64, shadow response 512) the vertex stage lands in slot
// 64 and the fragment stage in slot 65.
LitStage* LitPrograms::Stage(GLenum stage, unsigned features, std::string* error) {
    const bool vertex = stage == GL_VERTEX_SHADER;
    std::string defines;
    if (vertex) {
        // Every program the driver links keeps about a megabyte of its heap, so the vertex
        // stage computes everything any fragment stage reads (lamps set to black light
        // nothing): one stage for one-sided surfaces and one for two-sided ones, whose second
        // lighting per vertex the others need not pay for.
        features &= kLitTwoSided;
        defines = "#define POINT_LIGHTS 1\n#define GLOSSY 1\n#define SHADOWS 1\n#define MOVING_MAP 1\n";
    } else {
        // The cached room's extra outputs are chosen per draw.
        features &= ~(kLitPointLights | kLitShadowResponse);
    }
    // A reference, so the finished stage can be moved in at the end; a failed build leaves the
    // slot null.
    std::unique_ptr<LitStage>& slot = (vertex ? vertexStages_ : fragmentStages_)[features];
    if (slot) return slot.get();
    if (features & kLitMainTexture) defines += "#define MAIN_TEX 1\n";
    if (features & kLitPaintLayer) defines += "#define PAINT 1\n";
    if (features & kLitShadows) defines += "#define SHADOWS 1\n";
    if (features & kLitPointLights) defines += "#define POINT_LIGHTS 1\n";
    if (features & kLitGlossy) defines += "#define GLOSSY 1\n";
    if (features & kLitSoftShadows) defines += "#define SOFT_SHADOWS 1\n";
    if (features & kLitTwoSided) defines += "#define TWO_SIDED 1\n";
    if (features & kLitDynamicShadows) defines += "#define DYNAMIC_SHADOWS 1\n";
    if (features & kLitMovingReceiver) defines += "#define MOVING_RECEIVER 1\n";
    if (features & kLitShadowResponse) defines += "#define SHADOW_RESPONSE 1\n";
    auto lit = std::make_unique<LitStage>();
    const std::string name = std::string(vertex ? "lit vertex " : "lit ") + std::to_string(features);
    if (!lit->program.BuildStage(name, stage, defines, vertex ? shaders::kLitVertex : shaders::kLitFragment,
                                 error)) {
        return nullptr;
    }
    ShaderProgram& p = lit->program;
    lit->viewProj = p.Uniform("uViewProj");
    lit->cameraPos = p.Uniform("uCameraPos");
    lit->cameraForward = p.Uniform("uCameraForward");
    lit->ortho = p.Uniform("uOrtho");
    lit->keyDir = p.Uniform("uKeyDir");
    lit->keyColor = p.Uniform("uKeyColor");
    lit->fillDir = p.Uniform("uFillDir");
    lit->fillColor = p.Uniform("uFillColor");
    lit->sky = p.Uniform("uSky");
    lit->ground = p.Uniform("uGround");
    lit->rim = p.Uniform("uRimColor");
    lit->pointPos = p.Uniform("uPointPos");
    lit->pointColor = p.Uniform("uPointColor");
    lit->shadowMatrix = p.Uniform("uShadowMatrix");
    lit->shadowNormalOffset = p.Uniform("uShadowNormalOffset");
    lit->shadowParams = p.Uniform("uShadowParams");
    lit->model = p.Uniform("uModel");
    lit->normalMatrix = p.Uniform("uNormalMatrix");
    lit->color = p.Uniform("uColor");
    lit->surface = p.Uniform("uSurface");
    lit->emission = p.Uniform("uEmission");
    lit->recordResponse = p.Uniform("uRecordResponse");
    const char* samplers[] = {"uMainTex", "uPaintTex", "uShadowMap", "uDynamicShadowMap"};
    // The array index is the texture unit: uMainTex reads unit 0 and uDynamicShadowMap unit 3. A
    // sampler this stage doesn't use has location -1 and is skipped. glProgramUniform1i sets the
    // value without making the program current.
    for (int unit = 0; unit < 4; ++unit) {
        const GLint location = p.Uniform(samplers[unit]);
        if (location >= 0) glProgramUniform1i(p.id(), location, unit);
    }
    slot = std::move(lit);
    return slot.get();
}

// The masked bits index both programs_ and failed_, so 585 (577 plus lamps, 8) returns the same
// pipeline as 577.
LitProgram* LitPrograms::Get(unsigned features, std::string* error) {
    // Lamps or none, the same program.
    features &= (kLitVariantCount - 1) & ~kLitPointLights;
    if (programs_[features]) return programs_[features].get();
    // A variant that failed once is not compiled again; this return leaves *error untouched, so
    // only the first failing call can report a reason.
    if (failed_[features]) return nullptr;
    LitStage* vertex = Stage(GL_VERTEX_SHADER, features, error);
    LitStage* fragment = vertex ? Stage(GL_FRAGMENT_SHADER, features, error) : nullptr;
    if (!fragment) {
        failed_[features] = true;
        return nullptr;
    }
    auto lit = std::make_unique<LitProgram>();
    glGenProgramPipelines(1, &lit->pipeline);
    glUseProgramStages(lit->pipeline, GL_VERTEX_SHADER_BIT, vertex->program.id());
    glUseProgramStages(lit->pipeline, GL_FRAGMENT_SHADER_BIT, fragment->program.id());
    lit->vertex = vertex;
    lit->fragment = fragment;
    programs_[features] = std::move(lit);
    return programs_[features].get();
}

}  // namespace np::gl
