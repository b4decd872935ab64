#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/color.h"

namespace np {

// One texel: four 8-bit channels, the way the CPU copy of a texture stores it.
struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Rgba8&, const Rgba8&) = default;

    // Channels are clamped to 0..1 and rounded to the nearest step.
    static Rgba8 FromColor(const Color& c);
    Color ToColor() const;
};

// A picture with its pixels on the CPU, row by row from the top, RGBA8. Textures are shared
// between materials and painting tools as std::shared_ptr<Texture>; whoever changes pixels
// changes them for every holder. The revision counts changes so that the GPU side can tell
// when an upload is due without comparing pixels.
class Texture {
public:
    Texture(std::string name, int width, int height, Rgba8 fill = {});

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Writes outside the texture are ignored and reads outside it give a clear texel, so
    // brushes may overhang the edge without checks of their own.
    void SetPixel(int x, int y, Rgba8 value);
    Rgba8 GetPixel(int x, int y) const;
    void Fill(Rgba8 value);

    // width * height * 4 bytes.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // For bulk writers; call MarkChanged() when done.
    std::uint8_t* mutablePixels() { return pixels_.data(); }
    void MarkChanged() { ++revision_; }
    std::uint64_t revision() const { return revision_; }

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 0;
};

// Traces and logs name a texture by its name.
nlohmann::json ToTraceJson(const Texture& texture);
nlohmann::json ToTraceJson(const std::shared_ptr<Texture>& texture);

// Every texture the game refers to by name (authored content names marking and paint
// textures this way). Adding a texture under a taken name replaces the old entry; holders of
// the old one keep it.
class TextureLibrary {
public:
    std::shared_ptr<Texture> Add(std::shared_ptr<Texture> texture);
    // A new texture of that size under that name, added and returned.
    std::shared_ptr<Texture> Create(const std::string& name, int width, int height, Rgba8 fill = {});
    std::shared_ptr<Texture> Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return textures_.count(name) > 0; }
    std::vector<std::string> Names() const;
    size_t size() const { return textures_.size(); }

private:
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace np
