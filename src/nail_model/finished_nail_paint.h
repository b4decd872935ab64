#pragma once

namespace np {
class GameObject;
}

namespace Prefabs::NailSet {

// A customer whose treatments are over takes no more paint, yet her nails stay on her hands as
// she walks away while the next customer and her own nail set are built. This stops every
// paint receiver, coverage measure and paint gate under `nailSet` and lets each paint atlas
// drop its CPU pixels as soon as the renderer's copy is current (Texture::ReleasePixelsOnceDrawn),
// so the leaving set costs only what draws it. The nails look exactly as they did; calling it
// again, or on a set without paint, does nothing more.
void KeepNailPaintOnlyForDrawing(np::GameObject& nailSet);

}  // namespace Prefabs::NailSet
