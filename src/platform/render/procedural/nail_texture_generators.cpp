#include "platform/render/procedural/nail_texture_generators.h"

#include <algorithm>
#include <cmath>

#include "platform/render/procedural/motifs.h"
#include "platform/render/procedural/nail_mesh.h"
#include "platform/render/procedural/noise.h"
#include "platform/render/procedural/texture_generators.h"

namespace np {

namespace {
using noise::Fbm;
using noise::Hash;
using noise::Smoothstep;

NailAtlas ReadAtlas(ParamReader& p, int textureSize) {
    NailAtlas a;
    a.columns = p.Int("columns", a.columns, 1, 16);
    a.rows = p.Int("rows", a.rows, 1, 16);
    a.texelsPerUnit = p.Float("texelsPerUnit", a.texelsPerUnit, Positive(100000.0));
    a.margin = p.Float("margin", a.margin, kSizeRange);
    a.textureSize = textureSize;
    return a;
}

// Where a texel lies on its nail: the cell, and x (across) and t (along) in world units.
struct NailPoint {
    int cell;
    float x, t;
};
NailPoint Locate(const NailAtlas& a, float u, float v) {
    const glm::vec2 size = a.CellSize();
    const int cx = std::clamp(static_cast<int>(u / size.x), 0, a.columns - 1);
    const int cy = std::clamp(static_cast<int>(v / size.y), 0, a.rows - 1);
    const int cell = cy * a.columns + cx;
    const glm::vec2 origin = a.CellOrigin(cell);
    const float k = a.texelsPerUnit / static_cast<float>(a.textureSize);
    return {cell, (u - origin.x - 0.5f * size.x) / k, (v - origin.y - a.margin * size.y) / k};
}

// Bounds of any nail of the game in its cell (the widest is under 0.5 across, the longest with
// its overgrowth under 1.2 long).
bool OnNail(const NailPoint& n) { return std::abs(n.x) < 0.25f && n.t > -0.1f && n.t < 1.2f; }

Color BareNail(const NailPoint& n, const Color& base, const Color& lunula, std::uint32_t seed) {
    // Faint ridges along the nail and a pale half moon at the cuticle.
    const float ridge = Fbm(n.x * 60.0f + n.cell * 7.0f, n.t * 4.0f, 0, 2, seed);
    Color c = {base.r * (0.96f + 0.06f * ridge), base.g * (0.96f + 0.06f * ridge), base.b * (0.96f + 0.06f * ridge), 1.0f};
    const float moon = (n.x / 0.11f) * (n.x / 0.11f) + ((n.t - 0.005f) / 0.075f) * ((n.t - 0.005f) / 0.075f);
    return Mix(c, lunula, 0.8f * (1.0f - Smoothstep(0.75f, 1.0f, moon)));
}
}  // namespace

void GenerateNailCleanTexture(Texture& texture, ParamReader& p) {
    const NailAtlas atlas = ReadAtlas(p, texture.width());
    const Color base = p.ColorValue("color", {0.99f, 0.95f, 0.93f, 1});
    const Color lunula = p.ColorValue("lunula", {1.0f, 0.99f, 0.98f, 1});
    const auto seed = static_cast<std::uint32_t>(p.Int("seed", 1, 0, 1 << 30));
    texture.wrap = Texture::Wrap::Clamp;
    FillTexture(texture, [&](float u, float v, int, int) {
        const NailPoint n = Locate(atlas, u, v);
        // Only the nail's own footprint in its cell is ever shown; the rest stays plain.
        if (!OnNail(n)) return base;
        return BareNail(n, base, lunula, seed);
    });
}

void GenerateNailWornTexture(Texture& texture, ParamReader& p) {
    const NailAtlas atlas = ReadAtlas(p, texture.width());
    const Color base = p.ColorValue("color", {0.99f, 0.95f, 0.93f, 1});
    const Color lunula = p.ColorValue("lunula", {1.0f, 0.99f, 0.98f, 1});
    const Color polish = p.ColorValue("polish", {0.78f, 0.12f, 0.28f, 1});
    const float wear = p.Float("wear", 0.5f, kUnitRange);          // 0 fresh .. 1 mostly gone
    const float wearFrom = p.Float("wearFrom", 0.18f, kUnitRange);  // t where the wear starts to climb
    const auto seed = static_cast<std::uint32_t>(p.Int("seed", 1, 0, 1 << 30));
    texture.wrap = Texture::Wrap::Clamp;
    FillTexture(texture, [&](float u, float v, int, int) {
        const NailPoint n = Locate(atlas, u, v);
        if (!OnNail(n)) return base;
        const Color bare = BareNail(n, base, lunula, seed);
        // Chips: blotchy noise in world units (the same size on every nail set), more of them
        // towards the free edge; a grown-out gap at the cuticle.
        const float climb = std::clamp((n.t - wearFrom) / 0.35f, 0.0f, 1.0f);
        const float blot = Fbm(n.x * 14.0f + n.cell * 3.7f, n.t * 14.0f, 0, 3, seed + static_cast<std::uint32_t>(n.cell));
        const float threshold = 0.72f - wear * 0.35f - climb * (0.25f + 0.3f * wear);
        const float chip = Smoothstep(threshold - 0.02f, threshold + 0.02f, blot);
        const float regrowth = 1.0f - Smoothstep(0.03f, 0.06f, n.t);
        const float bareShare = std::max(chip, regrowth);
        // Polish a little darker at its broken edges, as a thick coat is.
        const float rim = Smoothstep(threshold - 0.09f, threshold - 0.02f, blot) * (1.0f - chip);
        Color coat = Mix(polish, Color{polish.r * 0.7f, polish.g * 0.7f, polish.b * 0.7f, 1}, rim * 0.6f);
        const float shade = 0.94f + 0.06f * Hash(static_cast<int>(n.x * 400), static_cast<int>(n.t * 400), seed);
        coat = {coat.r * shade, coat.g * shade, coat.b * shade, 1};
        return Mix(coat, bare, bareShare);
    });
}

void GenerateMarkingTexture(Texture& texture, ParamReader& p) {
    const std::string style = p.String("style", "cut");
    if (style != "cut" && style != "file") p.Fail("style", "expected \"cut\" or \"file\"");
    const Color line = p.ColorValue("color", {1, 1, 1, 1});
    const Color outline = p.ColorValue("outline", {0.55f, 0.2f, 0.35f, 1});
    const Color removeTint = p.ColorValue("removeTint", {1.0f, 0.45f, 0.55f, 0.28f});
    const float width = p.Float("width", 0.035f, kSizeRange);  // of the line, in v
    const int dashes = p.Int("dashes", 7, 1, 64);
    texture.wrap = Texture::Wrap::Clamp;
    FillTexture(texture, [&](float u, float v, int, int) {
        Color c = v > 0.5f ? removeTint : Color{1, 1, 1, 0};
        if (style == "file" && v > 0.5f) {
            // Diagonal hatching on the part the file takes away.
            const float h = std::fmod((u + v) * 14.0f, 1.0f);
            c.a = std::max(c.a, 0.45f * (1.0f - Smoothstep(0.08f, 0.18f, std::min(h, 1.0f - h))));
        }
        const float d = std::abs(v - 0.5f);
        const float on = style == "cut" ? (std::fmod(u * dashes, 1.0f) < 0.62f ? 1.0f : 0.0f) : 1.0f;
        const float core = (1.0f - Smoothstep(width * 0.5f, width * 0.5f + 0.008f, d)) * on;
        const float edge = (1.0f - Smoothstep(width * 0.5f + 0.012f, width * 0.5f + 0.022f, d)) * on;
        c = Mix(c, Color{outline.r, outline.g, outline.b, 0.9f}, edge);
        return Mix(c, Color{line.r, line.g, line.b, 1.0f}, core);
    });
}

void GenerateStencilSheetTexture(Texture& texture, ParamReader& p) {
    const Color sheet = p.ColorValue("color", {0.98f, 0.97f, 1.0f, 1});
    const Color pattern = p.ColorValue("pattern", {0.86f, 0.93f, 0.98f, 1});
    const Color rimColor = p.ColorValue("rim", {0.6f, 0.62f, 0.75f, 1});
    const glm::vec2 size = p.Vec2("sheet", {0.46f, 0.62f}, kSizeRange);   // world size the texture spans
    const glm::vec2 origin = p.Vec2("origin", {-0.23f, -0.1f}, kOffsetRange);  // world (x, t) of uv (0, 0)
    const float corner = p.Float("corner", 0.08f, kSizeRange);
    std::vector<MotifPlacement> motifs;
    if (auto raw = p.Raw("motifs")) {
        if (!raw->is_array() || raw->empty()) p.Fail("motifs", "expected a list of motifs");
        for (std::size_t i = 0; i < raw->size(); ++i) {
            ParamReader m((*raw)[i], p.file(), JsonPathIndex(JsonPathKey(p.path(), "motifs"), i));
            MotifPlacement placement;
            placement.motif = m.String("motif", "circle");
            if (!IsMotif(placement.motif)) m.Fail("motif", "unknown motif \"" + placement.motif + "\"");
            placement.center = m.Vec2("center", {0.0f, 0.2f}, kOffsetRange);
            placement.radius = m.Float("radius", 0.1f, kPositiveSize);
            placement.rotation = m.Float("rotation", 0.0f, kAngleRange);
            m.Finish();
            motifs.push_back(placement);
        }
    }
    texture.wrap = Texture::Wrap::Clamp;
    FillTexture(texture, [&](float u, float v, int, int) {
        const glm::vec2 w = origin + glm::vec2(u, v) * size;
        // Only texels near a motif need the (costly) distance to its outline.
        float d = 1e9f;
        for (const auto& m : motifs)
            if (glm::distance(w, m.center) < m.radius * 1.15f + 0.03f) d = std::min(d, MotifEdgeDistance(m, w));
        // Rounded sticker corners.
        const glm::vec2 q = glm::abs(glm::vec2(u, v) * size - size * 0.5f) - (size * 0.5f - glm::vec2(corner));
        const float outside = glm::length(glm::max(q, glm::vec2(0.0f))) - corner;
        const float stripes = 0.5f + 0.5f * std::sin((u * size.x + v * size.y) * 90.0f);
        Color c = Mix(sheet, pattern, stripes * 0.5f);
        c = Mix(rimColor, c, Smoothstep(0.004f, 0.012f, d));
        c.a = Smoothstep(0.0f, 0.004f, d) * (1.0f - Smoothstep(-0.004f, 0.0f, outside));
        return c;
    });
}

}  // namespace np
