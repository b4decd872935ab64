#pragma once

#include <memory>
#include <string>

#include "platform/math/color.h"
#include "platform/render/texture.h"

namespace np {

// How a surface looks: a tint, a main texture and a gloss for the specular highlight, plus an
// optional paint layer composited over the main texture by its alpha (the polish painted on a
// nail), with a gloss of its own.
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

    // Painted over the main texture where its alpha is; where paint is, `paintGloss` replaces
    // `gloss` (wet polish shines more than the bare nail). Same texture coordinates.
    std::shared_ptr<Texture> paintLayer;
    float paintGloss = 0.9f;

    // Light wrapping round the terminator: 0 plain diffuse, about 0.5 for skin, which should
    // never fall off to a hard dark edge.
    float wrap = 0.0f;
    // Strength of the soft rim light along silhouettes (the environment gives its colour).
    float rim = 0.35f;
    // Light the surface gives off itself, added after lighting (lamp shades, the window).
    Color emission = Color::Black();
    // Drawn blended and sorted back to front; a colour alpha below 1 implies it.
    bool alphaBlend = false;
    // Both faces drawn (thin cards and leaves); otherwise back faces are skipped.
    bool doubleSided = false;

    bool isTransparent() const { return alphaBlend || color.a < 0.999f; }

    // A private copy named "<name> (Instance)"; the texture stays shared, as textures are
    // painted in place by the painting tools.
    std::shared_ptr<Material> Clone() const;
};

}  // namespace np
