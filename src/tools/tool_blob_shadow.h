#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace np {
class GameObject;
class Material;
}  // namespace np

// A soft round shadow that a tool in hand casts onto the hands, laid flat just above the
// nails and pushed away from the key light by the tool's height over them. A tool moves
// every frame it is worked, and a true shadow of a moving object makes the software
// rasteriser redraw the shadows of everything under it each frame; this blob costs one small
// blended quad and reads the same from the camera over the table.
class ToolBlobShadow : public np::Component {
public:
    float surfaceHeight = 9.62f;  // world y it lies at: just over the lowest nail tops
    float radius = 0.4f;          // world units
    float opacity = 0.45f;
    // The tool's body stands this far above its working tip; the shadow is the shadow of its
    // middle, so it falls that much further from the tip.
    float bodyHeight = 0.5f;
    // How far the shadow slides over the table per unit of the tool's height above it (the key
    // light's slant); found from the scene's shadow-casting light at start when there is one.
    glm::vec2 slantPerHeight{0.6f, 0.67f};

protected:
    void Start() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    np::Ref<np::GameObject> blob_;
};
