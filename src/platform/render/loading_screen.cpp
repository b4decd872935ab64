/*
 * Draws a loading picture as one batch of plain coloured triangles, rebuilt on the CPU at each
 * call. Create compiles the small program and records the vertex layout once; Draw then lays out
 * the picture in window pixels, y upwards, has Shapes turn it into triangles, uploads them and
 * issues a single draw call. Depth test and blending are off, so later shapes simply cover earlier
 * ones, and smooth edges come from vertex colours alone. That makes the order of the shapes, and
 * the colour each is told it lies on, part of the picture.
 */
#include "platform/render/loading_screen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/gl/draw_variants.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/shader_program.h"

namespace np {

namespace {
// Maps pixels to clip space: with the scale at 2 / size, x = 540 in a window 1080 wide gives 540 *
// 2 / 1080 - 1 = 0, the centre.
const char* const kFlatVertex = R"GLSL(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
uniform vec2 uPixelToClip;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPosition * uPixelToClip - 1.0, 0.0, 1.0);
}
)GLSL";

const char* const kFlatFragment = R"GLSL(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)GLSL";

// Uploaded as raw memory: the attribute pointers in Create follow these fields, so a changed type
// or component count must be changed there too.
struct Vertex {
    glm::vec2 position;
    glm::vec4 color;
};

// The parlour's colours.
const glm::vec4 kTop{0.985f, 0.915f, 0.880f, 1.0f};     // cream blush
const glm::vec4 kBottom{0.925f, 0.735f, 0.700f, 1.0f};  // rose clay
const glm::vec4 kSkin{0.965f, 0.800f, 0.700f, 1.0f};
const glm::vec4 kSkinShade{0.900f, 0.690f, 0.600f, 1.0f};
const glm::vec4 kPolish{0.820f, 0.255f, 0.360f, 1.0f};
const glm::vec4 kShine{0.975f, 0.700f, 0.735f, 1.0f};
const glm::vec4 kTrack{0.998f, 0.965f, 0.950f, 1.0f};
const glm::vec4 kTrackEdge{0.860f, 0.600f, 0.590f, 1.0f};

class Shapes {
public:
    explicit Shapes(glm::ivec2 screen) : screen_(screen) {}

    std::vector<Vertex>& vertices() { return vertices_; }

    // The background at a height (0 bottom, 1 top).
    static glm::vec4 Background(float t) { return glm::mix(kBottom, kTop, std::clamp(t, 0.0f, 1.0f)); }
    // Divides by the screen height, which Draw has already raised to at least 1. The result is the
    // gradient at one height only, so a tall shape's fringe matches its background exactly just
    // there.
    glm::vec4 BackgroundAt(float y) const { return Background(y / static_cast<float>(screen_.y)); }

    void Gradient() {
        const auto w = static_cast<float>(screen_.x), h = static_cast<float>(screen_.y);
        Quad({0, 0}, {w, h}, kBottom, kTop);
    }

    // A rectangle with round corners of `radius`, its edge blended over one pixel into
    // `under` (the colour it lies on), so it reads smooth with no blending at all.
    void Rounded(glm::vec2 lo, glm::vec2 hi, float radius, glm::vec4 color, glm::vec4 under) {
        // Half the shorter side is the largest radius that fits; a larger one would make the
        // corner arcs cross.
        radius = std::min({radius, (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f});
        if (hi.x - lo.x <= 0.0f || hi.y - lo.y <= 0.0f) return;
        constexpr int kArc = 10;
        // Counterclockwise from the top right, the order in which the angles below sweep the four
        // quadrants.
        const glm::vec2 corners[4] = {{hi.x - radius, hi.y - radius}, {lo.x + radius, hi.y - radius},
                                      {lo.x + radius, lo.y + radius}, {hi.x - radius, lo.y + radius}};
        std::vector<glm::vec2> outline;
        std::vector<glm::vec2> normals;
        for (int c = 0; c < 4; ++c) {
            for (int i = 0; i <= kArc; ++i) {
                // Each corner covers its own quarter turn: c = 1, i = 5 gives 1.5 * 90 = 135
                // degrees, up and to the left, as the top left corner needs.
                const float a = (static_cast<float>(c) + static_cast<float>(i) / kArc) * 1.5707963f;
                const glm::vec2 n(std::cos(a), std::sin(a));
                outline.push_back(corners[c] + n * radius);
                normals.push_back(n);
            }
        }
        const glm::vec2 centre = (lo + hi) * 0.5f;
        const size_t count = outline.size();
        for (size_t i = 0; i < count; ++i) {
            // Wraps at the end to close the outline. The step from one corner's last point to the
            // next corner's first makes the straight side; where the radius uses up that side, the
            // points coincide and the triangles have no area.
            const size_t j = (i + 1) % count;
            // The inside, and a one-pixel fringe fading out to what lies under it.
            Triangle({centre, color}, {outline[i], color}, {outline[j], color});
            const glm::vec2 oi = outline[i] + normals[i], oj = outline[j] + normals[j];
            Triangle({outline[i], color}, {oi, under}, {oj, under});
            Triangle({outline[i], color}, {oj, under}, {outline[j], color});
        }
    }

private:
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
        vertices_.push_back(a);
        vertices_.push_back(b);
        vertices_.push_back(c);
    }
    // Both triangles share the diagonal from lo to hi and colour depends on height alone, so the
    // gradient shows no seam.
    void Quad(glm::vec2 lo, glm::vec2 hi, glm::vec4 bottom, glm::vec4 top) {
        Triangle({lo, bottom}, {{lo.x, hi.y}, top}, {hi, top});
        Triangle({lo, bottom}, {hi, top}, {{hi.x, lo.y}, bottom});
    }

    glm::ivec2 screen_;
    std::vector<Vertex> vertices_;
};
}  // namespace

struct LoadingScreen::Impl {
    gl::ShaderProgram program;
    GLint pixelToClip = -1;
    GLuint vao = 0;
    GLuint vbo = 0;

    // Needs the GL context still current. The ids stay 0 when the program fails to build, as they
    // are generated only afterwards.
    ~Impl() {
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
    }
};

LoadingScreen::LoadingScreen(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is complete, because unique_ptr cannot delete an incomplete type.
LoadingScreen::~LoadingScreen() = default;

std::unique_ptr<LoadingScreen> LoadingScreen::Create(std::string* error) {
    auto impl = std::make_unique<Impl>();
    if (!impl->program.Build("loading picture", "", kFlatVertex, kFlatFragment, error)) return nullptr;
    impl->pixelToClip = impl->program.Uniform("uPixelToClip");
    glGenVertexArrays(1, &impl->vao);
    glGenBuffers(1, &impl->vbo);
    glBindVertexArray(impl->vao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->vbo);
    glEnableVertexAttribArray(0);
    // The vertex array remembers this buffer along with the layout, so Draw can refill the same
    // buffer without describing it again.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return std::unique_ptr<LoadingScreen>(new LoadingScreen(std::move(impl)));
}

void LoadingScreen::Draw(glm::ivec2 screen, float progress) {
    // A window of zero size would otherwise divide by zero in the pixel scale and the background
    // lookup.
    screen = glm::max(screen, glm::ivec2(1));
    progress = std::clamp(progress, 0.0f, 1.0f);
    const auto w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
    // At 1920 x 1080 this is min(1920, 607.5) = 607.5, so a wide window gets the picture at the
    // size its height allows.
    const float unit = std::min(w, h * 9.0f / 16.0f);  // the picture keeps its shape on any window

    Shapes shapes(screen);
    shapes.Gradient();
    // A fingertip with a painted nail, above the bar.
    const glm::vec2 tip(w * 0.5f, h * 0.56f);
    const glm::vec2 finger(unit * 0.20f, unit * 0.30f);
    const glm::vec4 behind = shapes.BackgroundAt(tip.y);
    shapes.Rounded({tip.x - finger.x * 0.5f, tip.y - finger.y * 0.5f}, {tip.x + finger.x * 0.5f, tip.y + finger.y * 0.5f},
                   finger.x * 0.5f, kSkinShade, behind);
    // Reaches 0.46 of the width to the left but 0.42 to the right, leaving a wider strip of shade
    // on the right side.
    shapes.Rounded({tip.x - finger.x * 0.46f, tip.y - finger.y * 0.5f + unit * 0.012f},
                   {tip.x + finger.x * 0.42f, tip.y + finger.y * 0.5f - unit * 0.012f}, finger.x * 0.44f, kSkin,
                   kSkinShade);
    const glm::vec2 nail(unit * 0.125f, unit * 0.15f);
    // Measured down from the fingertip's top edge, leaving a rim of skin 0.035 units high above
    // the nail.
    const glm::vec2 nailLo(tip.x - nail.x * 0.5f, tip.y + finger.y * 0.5f - unit * 0.035f - nail.y);
    shapes.Rounded(nailLo, nailLo + nail, nail.x * 0.5f, kPolish, kSkin);
    shapes.Rounded({nailLo.x + nail.x * 0.22f, nailLo.y + nail.y * 0.35f},
                   {nailLo.x + nail.x * 0.36f, nailLo.y + nail.y * 0.80f}, nail.x * 0.07f, kShine, kPolish);

    // The bar: a pale track with a rose edge, filling with polish from the left.
    const float barWidth = unit * 0.62f, barHeight = std::max(12.0f, unit * 0.045f);
    const glm::vec2 barLo(w * 0.5f - barWidth * 0.5f, h * 0.34f);
    const glm::vec4 barBehind = shapes.BackgroundAt(barLo.y + barHeight * 0.5f);
    shapes.Rounded(barLo, barLo + glm::vec2(barWidth, barHeight), barHeight * 0.5f, kTrackEdge, barBehind);
    const float inset = std::max(2.0f, barHeight * 0.16f);
    const glm::vec2 innerLo = barLo + glm::vec2(inset);
    const glm::vec2 inner(barWidth - 2.0f * inset, barHeight - 2.0f * inset);
    shapes.Rounded(innerLo, innerLo + inner, inner.y * 0.5f, kTrack, kTrackEdge);
    // At zero nothing is drawn, since the minimum width would already show a round dot. With an
    // inner bar of 600 x 30, half progress fills 30 + 570 * 0.5 = 315 pixels.
    if (progress > 0.0f) {
        // Never narrower than it is tall, so the rounded ends stay round.
        const float fill = inner.y + (inner.x - inner.y) * progress;
        shapes.Rounded(innerLo, innerLo + glm::vec2(fill, inner.y), inner.y * 0.5f, kPolish, kTrack);
    }

    Impl& d = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.x, screen.y);
    // The scissor test and the colour mask limit glClear as well as drawing, so both are reset
    // before the clear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    // Quad winds clockwise and Rounded counterclockwise, so culling either face would lose part of
    // the picture.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(kTop.r, kTop.g, kTop.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(d.program.id());
    glUniform2f(d.pixelToClip, 2.0f / w, 2.0f / h);
    glBindVertexArray(d.vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
    const std::vector<Vertex>& vertices = shapes.vertices();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl::DrawVariants::Note(0u);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    glUseProgram(0);
    // Depth test and culling are left on whatever they were before; scissor and blending stay off.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace np
