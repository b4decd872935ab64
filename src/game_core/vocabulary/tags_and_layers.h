#pragma once

namespace Enums {

// Object tags that code looks up or compares.
namespace Tags {
inline constexpr const char* SliceTag = "Sliceable";     // pieces the nail-cutting slicer cuts
inline constexpr const char* Untagged = "Untagged";      // cut-off pieces; released shaped nails
inline constexpr const char* BlockCuticle = "Block";     // colliders that stop cuticle particles
inline constexpr const char* ToolTarget = "ToolTarget";  // the filer's target object
inline constexpr const char* ToolGlobalTarget = "ToolGlobalTarget";  // polish bottle's screen-rotation target
inline constexpr const char* CoinTrack = "CoinTrack";                // parent of flying coins
inline constexpr const char* ClaimPoint = "ClaimPoint";              // default start of flying coins
inline constexpr const char* CoinDestination = "CoinDestination";    // the coin counter, where coins land
inline constexpr const char* MainCamera = "MainCamera";              // the gameplay camera
inline constexpr const char* FilingGuide = "FilingGuide";            // the nail set's filing guide points
inline constexpr const char* BrushLoadingSlider = "BrushLoadingSlider";  // the HUD's bar of the brush's loading
}  // namespace Tags

// Physics layers of the scene.
namespace Layers {
inline constexpr int IgnoreRaycastLayer = 2;  // given to cut-off nail pieces
inline constexpr int PickableLayer = 15;      // given to a peeled-off stencil
// The parlour's own layers: what the tools touch and where the finger is projected.
inline constexpr int RemovableNailLayer = 8;  // nails of the worn-polish layer the pad wipes
inline constexpr int PaintableNailLayer = 9;  // nails of the layer the brushes paint
inline constexpr int DragSurfaceLayer = 10;   // the plane over the table the finger is projected onto
inline constexpr int NonDraggableLayer = 11;  // areas a dragged tool may not enter
inline constexpr const char* RemovableNailLayerName = "RemovableNail";
inline constexpr const char* PaintableNailLayerName = "PaintableNail";
inline constexpr const char* DragSurfaceLayerName = "DragSurface";
inline constexpr const char* NonDraggableLayerName = "NonDraggable";
// Looked up by name at run time.
inline constexpr const char* NailInteractablePart = "NailInteractablePart";  // nail colliders the filer touches
inline constexpr const char* NailEdgeLayer = "NailEdgeLayer";  // nail edge the cuticle pusher works along
}  // namespace Layers

}  // namespace Enums
