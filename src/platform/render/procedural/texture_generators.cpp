/*
 * Paints textures from JSON parameters. GenerateTexture picks a generator by name, creates the
 * texture and sets its sampling options, then lets the generator read its own parameters and
 * paint. The generators here read everything first and then hand FillTexture a function that gives
 * the colour at a point, so a pixel depends only on its position, the parameters and the seed.
 * GenerateTextureCached wraps this so that equal requests share one finished, read-only texture.
 */
#include "platform/render/procedural/texture_generators.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/render/procedural/nail_texture_generators.h"
#include "platform/render/procedural/noise.h"

namespace np {

namespace {
constexpr float kTau = 6.28318530718f;
using noise::Fbm;
using noise::Hash;
using noise::Smoothstep;

// Alpha is left alone, so darkening a colour does not also make it more transparent.
Color Scale(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The seed defaults to a fixed 1, so a recipe that gives none still gets the same picture on each
// run.
std::uint32_t Seed(ParamReader& p) { return static_cast<std::uint32_t>(p.Int("seed", 1, 0, 1 << 30)); }

void Solid(Texture& t, ParamReader& p) {
    const Color c = p.ColorValue("color", Color::White());
    FillTexture(t, [&](float, float, int, int) { return c; });
}

void Noise(Texture& t, ParamReader& p) {
    const auto colors = p.Colors("colors", {{0.9f, 0.9f, 0.9f, 1}, {1, 1, 1, 1}});
    const int scale = p.Int("scale", 8, 1, 256);
    const int octaves = p.Int("octaves", 4, 1, 8);
    const float contrast = p.Float("contrast", 1.0f, NumberRange{0.0, 100.0});
    const std::uint32_t seed = Seed(p);
    FillTexture(t, [&](float u, float v, int, int) {
        float n = Fbm(u * scale, v * scale, scale, octaves, seed);
        // Contrast stretches the noise about its middle: 0.7 at contrast 2 becomes 0.9, and
        // contrast 0 leaves an even half-and-half mix. Large values push past the ends, hence the
        // clamp.
        n = std::clamp(0.5f + (n - 0.5f) * contrast, 0.0f, 1.0f);
        // The noise blends between two colours, the first and the last of the list; others in
        // between have no effect.
        return Mix(colors.front(), colors.back(), n);
    });
}

// Planks along v, `planks` across the texture, each column cut into `segments` boards with
// staggered joints; every board its own shade, grain stretched along it.
void Wood(Texture& t, ParamReader& p) {
    const auto colors = p.Colors("colors", {{0.93f, 0.80f, 0.63f, 1}, {0.80f, 0.62f, 0.44f, 1}});
    const Color gap = p.ColorValue("gap", {0.62f, 0.46f, 0.33f, 1});
    const int planks = p.Int("planks", 4, 1, 64);
    const int segments = p.Int("segments", 2, 1, 16);
    const float grain = p.Float("grain", 0.5f, kUnitRange);
    const float gapWidth = p.Float("gapWidth", 0.012f, kSizeRange);
    const std::uint32_t seed = Seed(p);
    FillTexture(t, [&](float u, float v, int, int) {
        const float x = u * planks;
        const int column = static_cast<int>(std::floor(x));
        const float fx = x - static_cast<float>(column);
        // The hash depends on the column and not on the board, so all the boards of a column shift
        // together and the joints of neighbouring columns do not line up.
        const float offset = Hash(column, 7, seed);
        const float y = v * segments + offset;
        const int board = static_cast<int>(std::floor(y));
        const float fy = y - static_cast<float>(board);
        const float tone = Hash(column, board, seed + 3);
        // For a tone from 0 to 1 the mix runs from 0.15 to 0.75, so boards differ without reaching
        // either end colour, and the grain still has room to darken them.
        Color c = Mix(colors.front(), colors.back(), 0.15f + 0.6f * tone);
        // Grain: long streaks with a few darker rings.
        const float streak = Fbm(fx * 6.0f + column * 13.0f, y * 1.2f, 0, 4, seed + 11);
        // The streak bends the sine's phase, which makes the rings wavy, and the tone shifts them
        // from board to board. Cubing below narrows them: a half-strength ring of 0.5 counts as
        // only 0.125.
        const float rings = 0.5f + 0.5f * std::sin((fx * 18.0f + streak * 9.0f + tone * 5.0f));
        c = Mix(c, colors.back(), grain * (0.35f * streak + 0.25f * rings * rings * rings));
        // Distances to the board's edges are turned from board units back into texture units, so
        // gapWidth means the same for any number of planks: with 4 planks, an fx of 0.2 is 0.05.
        // Halving gy makes the joints at board ends twice as wide as the gaps along the sides.
        const float gx = std::min(fx, 1.0f - fx) * (1.0f / planks);
        const float gy = std::min(fy, 1.0f - fy) * (1.0f / segments);
        const float edge = std::min(gx, gy * 0.5f);
        return Mix(gap, c, Smoothstep(gapWidth * 0.3f, gapWidth, edge));
    });
}

void Marble(Texture& t, ParamReader& p) {
    const Color base = p.ColorValue("color", {0.97f, 0.96f, 0.95f, 1});
    const Color vein = p.ColorValue("vein", {0.72f, 0.72f, 0.76f, 1});
    const int scale = p.Int("scale", 3, 1, 64);
    const float sharpness = p.Float("sharpness", 6.0f, kFactorRange);
    const float turbulence = p.Float("turbulence", 5.0f, kFactorRange);
    const std::uint32_t seed = Seed(p);
    FillTexture(t, [&](float u, float v, int, int) {
        const float n = Fbm(u * scale, v * scale, scale, 5, seed);
        // Slanted waves whose phase is pushed about by the noise; with turbulence 0 the veins
        // would be straight parallel lines.
        const float w = std::abs(std::sin((u + v * 0.6f) * kTau * static_cast<float>(scale) * 0.5f + n * turbulence));
        // Veins lie where the sine crosses zero, and the power thins them: at sharpness 6, w = 0.1
        // gives about 0.53 and w = 0.5 only about 0.016.
        const float veins = std::pow(1.0f - w, sharpness);
        const float cloud = Fbm(u * scale * 2.0f, v * scale * 2.0f, scale * 2, 3, seed + 5);
        Color c = Mix(base, Scale(base, 0.95f), cloud);
        return Mix(c, vein, veins * 0.85f);
    });
}

void Fabric(Texture& t, ParamReader& p) {
    const Color c = p.ColorValue("color", {0.9f, 0.9f, 0.9f, 1});
    const int threads = p.Int("threads", 48, 2, 512);
    const float strength = p.Float("strength", 0.12f, kUnitRange);
    const std::uint32_t seed = Seed(p);
    FillTexture(t, [&](float u, float v, int, int) {
        const float wx = 0.5f + 0.5f * std::sin(u * kTau * threads);
        const float wy = 0.5f + 0.5f * std::sin(v * kTau * threads);
        // Cells alternate like a chessboard between the two thread directions, which gives the
        // over-and-under look of a plain weave.
        const bool over = (static_cast<int>(u * threads) + static_cast<int>(v * threads)) % 2 == 0;
        const float weave = over ? wx : wy;
        const float fuzz = Fbm(u * 16.0f, v * 16.0f, 16, 3, seed);
        // The weights 0.6 and 0.4 add up to 1, so with both terms at most 1 the cloth is never
        // brighter than its colour; strength 0.12 keeps it between 0.88 and 1 times that colour.
        return Scale(c, 1.0f - strength + strength * (0.6f * weave + 0.4f * fuzz));
    });
}

void Stripes(Texture& t, ParamReader& p) {
    const auto colors = p.Colors("colors", {{0.98f, 0.90f, 0.88f, 1}, {0.96f, 0.84f, 0.83f, 1}});
    const int count = p.Int("count", 6, 1, 256);
    const Color pin = p.ColorValue("pinstripe", {0.85f, 0.7f, 0.4f, 1});
    const float pinWidth = p.Float("pinstripeWidth", 0.0f, kSizeRange);
    const bool horizontal = p.Bool("horizontal", false);
    FillTexture(t, [&](float u, float v, int, int) {
        // "count" is the number of repeats of the whole colour list, not of bands: 6 with two
        // colours makes 12 bands, and band 7 takes the second colour.
        const float x = (horizontal ? v : u) * count * static_cast<float>(colors.size());
        const int band = static_cast<int>(std::floor(x));
        const float f = x - static_cast<float>(band);
        Color c = colors[static_cast<std::size_t>(band) % colors.size()];
        // The pinstripe runs along both sides of each border, measured in band widths. A width of
        // 0.1 is solid up to 0.05 from the border and gone at 0.1; the default of 0 draws none.
        if (pinWidth > 0.0f) c = Mix(c, pin, 1.0f - Smoothstep(pinWidth * 0.5f, pinWidth, std::min(f, 1.0f - f)));
        return c;
    });
}

void Dots(Texture& t, ParamReader& p) {
    const Color bg = p.ColorValue("color", {1, 1, 1, 1});
    const Color dot = p.ColorValue("dot", {0.95f, 0.7f, 0.75f, 1});
    const int count = p.Int("count", 8, 1, 128);
    const float radius = p.Float("radius", 0.18f, kSizeRange);
    FillTexture(t, [&](float u, float v, int, int) {
        const float y = v * count;
        const int row = static_cast<int>(std::floor(y));
        // Odd rows move by half a cell, which sets the dots in a staggered pattern.
        const float x = u * count + (row % 2 ? 0.5f : 0.0f);
        const float dx = x - std::floor(x) - 0.5f, dy = y - static_cast<float>(row) - 0.5f;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The radius is a fraction of a cell, so dots keep their proportions at any count; the
        // 0.03 on either side softens the rim.
        return Mix(dot, bg, Smoothstep(radius - 0.03f, radius + 0.03f, d));
    });
}

void Checker(Texture& t, ParamReader& p) {
    const auto colors = p.Colors("colors", {{1, 1, 1, 1}, {0.9f, 0.9f, 0.9f, 1}});
    const int count = p.Int("count", 8, 1, 256);
    FillTexture(t, [&](float u, float v, int, int) {
        // Both coordinates are positive, so the cast rounds down. Two colours alternate as on a
        // chessboard, while three or more form diagonal bands.
        const int k = static_cast<int>(u * count) + static_cast<int>(v * count);
        return colors[static_cast<std::size_t>(k) % colors.size()];
    });
}

// Colours from the top of the picture (first) to its bottom (last).
void Gradient(Texture& t, ParamReader& p) {
    const auto colors = p.Colors("colors", {{1, 1, 1, 1}, {0.8f, 0.8f, 0.8f, 1}});
    const bool horizontal = p.Bool("horizontal", false);
    FillTexture(t, [&](float u, float v, int, int) {
        // Position along the list of colours, with v turned round because it grows upwards. With
        // three colours and v = 0.25, f is 1.5, an even mix of the second and third.
        const float f = std::clamp(horizontal ? u : 1.0f - v, 0.0f, 1.0f) * static_cast<float>(colors.size() - 1);
        const auto i = static_cast<std::size_t>(std::min<float>(std::floor(f), static_cast<float>(colors.size() - 1)));
        // At the end of the list, or with a single colour, j equals i, which keeps the lookup
        // inside the list.
        const std::size_t j = std::min(i + 1, colors.size() - 1);
        return Mix(colors[i], colors[j], f - static_cast<float>(i));
    });
}

void Skin(Texture& t, ParamReader& p) {
    const Color c = p.ColorValue("color", {1, 1, 1, 1});
    const float variation = p.Float("variation", 0.05f, kUnitRange);
    const std::uint32_t seed = Seed(p);
    FillTexture(t, [&](float u, float v, int, int) {
        const float n = Fbm(u * 6.0f, v * 6.0f, 6, 4, seed);
        // Pores sit on a fixed grid of 256 by 256 over the texture, whatever its size in pixels.
        const float pores = Hash(static_cast<int>(u * 256), static_cast<int>(v * 256), seed);
        Color out = Scale(c, 1.0f - variation + variation * (1.4f * n + 0.2f * pores));
        // Red is raised most where the noise is low, which is also where the skin is darkest, so
        // shaded patches turn warmer instead of grey.
        out.r = std::min(1.0f, out.r + variation * 0.5f * (1.0f - n));
        return out;
    });
}

void Sky(Texture& t, ParamReader& p) {
    const Color top = p.ColorValue("top", {0.55f, 0.78f, 0.96f, 1});
    const Color horizon = p.ColorValue("horizon", {0.92f, 0.96f, 1.0f, 1});
    const float clouds = p.Float("clouds", 0.5f, kUnitRange);
    const std::uint32_t seed = Seed(p);
    FillTexture(t, [&](float u, float v, int, int) {
        Color c = Mix(horizon, top, std::pow(v, 0.8f));
        const float n = Fbm(u * 4.0f, v * 2.5f, 0, 5, seed);
        // Only noise above 0.55 shows as cloud. Clouds thin out towards the horizon, with 0.4 of
        // their strength at the bottom and all of it at the top.
        const float cloud = Smoothstep(0.55f, 0.75f, n) * clouds * (0.4f + 0.6f * v);
        return Mix(c, Color{1, 1, 1, 1}, cloud);
    });
}

using Generator = void (*)(Texture&, ParamReader&);
const std::map<std::string, Generator>& Generators() {
    static const std::map<std::string, Generator> table = {
        {"solid", Solid},           {"noise", Noise},       {"wood", Wood},
        {"marble", Marble},         {"fabric", Fabric},     {"stripes", Stripes},
        {"dots", Dots},             {"checker", Checker},   {"gradient", Gradient},
        {"skin", Skin},             {"sky", Sky},           {"nailClean", GenerateNailCleanTexture},
        {"nailWorn", GenerateNailWornTexture}, {"marking", GenerateMarkingTexture},
        {"stencilSheet", GenerateStencilSheetTexture},
    };
    return table;
}
}  // namespace

// The clamp lets callers pass a sum of effects that overshoots 0 to 1 without leaving the range
// between the two colours.
Color Mix(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void FillTexture(Texture& texture, const std::function<Color(float, float, int, int)>& shade) {
    const int w = texture.width(), h = texture.height();
    std::uint8_t* px = texture.mutablePixels();
    for (int y = 0; y < h; ++y) {
        // Pixels are sampled at their centres, and row 0 is the top of the picture, where v is
        // close to 1: at a height of 4 the rows get 0.875, 0.625, 0.375 and 0.125. So u and v
        // never reach 0 or 1, which the generators use when they cut to whole cells.
        const float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
        for (int x = 0; x < w; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const Rgba8 c = Rgba8::FromColor(shade(u, v, x, y));
            std::uint8_t* out = px + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
        }
    }
    texture.MarkChanged();
}

std::vector<std::string> TextureGeneratorNames() {
    std::vector<std::string> names;
    for (const auto& [name, fn] : Generators()) names.push_back(name);
    return names;
}

std::shared_ptr<Texture> GenerateTexture(const std::string& name, ParamReader& params) {
    const std::string generator = params.String("generator", "");
    const auto& table = Generators();
    auto it = table.find(generator);
    if (it == table.end()) {
        if (generator.empty()) params.Fail("generator", "missing field");
        std::string known;
        for (const auto& [n, fn] : table) known += (known.empty() ? "" : ", ") + n;
        params.Fail("generator", "unknown texture generator \"" + generator + "\" (known: " + known + ")");
    }
    const int size = params.Int("size", 256, 4, 2048);
    // The height falls back to "size", so a recipe giving just one of them gets a square texture.
    const int height = params.Int("height", size, 4, 2048);
    auto texture = std::make_shared<Texture>(name, size, height);
    const std::string wrap = params.String("wrap", "repeat");
    if (wrap != "repeat" && wrap != "clamp") params.Fail("wrap", "expected \"repeat\" or \"clamp\"");
    texture->wrap = wrap == "repeat" ? Texture::Wrap::Repeat : Texture::Wrap::Clamp;
    texture->mipmaps = params.Bool("mipmaps", false);
    it->second(*texture, params);
    // Must follow the generator, whose own parameters would otherwise still count as unread.
    params.Finish();
    return texture;
}

std::shared_ptr<const Texture> GenerateTextureCached(const std::string& name, const nlohmann::json& params,
                                                     const std::string& file, const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Texture>> cache;
    // nlohmann's default objects keep their keys sorted, so the order in which the recipe lists
    // its fields does not matter. The name is part of the key because the texture carries it.
    const std::string key = name + params.dump();
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    // The lock is not held while painting, so a slow texture does not hold up others. Two threads
    // asking for the same new one may both paint it; the later stores over the earlier, and both
    // results stay valid through their shared pointers. If parsing throws, nothing is stored.
    // Entries are not removed, so cached textures live as long as the program.
    ParamReader reader(params, file, path);
    std::shared_ptr<const Texture> made = GenerateTexture(name, reader);
    std::lock_guard<std::mutex> lock(mutex);
    cache[key] = made;
    return made;
}

}  // namespace np
