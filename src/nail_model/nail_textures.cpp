/*
 * Paints a 64 by 64 texture for each catalogue colour that names one, choosing the pattern from
 * words in that name. The result depends only on the name and the colour, so it repeats exactly.
 */
#include "nail_model/nail_textures.h"

#include <algorithm>
#include <cmath>

#include "game_core/content/content_database.h"

namespace GameLoop {

namespace {
constexpr int kSize = 64;

// The share t is held to 0..1 and alpha is mixed too. A channel of 200 mixed 0.35 of the way to 0
// gives 130.
np::Rgba8 Mix(np::Rgba8 a, np::Rgba8 b, float t) {
    auto lerp = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * std::clamp(t, 0.0f, 1.0f)));
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

// A cheap, repeatable hash for sparkles and chips: the same texture every run.
float Hash(int x, int y, int salt) {
    // Unsigned on purpose: these products overflow, and only unsigned arithmetic wraps round in a
    // defined way.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(salt) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// The first matching word wins, so a name with both "Gradient" and "Glitter" gets the gradient; a
// name with none stays plain.
void Paint(np::Texture& t, const std::string& name, np::Rgba8 tone) {
    const np::Rgba8 white{255, 255, 255, 255};
    const np::Rgba8 dark = Mix(tone, {0, 0, 0, 255}, 0.35f);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            np::Rgba8 c = tone;
            if (name.find("Gradient") != std::string::npos) {
                // Row 0 is the pure tone and row 63 is 70% of the way to white.
                c = Mix(tone, white, static_cast<float>(y) / (kSize - 1) * 0.7f);
            } else if (name.find("Glitter") != std::string::npos) {
                const float h = Hash(x, y, 7);
                c = h > 0.92f ? white : (h < 0.1f ? dark : tone);
            } else if (name.find("Pattern") != std::string::npos) {
                // Dots sit in every other 8-pixel cell, checkerboard fashion, centred between
                // pixels 3 and 4.
                const bool dot = ((x / 8 + y / 8) % 2 == 0) && std::hypot((x % 8) - 3.5f, (y % 8) - 3.5f) < 2.5f;
                c = dot ? white : tone;
            }
            t.SetPixel(x, y, c);
        }
    }
}

}  // namespace

void RegisterNailTextures(np::TextureLibrary& textures, const ContentDatabase& content) {
    for (const ColorContentEntry& colour : content.colors) {
        if (colour.nailPolishTexture.empty()) continue;
        Paint(*textures.Create(colour.nailPolishTexture, kSize, kSize), colour.nailPolishTexture,
              np::Rgba8::FromColor(colour.nailPolishColor));
    }
}

}  // namespace GameLoop
