/*
 * Keeps the CPU pixels of textures, together with the bookkeeping that tells a renderer what to
 * upload, and a library that finds textures by name. A write through Fill or SetPixel changes the
 * bytes, widens the dirty rectangle and raises the revision; bulk writers touch the bytes directly
 * and report through MarkChanged. Once the pixels are released, all of these return early, so the
 * size and name outlive the data.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"

namespace np {

namespace {
std::uint8_t ToByte(float v) {
    const float clamped = std::clamp(v, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}
}  // namespace

Rgba8 Rgba8::FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color Rgba8::ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Texture::Texture(std::string name, int width, int height, Rgba8 fill) : name_(std::move(name)) {
    if (width < 0 || height < 0) {
        Log::Error("Texture \"" + name_ + "\": negative size " + std::to_string(width) + "x" +
                   std::to_string(height) + "; made empty");
        // One negative side empties both, so the size and the pixel buffer still agree.
        width = height = 0;
    }
    width_ = width;
    height_ = height;
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    // Besides colouring the buffer, this marks the whole picture dirty and takes the revision to
    // 1, so a new texture is already due for upload.
    Fill(fill);
}

void TexelRect::Include(const TexelRect& other) {
    if (other.empty()) return;
    // An empty rectangle must not take part in the min and max below: its origin of (0, 0) would
    // stretch the result to the top-left corner.
    if (empty()) {
        *this = other;
        return;
    }
    // The far edges are taken before x and y move, because they need the old origin. {2, 2, 1, 1}
    // including {5, 3, 1, 1} gives x1 = 6 and y1 = 4, so {2, 2, 4, 2}.
    const int x1 = std::max(x + width, other.x + other.width);
    const int y1 = std::max(y + height, other.y + other.height);
    x = std::min(x, other.x);
    y = std::min(y, other.y);
    width = x1 - x;
    height = y1 - y;
}

void Texture::MarkChanged() {
    if (released_) return;
    dirty_ = {0, 0, width_, height_};
    ++revision_;
}

void Texture::MarkChanged(const TexelRect& changed) {
    if (released_) return;
    const int x0 = std::max(changed.x, 0);
    const int y0 = std::max(changed.y, 0);
    const int x1 = std::min(changed.x + changed.width, width_);
    const int y1 = std::min(changed.y + changed.height, height_);
    // A rectangle wholly outside the picture leaves the revision alone, so it causes no upload.
    // One that overhangs is cut: x = -3 with width 5 becomes x = 0 with width 2.
    if (x1 <= x0 || y1 <= y0) return;
    dirty_.Include({x0, y0, x1 - x0, y1 - y0});
    ++revision_;
}

void Texture::SetPixel(int x, int y, Rgba8 value) {
    if (released_ || !Contains(x, y)) return;
    dirty_.Include({x, y, 1, 1});
    std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    p[0] = value.r;
    p[1] = value.g;
    p[2] = value.b;
    p[3] = value.a;
    ++revision_;
}

Rgba8 Texture::GetPixel(int x, int y) const {
    if (released_ || !Contains(x, y)) return {};
    const std::uint8_t* p =
        &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::Fill(Rgba8 value) {
    if (released_) return;
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = value.r;
        pixels_[i + 1] = value.g;
        pixels_[i + 2] = value.b;
        pixels_[i + 3] = value.a;
    }
    dirty_ = {0, 0, width_, height_};
    ++revision_;
}

void Texture::NoteGpuCopyCurrent() const {
    if (releaseWanted_) ReleasePixels();
}

void Texture::ReleasePixels() const {
    if (released_) return;
    released_ = true;
    dirty_ = {};
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<std::uint8_t>().swap(pixels_);
}

nlohmann::json ToTraceJson(const Texture& texture) { return texture.name(); }

nlohmann::json ToTraceJson(const std::shared_ptr<Texture>& texture) {
    if (!texture) return nullptr;
    return texture->name();
}

std::shared_ptr<Texture> TextureLibrary::Add(std::shared_ptr<Texture> texture) {
    if (!texture) {
        Log::Error("TextureLibrary::Add: no texture given; nothing added");
        return nullptr;
    }
    // A null texture was turned away above because the key is read from the texture itself.
    textures_[texture->name()] = texture;
    return texture;
}

std::shared_ptr<Texture> TextureLibrary::Create(const std::string& name, int width, int height, Rgba8 fill) {
    return Add(std::make_shared<Texture>(name, width, height, fill));
}

std::shared_ptr<Texture> TextureLibrary::Find(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

std::vector<std::string> TextureLibrary::Names() const {
    std::vector<std::string> out;
    out.reserve(textures_.size());
    // The map is ordered by key, so the names come out sorted.
    for (const auto& [name, texture] : textures_) out.push_back(name);
    return out;
}

}  // namespace np
