#pragma once

#include "platform/animation/animation_library.h"
#include "platform/render/procedural/model_recipe.h"
#include "platform/scene/object_template.h"

namespace GameLoop {

// Where the first stencil of every design settles: the world position of the seated
// customer's NailSpawnPoint, so the stencil's open areas lie on her nails.
inline constexpr glm::vec3 kFirstStencilPosition{1.3f, 9.2f, -9.6f};
// The animation controller of every stencil (content/animations/stencils.json).
inline constexpr const char* kStencilControllerName = "Stencil";

// Registers a template for every stencil model of content/models/stencils.json (every
// "Stencil.<Pattern>" but the shared "Stencil.Base"): child 0 "Negative" is the open area that
// masks the brush's paint onto the nails, child 1 "Positive" holds the sticker that is peeled
// off (its child 0, a mesh with the shape target "Peel"). The root carries the
// StencilMovementSystem and the stencil's animator, looked up in `animations` when a stencil is
// made.
void RegisterStencilTemplates(np::TemplateLibrary& templates, const np::ModelLibrary& models,
                              const np::AnimationLibrary& animations);

}  // namespace GameLoop
