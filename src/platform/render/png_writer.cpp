/*
 * Saves a texture's pixels as a PNG file and loads such a file into a new texture, using the stb
 * image libraries, whose implementations are compiled into this source file. Both functions signal
 * failure by their return value and fill the error string only if the caller passed one.
 */
#include "platform/render/png_writer.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/render/texture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace np {

bool WritePng(const std::string& path, const Texture& picture, std::string* error) {
    if (picture.width() <= 0 || picture.height() <= 0) {
        if (error) *error = "PNG " + path + ": the picture \"" + picture.name() + "\" is empty";
        return false;
    }
    const size_t texels = static_cast<size_t>(picture.width()) * static_cast<size_t>(picture.height());
    // Rows are packed without padding, so the stride given to stb is width * 3. Texel 2, for
    // example, goes from rgba[8..10] to rgb[6..8].
    std::vector<unsigned char> rgb(texels * 3);
    const std::vector<std::uint8_t>& rgba = picture.pixels();
    for (size_t i = 0; i < texels; ++i) {
        rgb[i * 3 + 0] = rgba[i * 4 + 0];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    // Cleared first so that an errno left by some earlier call is not reported as the cause here.
    errno = 0;
    if (!stbi_write_png(path.c_str(), picture.width(), picture.height(), 3, rgb.data(), picture.width() * 3)) {
        if (error) {
            *error = "PNG " + path + ": cannot be written" + (errno ? std::string(" (") + std::strerror(errno) + ")" : "");
        }
        return false;
    }
    return true;
}

std::shared_ptr<Texture> ReadPng(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds, which the size of the copy below
    // relies on.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = "PNG " + path + ": cannot be read (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(path, w, h);
    std::memcpy(texture->mutablePixels(), data, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    texture->MarkChanged();
    stbi_image_free(data);
    return texture;
}

}  // namespace np
