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

// A rectangle of texels, x and y from the top-left texel like the pixel rows.
struct TexelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const TexelRect&, const TexelRect&) = default;

    bool empty() const { return width <= 0 || height <= 0; }
    // Grows to cover the other rectangle (an empty one adds nothing).
    void Include(const TexelRect& other);
};

// A picture with its pixels on the CPU, row by row from the top, RGBA8. Textures are shared
// between materials and painting tools as std::shared_ptr<Texture>; whoever changes pixels
// changes them for every holder. The revision counts changes so that the GPU side can tell
// when an upload is due without comparing pixels, and the dirty rectangle says which texels
// changed since the last upload, so a brush stroke uploads only what it touched.
//
// Texture coordinates: u runs left to right, v bottom to top, so (0, 0) is the bottom-left
// texel, which is the LAST row of pixels(); (0, 1) is the first row. Meshes and 2D quads
// both follow this.
class Texture {
public:
    Texture(std::string name, int width, int height, Rgba8 fill = {});

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Writes outside the texture are ignored and reads outside it give a clear texel, so
    // brushes may overhang the edge without checks of their own. Once the CPU pixels are
    // released (below), every write is ignored and every read gives a clear texel.
    void SetPixel(int x, int y, Rgba8 value);
    Rgba8 GetPixel(int x, int y) const;
    void Fill(Rgba8 value);

    // width * height * 4 bytes; empty once released.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // For bulk writers; call MarkChanged() (whole picture) or MarkChanged(rect) when done.
    // Null once the pixels are released.
    std::uint8_t* mutablePixels() { return hasPixels() ? pixels_.data() : nullptr; }

    // --- Keeping only the GPU copy ------------------------------------------------------------
    // A picture that will not change again (the finished nails of a customer walking away)
    // need not keep its CPU copy: asked to, it lets the pixels go as soon as the renderer's
    // copy is current, so it still draws exactly as it was. Until then it works as before; a
    // picture no renderer ever draws keeps its pixels. Afterwards the size stays, writes and
    // MarkChanged are ignored, and reads see a clear texture: every CPU reader and writer
    // checks hasPixels().
    void ReleasePixelsOnceDrawn() { releaseWanted_ = true; }
    bool pixelsReleaseWanted() const { return releaseWanted_; }
    bool hasPixels() const { return !released_; }
    // Called by the renderer once its copy holds the latest revision. Like the dirty
    // rectangle, the CPU copy is then only the GPU copy's source, so a const texture lets it go.
    void NoteGpuCopyCurrent() const;
    // Lets the CPU pixels go now, for a picture that is final and not being drawn: whatever
    // copy a renderer made is what it shows from then on.
    void ReleasePixels() const;
    void MarkChanged();
    void MarkChanged(const TexelRect& changed);
    std::uint64_t revision() const { return revision_; }

    // Texels changed since the GPU copy was last brought up to date (clipped to the picture).
    const TexelRect& dirtyRect() const { return dirty_; }
    // Called by the renderer once it has uploaded the dirty rectangle. The rectangle is
    // bookkeeping of the GPU copy, not part of the picture, so a const texture can clear it.
    void ClearDirtyRect() const { dirty_ = {}; }

    // Sampling. Repeat suits tiled surfaces (floor, walls); painted nail textures clamp.
    enum class Wrap { Repeat, Clamp };
    Wrap wrap = Wrap::Repeat;
    // Mipmaps smooth tiled textures seen from afar, but rebuilding them costs a few ms per
    // megatexel on the software rasteriser, so they are for pictures that rarely change.
    bool mipmaps = false;
    // The GPU copy holds one texel for each block of gpuReduction x gpuReduction (1, 2 or 4;
    // see ReduceTexels): for pictures kept fine on the CPU for the game's own counting but
    // drawn far smaller than that on screen, like the nail paint atlases.
    int gpuReduction = 1;

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    mutable std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 0;
    mutable TexelRect dirty_;
    bool releaseWanted_ = false;
    mutable bool released_ = false;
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
