#pragma once

#include <memory>
#include <string>

namespace np {

class Texture;

// Writes the picture as an 8-bit RGB PNG (alpha is dropped: screenshots are opaque).
// False with a line naming the file and the cause in *error when it cannot be written.
// Encoding costs about 100 ms for a 540x960 frame, so tests compare pixels in memory.
bool WritePng(const std::string& path, const Texture& picture, std::string* error);

// Reads an 8-bit PNG back into a texture (for checks of written files); null and *error when
// it cannot be read.
std::shared_ptr<Texture> ReadPng(const std::string& path, std::string* error);

}  // namespace np
