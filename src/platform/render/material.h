#pragma once

#include <memory>
#include <string>

#include "platform/math/color.h"
#include "platform/render/texture.h"

namespace np {

// How a surface looks: a tint, a main texture and a gloss for the specular highlight.
// Materials are shared between renderers as std::shared_ptr<Material>, so changing a shared
// material changes every renderer that holds it (all nails of a layer at once). A renderer
// that needs a look of its own takes a private copy (MeshRenderer::material()).
class Material {
public:
    explicit Material(std::string materialName = "Material") : name(std::move(materialName)) {}

    std::string name;
    Color color = Color::White();
    std::shared_ptr<Texture> mainTexture;  // none: the tint alone
    float gloss = 0.5f;                    // 0 matte .. 1 mirror-sharp highlight

    // A private copy named "<name> (Instance)"; the texture stays shared, as textures are
    // painted in place by the painting tools.
    std::shared_ptr<Material> Clone() const;
};

}  // namespace np
