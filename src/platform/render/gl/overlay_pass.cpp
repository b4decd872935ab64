#include "platform/render/gl/overlay_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/render/draw_list_2d.h"
#include "platform/render/gl/draw_variants.h"
#include "platform/render/gl/shader_sources.h"
#include "platform/render/texture.h"

namespace np::gl {

namespace {
// Adding 0.5 rounds to the nearest byte instead of cutting off: 0.5 gives 127.5 + 0.5 = 128. The
// clamp comes first so that colours outside 0..1 cannot wrap around.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// These values reach the shader as a vertex attribute, so they must agree with what the overlay
// fragment shader tests for.
enum Mode { kPicture = 0, kCoverage = 1, kColour = 2 };

// The quad's clip in whole pixels; false when it clips the quad away entirely.
bool ClipOf(const Quad2D& q, bool& clipped, glm::ivec4& clip) {
    // A clip width of zero or less means the quad has no clip at all; `clip` is then left as it
    // was, so callers must look at `clipped` before reading it.
    clipped = q.clip.z > 0.0f;
    if (!clipped) return true;
    clip = glm::ivec4(static_cast<int>(std::floor(q.clip.x)), static_cast<int>(std::floor(q.clip.y)),
                      static_cast<int>(std::ceil(q.clip.z)), static_cast<int>(std::ceil(q.clip.w)));
    // The width was above zero before rounding up, so here it is at least 1; in practice it is a
    // height of zero or less that drops the quad.
    return clip.z > 0 && clip.w > 0;
}

// Both ends are tested against both bounds because a mirrored picture may have its minimum above
// its maximum.
bool InUnitRange(float a, float b) { return a >= 0.0f && a <= 1.0f && b >= 0.0f && b <= 1.0f; }

// A picture of the atlas kind, shown once (not tiled), so the atlas block's frame stands in
// for the texture's own edge sampling.
bool WantsAtlas(const Quad2D& q) {
    // Quads with an alpha texture stay out because that texture is sampled on unit 1, while the
    // atlas is bound on unit 0.
    return q.texture && !q.alphaTexture && OverlayAtlas::Accepts(*q.texture) && InUnitRange(q.uvMin.x, q.uvMax.x) &&
           InUnitRange(q.uvMin.y, q.uvMax.y);
}
}  // namespace

// The texture units the overlay program samples.
constexpr unsigned kBothUnits = 3u;

bool OverlayPass::Init(std::string* error) {
    // One program for every quad: the interface is redrawn only where it changes, so the
    // lookups a plain quad takes for nothing cost little, and each program the rasteriser
    // links would keep a megabyte of its heap.
    if (!program_.Build("overlay", "#define PICTURE 1\n#define COVERAGE 1\n", shaders::kOverlayVertex,
                        shaders::kOverlayFragment, error)) {
        return false;
    }
    glUseProgram(program_.id());
    program_.BindSampler("uPicture", 0);
    program_.BindSampler("uCoverage", 1);
    pixelToClip_ = program_.Uniform("uPixelToClip");
    quads_.Init(sizeof(Vertex), {{2, GL_FLOAT, GL_FALSE, offsetof(Vertex, position)},
                                 {2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv)},
                                 {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color)},
                                 {1, GL_FLOAT, GL_FALSE, offsetof(Vertex, mode)}});
    return true;
}

void OverlayPass::Prepare(const std::vector<const DrawList2D*>& lists, GpuTextureCache& textures,
                          UploadStats& stats) {
    vertices_.clear();
    batches_.clear();
    quadCount_ = 0;
    bool clipped = false;
    glm::ivec4 clip{0};
    // Every atlas picture is placed before any quad is built: should the atlas be emptied part
    // way, the pictures placed before it move.
    atlas_.BeginFrame();
    for (const DrawList2D* list : lists) {
        for (const Quad2D& q : list->quads()) {
            // Quads that are clipped away are skipped so they take no room in the atlas. The
            // result is ignored on purpose: a picture that did not fit is simply not found in the
            // second loop and gets its own texture there.
            if (WantsAtlas(q) && ClipOf(q, clipped, clip)) atlas_.Place(q.texture, stats);
        }
    }
    for (const DrawList2D* list : lists) {
        for (const Quad2D& q : list->quads()) {
            if (!ClipOf(q, clipped, clip)) continue;
            Mode mode = kColour;
            int unit = -1;
            GLuint texture = 0;
            // The default placement is offset 0 and scale 1, so the coordinates of quads outside
            // the atlas pass through unchanged.
            OverlayAtlas::Placement place;
            if (q.texture) {
                const auto placed = WantsAtlas(q) ? atlas_.Find(q.texture.get()) : std::nullopt;
                if (placed) {
                    place = *placed;
                    texture = atlas_.id();
                } else {
                    texture = textures.Prepare(q.texture, stats);  // on its own
                }
                // When no texture could be had, the quad keeps mode kColour and is drawn as a
                // plain rectangle in its own colour.
                if (texture != 0) {
                    mode = q.alphaTexture ? kCoverage : kPicture;
                    unit = q.alphaTexture ? 1 : 0;
                }
            }
            Batch* last = batches_.empty() ? nullptr : &batches_.back();
            // A unit the batch has not used yet can still be claimed, so picture A, text F,
            // picture A and a plain quad share one batch; a following picture B finds unit 0 taken
            // by A and opens the next. Only the last batch is ever extended, which keeps the list
            // order that blending depends on.
            if (!last || last->clipped != clipped || (clipped && last->clip != clip) ||
                (unit >= 0 && last->texture[unit] != 0 && last->texture[unit] != texture)) {
                Batch next;
                next.first = quadCount_;
                next.clipped = clipped;
                next.clip = clipped ? clip : glm::ivec4(0);
                batches_.push_back(next);
                last = &batches_.back();
            }
            if (unit >= 0) last->texture[unit] = texture;
            ++last->count;
            ++quadCount_;
            const std::uint8_t c[4] = {ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b), ToByte(q.color.a)};
            // The same corner order as q.corners must hold here: minimum, then up, then maximum,
            // then across, matching the index pattern of QuadBatch.
            const glm::vec2 uv[4] = {place.Map(q.uvMin), place.Map({q.uvMin.x, q.uvMax.y}), place.Map(q.uvMax),
                                     place.Map({q.uvMax.x, q.uvMin.y})};
            const auto m = static_cast<float>(mode);
            for (int k = 0; k < 4; ++k) {
                vertices_.push_back(
                    {{q.corners[k].x, q.corners[k].y}, {uv[k].x, uv[k].y}, {c[0], c[1], c[2], c[3]}, m});
            }
        }
    }
    quads_.Upload(vertices_.data(), quadCount_);
}

void OverlayPass::Warm(GLuint picture, GLuint coverage) {
    const Vertex corners[4] = {};
    quads_.Upload(corners, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, coverage);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    quads_.Bind();
    DrawVariants::Note(kBothUnits);
    quads_.Draw(0, 1);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void OverlayPass::Draw(glm::ivec2 screen, int& drawCalls, glm::ivec4 limit) {
    if (batches_.empty() || limit.z <= 0 || limit.w <= 0) return;
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    quads_.Bind();
    glUseProgram(program_.id());
    glUniform2f(pixelToClip_, 2.0f / static_cast<float>(screen.x), 2.0f / static_cast<float>(screen.y));
    // Both units are sampled by every quad, so each holds the batch's texture or none: a
    // texture left bound by another pass would be a combination the warm-up never drew.
    constexpr GLuint kUnknown = ~0u;
    GLuint bound[2] = {kUnknown, kUnknown};
    glEnable(GL_SCISSOR_TEST);
    glScissor(limit.x, limit.y, limit.z, limit.w);
    bool clipped = false;
    for (const Batch& b : batches_) {
        for (int unit = 0; unit < 2; ++unit) {
            if (b.texture[unit] == bound[unit]) continue;
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, b.texture[unit]);
            bound[unit] = b.texture[unit];
        }
        if (b.clipped) {
            // The batch's own clip, within the limit.
            const glm::ivec2 lo = glm::max(glm::ivec2(b.clip.x, b.clip.y), glm::ivec2(limit.x, limit.y));
            const glm::ivec2 hi = glm::min(glm::ivec2(b.clip.x + b.clip.z, b.clip.y + b.clip.w),
                                           glm::ivec2(limit.x + limit.z, limit.y + limit.w));
            if (hi.x <= lo.x || hi.y <= lo.y) continue;
            glScissor(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
            clipped = true;
        } else if (clipped) {
            glScissor(limit.x, limit.y, limit.z, limit.w);
            clipped = false;
        }
        DrawVariants::Note(kBothUnits);
        quads_.Draw(b.first, b.count);
        ++drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace np::gl
