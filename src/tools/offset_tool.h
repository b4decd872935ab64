#pragma once

#include <glm/glm.hpp>

#include "platform/scene/component.h"

// A per-tool offset that the level controller adds to the tool's working position. Every
// finished stencil lifts the tool, and its later working position, a little higher, so it
// clears the stencil layers stacked on the nails.
class OffsetTool : public np::Component {
public:
    static constexpr float kLiftPerStencil = 0.4f;

    glm::vec3 offsetValue{0.0f};

    // Handler of a finished stencil; the stencil number does not matter.
    void GoUpwards(int stencilNumber);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
