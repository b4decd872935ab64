#pragma once

namespace np::gl::shaders {

// The lit surface of every mesh. Variants by #define: MAIN_TEX, PAINT (paint layer over the
// main texture), SHADOWS (receives the key light's shadow), POINT_LIGHTS (up to four lamps).
extern const char* const kLitVertex;
extern const char* const kLitFragment;

// The moving casters' shadow laid over the cached room, from what its picture recorded.
extern const char* const kShadowOverlayVertex;
extern const char* const kShadowOverlayFragment;

// Depth of shadow casters seen from the key light.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

// Camera-facing particles; TEXTURED or a soft round dot.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

// The 2D interface in window pixels: a picture, font glyph coverage or a plain colour per quad;
// PICTURE and COVERAGE add the lookups of texture units 0 and 1.
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

// Copies the 3D picture to the window (scaled linearly), with FXAA when defined.
extern const char* const kLayerVertex;
extern const char* const kLayerFragment;
extern const char* const kResolveVertex;
extern const char* const kResolveFragment;

}  // namespace np::gl::shaders
