/*
 * Turns the GL state behind a draw, blit or mipmap generation into a list of integers and counts
 * the lists not met before. Note, NoteBlit and NoteMipmaps each start a key with their own kind
 * number, append what they read back from GL, and pass it to Record, which hashes it into one
 * shared set. EndWarmUp splits the run in two: new keys before it fill the set, new keys after it
 * also raise the counter and become the last description. The queries need the GL context current.
 */
#include "platform/render/gl/draw_variants.h"

#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/log/log.h"

namespace np::gl {

namespace {
struct State {
    bool counting = false;
    bool warmedUp = false;
    int firstUsed = 0;
    // Hashes of the keys met so far; the keys themselves are not kept, so two keys with equal
    // hashes count as one.
    std::unordered_set<std::uint64_t> seen;
    std::string last;
    std::unordered_map<GLint, std::string> names;
    // NP_LOG_DRAW_VARIANTS=1 prints every new combination (to find what a warm-up misses).
    bool print = std::getenv("NP_LOG_DRAW_VARIANTS") != nullptr;
};
// Built on first use, which is also when the environment variable is read; it is read again only
// when Reset builds a new State.
State& S() {
    static State state;
    return state;
}

GLint Get(GLenum what) {
    GLint v = 0;
    glGetIntegerv(what, &v);
    return v;
}

// A power of two has a single bit set, so clearing the lowest one leaves zero: 256 & 255 is 0,
// while 300 & 299 is 296. Zero and negative sizes are ruled out first.
bool PowerOfTwo(GLint v) { return v > 0 && (v & (v - 1)) == 0; }

// The formats of the bound draw target's colour outputs and depth.
void Target(std::vector<GLint>& key) {
    const GLint fbo = Get(GL_DRAW_FRAMEBUFFER_BINDING);
    // Only default or offscreen goes into the key, not the framebuffer's id, so two targets with
    // the same formats share one combination.
    key.push_back(fbo == 0 ? 0 : 1);
    // The default framebuffer names its buffers differently from an offscreen one, and asking with
    // the wrong kind of name is a GL error. It has no second output here, so that slot stays
    // GL_NONE.
    const GLenum colours[2] = {static_cast<GLenum>(fbo == 0 ? GL_BACK_LEFT : GL_COLOR_ATTACHMENT0),
                               static_cast<GLenum>(fbo == 0 ? GL_NONE : GL_COLOR_ATTACHMENT1)};
    for (GLenum attachment : colours) {
        GLint type = GL_NONE;
        if (attachment != GL_NONE) {
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        }
        // The type is pushed even when nothing is attached; this marker keeps a missing output
        // distinct from the values that follow a present one.
        key.push_back(type);
        if (type == GL_NONE) continue;
        for (GLenum bits : {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
                            GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                            GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE}) {
            GLint v = 0;
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, bits, &v);
            key.push_back(v);
        }
    }
    GLint depthType = GL_NONE;
    const GLenum depth = fbo == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, depth, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &depthType);
    key.push_back(depthType);
    if (depthType != GL_NONE) {
        GLint v = 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, depth, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &v);
        key.push_back(v);
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, depth, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE,
                                              &v);
        key.push_back(v);
    }
    if (fbo != 0) {
        key.push_back(Get(GL_DRAW_BUFFER0));
        key.push_back(Get(GL_DRAW_BUFFER1));
    }
}

// The kind of the 2D texture bound to the active unit.
void Texture(std::vector<GLint>& key) {
    const GLint id = Get(GL_TEXTURE_BINDING_2D);
    key.push_back(id != 0);
    if (!id) return;
    GLint w = 0, h = 0, format = 0, w1 = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    // Level 1 reports width 0 when it was never specified, which tells a texture with a mip chain
    // from one with the base level alone.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &w1);
    key.push_back(format);
    key.push_back(PowerOfTwo(w));
    key.push_back(PowerOfTwo(h));
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    const bool mipFilter = minFilter != GL_LINEAR && minFilter != GL_NEAREST;
    key.push_back(minFilter);
    key.push_back(mipFilter && w1 > 0);  // more than one level is sampled
    for (GLenum p : {GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_COMPARE_MODE}) {
        GLint v = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, p, &v);
        key.push_back(v);
    }
}

// Describes attributes 0 to 5 by format, stride and offset. Buffer ids are left out, so meshes
// with the same layout share a combination; a disabled attribute adds a single 0.
void VertexLayout(std::vector<GLint>& key) {
    for (GLuint i = 0; i < 6; ++i) {
        GLint enabled = 0;
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        key.push_back(enabled);
        if (!enabled) continue;
        GLint v = 0;
        for (GLenum p : {GL_VERTEX_ATTRIB_ARRAY_SIZE, GL_VERTEX_ATTRIB_ARRAY_TYPE, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED,
                         GL_VERTEX_ATTRIB_ARRAY_STRIDE}) {
            glGetVertexAttribiv(i, p, &v);
            key.push_back(v);
        }
        void* offset = nullptr;
        glGetVertexAttribPointerv(i, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
        key.push_back(static_cast<GLint>(reinterpret_cast<std::uintptr_t>(offset)));
    }
}

void Fixed(std::vector<GLint>& key) {
    key.push_back(Get(GL_BLEND));
    // Factors and equations have no effect while blending is off, so they are left out then;
    // otherwise leftover values would make equal draws look different. The depth test and polygon
    // offset below follow the same pattern.
    if (key.back()) {
        for (GLenum p : {GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA,
                         GL_BLEND_EQUATION_RGB, GL_BLEND_EQUATION_ALPHA}) {
            key.push_back(Get(p));
        }
    }
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    // Packs the four channel flags into one number: all channels written gives 15, red alone 1,
    // none 0.
    key.push_back(mask[0] | mask[1] << 1 | mask[2] << 2 | mask[3] << 3);
    key.push_back(Get(GL_DEPTH_TEST));
    if (key.back()) {
        key.push_back(Get(GL_DEPTH_WRITEMASK));
        key.push_back(Get(GL_DEPTH_FUNC));
    }
    // The triangle set-up is compiled with the depth offset in it.
    key.push_back(Get(GL_POLYGON_OFFSET_FILL));
    if (key.back()) {
        float factor = 0.0f, units = 0.0f;
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
        glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
        // Keys hold integers, so the offsets are scaled before the cast to keep fractions apart: a
        // factor of 1.5 becomes 1536, where a plain cast would merge it with 1.
        key.push_back(static_cast<GLint>(factor * 1024.0f));
        key.push_back(static_cast<GLint>(units * 1024.0f));
    }
}

std::uint64_t Hash(const std::vector<GLint>& key) {
    std::uint64_t h = 1469598103934665603ull;
    for (GLint v : key) {
        // The cast through 32 bits stops a negative value from sign-extending into the upper half.
        // Multiplying after each xor makes the result depend on position, so the same numbers in
        // another order hash differently.
        h ^= static_cast<std::uint32_t>(v);
        h *= 1099511628211ull;
    }
    return h;
}

// The program (or the fragment and vertex stages) by name, then the numbers of the rest.
std::string Describe(const std::vector<GLint>& key) {
    std::string text;
    for (size_t i = 0; i < key.size(); ++i) {
        // Slots 1 and 2 hold program ids only in draw keys (kind 1). In blit and mipmap keys they
        // hold masks, filters or formats, which could equal some program's id by chance, so those
        // are printed as numbers.
        const auto name = (i == 1 || i == 2) && key[0] == 1 ? S().names.find(key[i]) : S().names.end();
        text += (name != S().names.end() ? "\"" + name->second + "\"" : std::to_string(key[i])) + " ";
    }
    return text;
}

void Record(std::vector<GLint>& key) {
    State& s = S();
    // insert reports false for a known hash, so a combination is printed and counted at most once,
    // however often it is drawn.
    if (!s.seen.insert(Hash(key)).second) return;
    const std::string text = Describe(key);
    if (s.print) Log::Warning("draw variant " + std::string(s.warmedUp ? "in play: " : "warm-up: ") + text);
    if (s.warmedUp) {
        ++s.firstUsed;
        s.last = text;
    }
}
}  // namespace

void DrawVariants::SetCounting(bool on) { S().counting = on; }
bool DrawVariants::counting() { return S().counting; }

// Reads back the program, target, fixed state, vertex layout and sampled textures of the coming
// draw, so all of these must already be set. Printing alone is enough to turn it on, even when
// counting is off.
void DrawVariants::Note(unsigned textureUnits) {
    State& s = S();
    if (!s.counting && !s.print) return;
    std::vector<GLint> key;
    key.reserve(96);
    key.push_back(1);
    // A program in use, else the bound pipeline's stages (named by the fragment stage).
    GLint program = Get(GL_CURRENT_PROGRAM), vertexStage = 0;
    if (program == 0) {
        const GLint pipeline = Get(GL_PROGRAM_PIPELINE_BINDING);
        if (pipeline != 0) {
            glGetProgramPipelineiv(static_cast<GLuint>(pipeline), GL_FRAGMENT_SHADER, &program);
            glGetProgramPipelineiv(static_cast<GLuint>(pipeline), GL_VERTEX_SHADER, &vertexStage);
        }
    }
    key.push_back(program);
    key.push_back(vertexStage);
    Target(key);
    Fixed(key);
    VertexLayout(key);
    const GLint active = Get(GL_ACTIVE_TEXTURE);
    for (unsigned unit = 0; unit < 8; ++unit) {
        // A mask of 5 visits units 0 and 2; bits above 7 are ignored. The unit number goes in
        // ahead of its texture, so the same texture on another unit gives another key.
        if (!(textureUnits & (1u << unit))) continue;
        key.push_back(static_cast<GLint>(unit));
        glActiveTexture(GL_TEXTURE0 + unit);
        Texture(key);
    }
    // The loop moved the active unit to query each binding; the caller's choice is put back so
    // that the draw and later binds are unaffected.
    glActiveTexture(static_cast<GLenum>(active));
    Record(key);
}

void DrawVariants::NoteBlit(GLbitfield mask, GLenum filter) {
    State& s = S();
    if (!s.counting && !s.print) return;
    // Kind 2 keeps blits apart from draws and mipmap builds. Both framebuffers must be bound
    // already, because their formats are read from the current bindings.
    std::vector<GLint> key{2, static_cast<GLint>(mask), static_cast<GLint>(filter)};
    Target(key);
    // The read side: the formats of its first colour output.
    const GLint read = Get(GL_READ_FRAMEBUFFER_BINDING);
    key.push_back(read == 0 ? 0 : 1);
    for (GLenum bits : {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE}) {
        GLint v = 0;
        glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, read == 0 ? GL_BACK_LEFT : GL_COLOR_ATTACHMENT0,
                                              bits, &v);
        key.push_back(v);
    }
    Record(key);
}

// Looks at the texture bound to the active unit and records its format alone, so building mipmaps
// for a 256 and a 1024 pixel texture of one format counts once.
void DrawVariants::NoteMipmaps() {
    State& s = S();
    if (!s.counting && !s.print) return;
    std::vector<GLint> key{3};
    const GLint id = Get(GL_TEXTURE_BINDING_2D);
    GLint format = 0;
    if (id) glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    key.push_back(format);
    Record(key);
}

void DrawVariants::NameProgram(GLuint program, const std::string& name) {
    S().names[static_cast<GLint>(program)] = name;
}

// Keeps the set of seen combinations and restarts the counter; a second call therefore counts from
// zero again without forgetting what was drawn.
void DrawVariants::EndWarmUp() {
    S().warmedUp = true;
    S().firstUsed = 0;
}

int DrawVariants::firstUsedAfterWarmUp() { return S().firstUsed; }
int DrawVariants::distinct() { return static_cast<int>(S().seen.size()); }

// Clears the seen set, the counter, the last description and the warm-up mark, so EndWarmUp has to
// be called again before anything counts as first used. The counting switch and the program names
// are carried over.
void DrawVariants::Reset() {
    State& s = S();
    const bool counting = s.counting;
    auto names = std::move(s.names);
    s = State();
    s.counting = counting;
    s.names = std::move(names);
}

// The reference points into the shared state, so its text changes with the next first use or
// Reset; copy it to keep it.
const std::string& DrawVariants::lastFirstUse() { return S().last; }

}  // namespace np::gl
