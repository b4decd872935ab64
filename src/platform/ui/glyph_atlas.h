#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

namespace np {

class Texture;

// One texture that holds the rasterised glyphs of every font, packed in shelves. Texels are
// coverage in all four channels (the renderer reads red as coverage). When it is full it is
// emptied and its generation goes up; fonts and laid-out texts notice and rasterise again.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 1024);

    // The atlas fonts share unless given their own.
    static std::shared_ptr<GlyphAtlas> Shared();

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    int size() const { return size_; }
    std::uint64_t generation() const { return generation_; }

    // Room for a block of w x h texels (plus a clear margin), top-left corner in *at; false
    // when the atlas has no room left.
    bool Allocate(int w, int h, glm::ivec2* at);
    void Clear();

private:
    std::shared_ptr<Texture> texture_;
    int size_;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int cursorX_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace np
