#pragma once

#include <memory>

#include "platform/paint/paint_texture.h"
#include "platform/render/texture.h"

namespace np {
class ChannelCounter;
class GameObject;
class ParticleSystem;
}  // namespace np

namespace Prefabs::NailSet {

class PaintCompletionCalculator;
class UnpaintedSpotGlints;

// Side of the paint atlas the nails of content/models/nails.json are laid out in (each nail in
// its own cell), so one texture and one counter serve a whole layer.
inline constexpr int kNailPaintAtlasSize = 1024;
// The atlas is drawn from a copy half as fine per side: even in the hands close-up a nail
// covers about 40 pixels of the screen and some 100 texels of that copy, so it looks the
// same, and each atlas takes 1 MB of the rasteriser's memory instead of 4.
inline constexpr int kNailPaintGpuReduction = 2;
// A texel counts as painted (or as still carrying old polish) above half alpha.
inline constexpr float kNailPaintAlphaThreshold = 0.5f;

// What a layer's paint is for.
enum class NailPaintRole {
    // New polish (PaintableBase): starts clear; done when the nails are covered, and then the
    // HUD's done button ends the activity.
    Polish,
    // Old polish (RemovableBase): starts as the worn polish look and is wiped off by the pad;
    // done when the nails are bare, and the activity ends by itself two seconds later.
    OldPolish,
};

struct NailPaintLayer {
    std::shared_ptr<np::PaintTexture> texture;  // shared by the layer's nails
    np::ChannelCounter* counter = nullptr;
    PaintCompletionCalculator* calculator = nullptr;
    np::ParticleSystem* shine = nullptr;
    UnpaintedSpotGlints* glints = nullptr;  // where the layer still wants paint, after a pause
};

// Makes a layer of ten nails (the children of `layer`, each with its mesh) paintable as one:
// every nail gets a receiver of the one shared atlas texture, the physics layer of its role
// (Enums::Layers::PaintableNailLayer or RemovableNailLayer) and a static mesh collider, so
// tool sweeps find it; the layer object gets the counter, masked to the nails' texels, the
// coverage measure, its shine effect, the glints over what is still to do after a pause, and the
// gate that makes the nails take paint together.
// The counter counts only the surface a player sees and reaches from the hands view
// (CountedNailSurface), and 100 percent coverage is nearly all of it: the measure's
// totalMeshLimit is that share of the texels inside the mask. `oldPolish` is the look the old-polish layer starts with.
NailPaintLayer SetUpNailPaintLayer(np::GameObject& layer, NailPaintRole role,
                                   const std::shared_ptr<np::Texture>& oldPolish = nullptr);

}  // namespace Prefabs::NailSet
