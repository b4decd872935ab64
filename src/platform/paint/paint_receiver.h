#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/paint/paint_surface.h"
#include "platform/paint/paint_texture.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace np {

class Engine;
class GameObject;

// Marks a mesh as able to take paint from the texture-painting tools. The paint goes into
// `paintTexture()` in the mesh's texture layout; the mesh is the one of the MeshFilter on the
// same object. All nails of a layer may share one texture when their texture coordinates are
// laid out as an atlas (PlaceUVsInAtlasTile), so one counter measures the whole layer.
// Paint lands only while the component is enabled; switching it off (as the nail set does
// once a base coat is confirmed) keeps what is painted and stops further strokes.
class PaintReceiver : public Component {
public:
    PaintReceiver() = default;
    explicit PaintReceiver(std::shared_ptr<PaintTexture> texture, int paintGroup = 0)
        : group(paintGroup), texture_(std::move(texture)) {}
    ~PaintReceiver() override;

    // Receivers are gathered in groups that are filled together (FillGroup).
    int group = 0;
    // Shows the paint: the texture becomes the paint layer of every material of the object's
    // MeshRenderer (shared materials, so every nail of a layer shows the shared atlas).
    bool showPaint = true;

    // True when strokes should land now: enabled and on an active object.
    bool acceptsPaint() const { return isActiveAndEnabled(); }

    const std::shared_ptr<PaintTexture>& paintTexture() const { return texture_; }
    void SetPaintTexture(std::shared_ptr<PaintTexture> texture);
    // Puts the texture on the renderer's materials now (also done on wake and enable).
    void ShowPaint();

    // The mesh painted: the shared mesh of the MeshFilter on this object, or none.
    std::shared_ptr<Mesh> mesh() const;
    // The mesh prepared for brushing, rebuilt when the mesh or the texture size changed; none
    // (reported once) without a mesh or a texture.
    PaintSurface* surface();
    // World-space box of the painted mesh; false when there is nothing to paint on.
    bool WorldBounds(glm::vec3& lo, glm::vec3& hi);

    // Paints one world-space stroke if the receiver accepts paint and the stroke reaches it.
    PaintSurface::Result Paint(const PaintStroke& stroke);

    // The first receiver on an object or its children, depth first, this object first.
    static PaintReceiver* FindFirst(const GameObject& root, bool includeInactive = false);
    // Whether an object carries a receiver (enabled or not): the question a tool asks about a
    // collider its sweep hit.
    static bool IsPaintable(const GameObject& object);
    // Calls `fn` for every receiver of `engine` that is enabled on an active object, in the
    // order they became so. `fn` must not enable, disable or destroy receivers.
    template <class Fn>
    static void ForEachActive(const Engine& engine, Fn&& fn) {
        for (PaintReceiver* receiver : Registered()) {
            if (&receiver->engine() != &engine || !receiver->acceptsPaint()) continue;
            fn(*receiver);
        }
    }
    // Every receiver between its OnEnable and OnDisable, of every engine.
    static const std::vector<PaintReceiver*>& Registered();

protected:
    void Awake() override { ShowPaint(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void ReportOnce(const std::string& problem);

    std::shared_ptr<PaintTexture> texture_;
    std::shared_ptr<Mesh> surfaceMesh_;  // keeps the mesh the surface was built from alive
    PaintSurface surface_;
    std::string reported_;
};

}  // namespace np
