/*
 * Builds sprites from whole textures and maps points of a sprite to texture coordinates, with UvAt
 * scaling fractions to texels for UvAtTexel.
 */
#include "platform/ui/sprite.h"

#include "platform/render/texture.h"

namespace np {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    if (texture) {
        sprite->name = texture->name();
        sprite->pixelRect = {{0.0f, 0.0f}, {static_cast<float>(texture->width()), static_cast<float>(texture->height())}};
    }
    sprite->texture = std::move(texture);
    // size() and borderUnits() divide by this, so it must not be zero.
    sprite->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    return sprite;
}

glm::vec2 Sprite::UvAtTexel(glm::vec2 t) const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return t / glm::max(pixelRect.size, glm::vec2(1.0f));
    const glm::vec2 texSize(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    // Rows are stored from the top; v runs from the bottom.
    const float bottomRowFromTop = pixelRect.min.y + pixelRect.size.y;
    // With a texture 100 high and a part covering rows 20 to 50, t.y = 0 gives v = 0.5 and t.y =
    // 30 gives 0.8.
    return {(pixelRect.min.x + t.x) / texSize.x, 1.0f - (bottomRowFromTop - t.y) / texSize.y};
}

glm::vec2 Sprite::UvAt(glm::vec2 fraction) const { return UvAtTexel(fraction * pixelRect.size); }

}  // namespace np
