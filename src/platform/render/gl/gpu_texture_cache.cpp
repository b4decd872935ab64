/*
 * Keeps one GL texture per live Texture object, keyed by address, and brings it up to date on
 * demand. Prepare chooses between returning the existing copy, re-specifying the whole image,
 * changing only the sampling, and uploading just the changed rectangle, by comparing the entry
 * with the texture's size, reduction, wrap, mipmap flag and revision. A weak pointer in each entry
 * reveals a dead source, which Prepare uses to detect reused addresses and Sweep to free copies.
 * GL calls act on the active texture unit.
 */
#include "platform/render/gl/gpu_texture_cache.h"

#include <algorithm>

#include "platform/render/gl/draw_variants.h"
#include "platform/render/texture.h"

namespace np::gl {

GpuTextureCache::~GpuTextureCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
}

namespace {
// Sets parameters on whatever 2D texture is bound to the active unit, so the caller binds first.
void ApplySampling(const Texture& texture) {
    const GLint wrap = texture.wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Nearest-mip bilinear: trilinear filtering roughly doubles the sampling cost in software.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
}
}  // namespace

GLuint GpuTextureCache::Prepare(const std::shared_ptr<const Texture>& texture, UploadStats& stats) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return 0;
    // Adds an empty entry when the texture is new; the paths below either fill it or erase it
    // again.
    Entry& entry = entries_[texture.get()];
    // A copy made for a texture that has since died, whose address was reused, starts anew.
    const bool stale = entry.id != 0 && entry.source.lock() != texture;
    const int reduction = std::clamp(texture->gpuReduction, 1, 4);
    const int width = ReducedSide(texture->width(), reduction), height = ReducedSide(texture->height(), reduction);
    const bool resized = entry.width != width || entry.height != height || entry.reduction != reduction;
    if (!texture->hasPixels()) {
        // Only the GPU copy is left: it is drawn as it is, and a copy this cache never made
        // cannot be made any more.
        if (entry.id == 0 || stale || resized) {
            // The copy belongs to another texture or size and cannot be rebuilt without pixels, so
            // it is dropped. The entry reference is dead after the erase, hence the immediate
            // return.
            if (entry.id != 0) glDeleteTextures(1, &entry.id);
            entries_.erase(texture.get());
            return 0;
        }
        return entry.id;
    }
    if (entry.id == 0) glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    // RGBA rows at one byte per channel are multiples of 4 bytes, so this alignment adds no
    // padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Specifies the whole image afresh. A stale entry keeps its GL id and gets new contents, and
    // its source now points at the new owner.
    if (stale || resized) {
        entry.source = texture;
        entry.width = width;
        entry.height = height;
        entry.reduction = reduction;
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        const std::uint8_t* pixels = texture->pixels().data();
        if (reduction > 1) {
            ReduceTexels(*texture, reduction, {0, 0, texture->width(), texture->height()}, reduced_);
            pixels = reduced_.pixels.data();
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, entry.width, entry.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        ApplySampling(*texture);
        // Mipmaps are built from level 0, so this has to come after the upload.
        if (texture->mipmaps) {
            DrawVariants::NoteMipmaps();
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        entry.revision = texture->revision();
        entry.wrap = static_cast<int>(texture->wrap);
        entry.mipmaps = texture->mipmaps;
        texture->ClearDirtyRect();
        texture->NoteGpuCopyCurrent();
        ++stats.textureUploads;
        // Widened before multiplying so that a large texture cannot overflow int. Generated mip
        // levels are not counted.
        stats.texelsUploaded += static_cast<std::int64_t>(entry.width) * entry.height;
        return entry.id;
    }
    if (entry.wrap != static_cast<int>(texture->wrap) || entry.mipmaps != texture->mipmaps) {
        ApplySampling(*texture);
        // Switching mipmaps on needs the smaller levels built now, even if no pixel changed.
        // Switching them off only changes the filter; the old levels stay unused.
        if (texture->mipmaps && !entry.mipmaps) {
            DrawVariants::NoteMipmaps();
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        entry.wrap = static_cast<int>(texture->wrap);
        entry.mipmaps = texture->mipmaps;
    }
    if (entry.revision != texture->revision()) {
        TexelRect r = texture->dirtyRect();
        // The revision moved but no rectangle was recorded, so the whole texture is taken as
        // changed.
        if (r.empty()) r = {0, 0, texture->width(), texture->height()};
        // Rows are uploaded as they are stored: the first row of pixels() is GL row 0, and
        // the shaders flip v, so a rectangle keeps the same numbers on both sides.
        const std::uint8_t* first = nullptr;
        if (reduction > 1) {
            ReduceTexels(*texture, reduction, r, reduced_);
            // From here the rectangle is in the reduced copy's texels, and its pixels are packed
            // without gaps, so the row length stays 0.
            r = reduced_.rect;
            first = reduced_.pixels.data();
        } else {
            // The rectangle's rows lie a full texture width apart in memory, and the row length
            // makes GL step that far. With width 256 and a corner at (10, 3), the first byte is at
            // (3 * 256 + 10) * 4 = 3112.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, entry.width);
            first = texture->pixels().data() + (static_cast<size_t>(r.y) * static_cast<size_t>(entry.width) + r.x) * 4;
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, first);
        // Pixel-store settings are shared by later uploads in the context; a leftover row length
        // would make them read the wrong rows.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // The partial upload changed level 0 only, so the smaller levels would still show the old
        // picture.
        if (texture->mipmaps) {
            DrawVariants::NoteMipmaps();
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        entry.revision = texture->revision();
        texture->ClearDirtyRect();
        ++stats.textureUploads;
        stats.texelsUploaded += static_cast<std::int64_t>(r.width) * r.height;
    }
    texture->NoteGpuCopyCurrent();
    return entry.id;
}

// Looks up without uploading or refreshing; 0 means no copy exists. The pointer serves only as a
// key and is not dereferenced.
GLuint GpuTextureCache::Find(const Texture* texture) const {
    auto it = entries_.find(texture);
    return it == entries_.end() ? 0 : it->second.id;
}

void GpuTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            // erase returns the next entry, so the loop advances here without touching the removed
            // one.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace np::gl
