#pragma once

#include <memory>
#include <vector>

#include "platform/paint/paint_texture.h"
#include "platform/paint/texel_counter.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace np {

// How many texels of a paint texture pass a rule (by default: alpha above one half),
// optionally only inside a mask: a mask mesh (the texels it covers in the texture's layout,
// rasterised once) or a mask picture. The count is kept by the texture's writers as paint
// lands, so reading it costs nothing; completion measures read it every frame.
//
// The texture is the one set, or else the paint texture of the first PaintReceiver on this
// object or below, taken when first needed.
class ChannelCounter : public Component {
public:
    ChannelCounter() = default;
    explicit ChannelCounter(const TexelCountRule& rule) : rule_(rule) {}
    ~ChannelCounter() override;

    const TexelCountRule& rule() const { return rule_; }
    void SetRule(const TexelCountRule& rule);

    void SetTexture(std::shared_ptr<PaintTexture> texture);
    // The texture counted (none until one is set or found).
    const std::shared_ptr<PaintTexture>& texture() const;

    // Counts only the texels this mesh covers in the texture's layout. Read once; later
    // changes of the mesh need SetMaskMesh again.
    void SetMaskMesh(std::shared_ptr<const Mesh> mesh);
    const std::shared_ptr<const Mesh>& maskMesh() const { return maskMesh_; }
    // Counts only texels where the picture's alpha is above `threshold`.
    void SetMaskTexture(std::shared_ptr<const Texture> picture, float threshold = 0.5f);
    void ClearMask();

    // Texels passing the rule now. O(1).
    int count() const;
    // Texels that can count: inside the mask, or the whole texture without one.
    int maskTexelCount() const;
    // The same as count(), by walking every texel (tests and debugging).
    int CountFromScratch() const;
    // Throws the running count away and counts afresh.
    void Recount();

private:
    bool Bind() const;
    void Unbind() const;

    TexelCountRule rule_;
    std::shared_ptr<const Mesh> maskMesh_;
    std::shared_ptr<const Texture> maskPicture_;
    float maskThreshold_ = 0.5f;
    mutable std::shared_ptr<PaintTexture> texture_;
    mutable TexelCounter* counter_ = nullptr;
    mutable int maskTexels_ = 0;
    bool textureSet_ = false;
};

}  // namespace np
