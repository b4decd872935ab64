#pragma once

#include <cmath>
#include <cstdint>

namespace np::noise {

// Repeatable hashing and value noise for generated textures: the same picture every run.
inline float Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2654435761u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / 16777215.0f;
}

// Smooth value noise on a lattice that repeats every `period` cells (0: no repeat), so tiled
// textures have no seams.
inline float Value(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
    const float a = Hash(wrap(x0), wrap(y0), seed), b = Hash(wrap(x0 + 1), wrap(y0), seed);
    const float c = Hash(wrap(x0), wrap(y0 + 1), seed), d = Hash(wrap(x0 + 1), wrap(y0 + 1), seed);
    const float ux = fx * fx * (3.0f - 2.0f * fx), uy = fy * fy * (3.0f - 2.0f * fy);
    return (a + (b - a) * ux) + ((c + (d - c) * ux) - (a + (b - a) * ux)) * uy;
}

// Fractal sum of `octaves` layers, each twice the frequency and half the weight; 0..1.
inline float Fbm(float x, float y, int period, int octaves, std::uint32_t seed) {
    float sum = 0.0f, weight = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += Value(x, y, period, seed + static_cast<std::uint32_t>(o) * 101u) * weight;
        norm += weight;
        x *= 2.0f;
        y *= 2.0f;
        period *= 2;
        weight *= 0.5f;
    }
    return norm > 0.0f ? sum / norm : 0.0f;
}

inline float Smoothstep(float e0, float e1, float x) {
    const float t = std::fmin(std::fmax((x - e0) / (e1 - e0), 0.0f), 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace np::noise
