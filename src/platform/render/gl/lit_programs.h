#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/gl/shader_program.h"

namespace np::gl {

// Feature bits of the lit shader; each combination is compiled once, when first drawn.
// (The lamps change nothing of the program: unlit by lamps, a surface gets black ones.)
enum LitFeature : unsigned {
    kLitMainTexture = 1u << 0,
    kLitPaintLayer = 1u << 1,
    kLitShadows = 1u << 2,
    kLitPointLights = 1u << 3,
    kLitGlossy = 1u << 4,       // specular highlight and mirrored room
    kLitSoftShadows = 1u << 5,  // four shadow lookups instead of one
    kLitTwoSided = 1u << 6,     // both faces lit, each from its own side
    kLitDynamicShadows = 1u << 7,  // also the moving casters' map
    kLitMovingReceiver = 1u << 8,  // moving itself: one still-map lookup even when soft
    kLitShadowResponse = 1u << 9,  // alpha: what a full moving shadow would take away
    kLitVariantCount = 1u << 10,
};

// One stage of the lit shader, with its uniforms' locations (-1 where the stage has none, which
// GL ignores when set) and what was last set on it.
struct LitStage {
    ShaderProgram program;
    // Per camera.
    GLint viewProj = -1, cameraPos = -1, cameraForward = -1, ortho = -1;
    GLint keyDir = -1, keyColor = -1, fillDir = -1, fillColor = -1, sky = -1, ground = -1, rim = -1;
    GLint pointPos = -1, pointColor = -1;
    GLint shadowMatrix = -1, shadowNormalOffset = -1, shadowParams = -1;
    // Per draw.
    GLint model = -1, normalMatrix = -1, color = -1, surface = -1, emission = -1, recordResponse = -1;
    // What uRecordResponse was last set to (-1 not yet).
    int responseSet = -1;
    // The lamps last set on this stage (indices into the frame's lights; -1 none).
    int points[2] = {-2, -2};
    // The camera whose uniforms this stage holds.
    std::uint64_t cameraStamp = 0;
};

// A lit variant: a vertex stage shared by all (two: lighting one face or both) with the
// fragment stage of these features, in one pipeline.
struct LitProgram {
    LitProgram() = default;
    ~LitProgram();
    LitProgram(const LitProgram&) = delete;
    LitProgram& operator=(const LitProgram&) = delete;

    GLuint pipeline = 0;
    LitStage* vertex = nullptr;
    LitStage* fragment = nullptr;
};

class LitPrograms {
public:
    // The program for these features, compiled on first use; null (with *error) when the
    // driver rejects it.
    LitProgram* Get(unsigned features, std::string* error);

private:
    LitStage* Stage(GLenum stage, unsigned features, std::string* error);

    std::array<std::unique_ptr<LitProgram>, kLitVariantCount> programs_{};
    std::array<std::unique_ptr<LitStage>, kLitVariantCount> vertexStages_{};
    std::array<std::unique_ptr<LitStage>, kLitVariantCount> fragmentStages_{};
    std::array<bool, kLitVariantCount> failed_{};
};

}  // namespace np::gl
