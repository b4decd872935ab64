#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gpu_texture_cache.h"

namespace np {
class Texture;
}

namespace np::gl {

// The interface's small pictures (rounded boxes, shadows, icons) packed on shelves into one
// texture, so that a HUD of twenty pictures draws in one go: on the software rasteriser every
// draw costs far more than the few pixels of an icon. Each picture sits in a frame one texel
// wide that repeats its edge (for a repeating picture, the opposite edge), so bilinear
// filtering at its border gives what its own texture would and never reaches a neighbour.
// Uploads happen in Place, which belongs before the frame's first draw.
class OverlayAtlas {
public:
    static constexpr int kSize = 1024;
    static constexpr int kMaxSide = 256;

    // Maps a quad's texture coordinates over the picture (0..1, v upwards) into the atlas.
    struct Placement {
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
        glm::vec2 Map(glm::vec2 uv) const { return offset + uv * scale; }
    };

    OverlayAtlas() = default;
    ~OverlayAtlas();
    OverlayAtlas(const OverlayAtlas&) = delete;
    OverlayAtlas& operator=(const OverlayAtlas&) = delete;

    // Small pictures without mipmaps may go in; a quad that tiles its picture (uvs outside
    // 0..1) must not use the atlas either, which is the caller's to check.
    static bool Accepts(const Texture& texture);

    // Starts a frame. When the atlas is full, it is emptied at most once per frame and then
    // holds only the pictures placed in that frame.
    void BeginFrame();
    // Where the picture sits, uploaded first when it is new or changed; nothing when it cannot
    // go in (it is then drawn on its own). An emptying later in the same frame moves pictures,
    // so place every picture of the frame first and ask Find afterwards.
    std::optional<Placement> Place(const std::shared_ptr<const Texture>& texture, UploadStats& stats);
    // Where a picture placed this frame sits now.
    std::optional<Placement> Find(const Texture* texture) const;

    GLuint id() const { return id_; }
    // Emptyings since the atlas was made (for tests).
    int emptyings() const { return emptyings_; }

private:
    struct Entry {
        std::weak_ptr<const Texture> source;  // an address can be reused by a later texture
        int x = 0;  // the framed block's top-left texel; rows count from the top like pixels()
        int y = 0;
        int width = 0;  // the picture's own size
        int height = 0;
        std::uint64_t revision = 0;
        int wrap = 0;
        std::int64_t frame = -1;  // the last frame that placed it
    };
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0;
    };

    bool Allocate(int width, int height, int& x, int& y);
    void MarkUsed(const Texture* key, Entry& entry);
    void Upload(const Texture& texture, const Entry& entry, UploadStats& stats);
    void EmptyKeepingThisFrame(UploadStats& stats);
    static Placement PlacementOf(const Entry& entry);

    GLuint id_ = 0;
    std::unordered_map<const Texture*, Entry> entries_;
    std::vector<Shelf> shelves_;
    int shelvesEnd_ = 0;              // the first row below the last shelf
    std::int64_t allocatedArea_ = 0;  // framed texels handed out since the last emptying
    std::int64_t frameArea_ = 0;      // of those, the blocks of pictures placed this frame
    std::vector<const Texture*> frameUsed_;
    std::int64_t frame_ = 0;
    bool emptiedThisFrame_ = false;
    int emptyings_ = 0;
    std::vector<std::uint8_t> staging_;
};

}  // namespace np::gl
