/*
 * Ties a mesh, its paint texture and the brush code together, and keeps the list of receivers that
 * are switched on. Paint turns a stroke away if the receiver is off or the stroke's box misses the
 * mesh's world box, and otherwise hands it to a PaintSurface. That surface is built on demand by
 * surface(), which Paint reaches through WorldBounds, so the box test must run before surface_ and
 * texture_ are used directly.
 */
#include "platform/paint/paint_receiver.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/log/log.h"
#include "platform/math/geometry.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace np {

namespace {
// Receivers between OnEnable and OnDisable, across engines (each filters by its own). A
// receiver also leaves in its destructor, so nothing here can dangle.
std::vector<PaintReceiver*>& ActiveRegistry() {
    static std::vector<PaintReceiver*> registry;
    return registry;
}

// Erasing a pointer that is not listed does nothing, so OnDisable and the destructor can both call
// this for one receiver.
void Unregister(PaintReceiver* receiver) { std::erase(ActiveRegistry(), receiver); }
}  // namespace

PaintReceiver::~PaintReceiver() { Unregister(this); }

void PaintReceiver::OnEnable() {
    auto& registry = ActiveRegistry();
    // Without the search a repeated OnEnable would list the receiver twice, and ForEachActive
    // would call its function twice for it.
    if (std::find(registry.begin(), registry.end(), this) == registry.end()) registry.push_back(this);
    ShowPaint();
}

void PaintReceiver::OnDisable() { Unregister(this); }

void PaintReceiver::SetPaintTexture(std::shared_ptr<PaintTexture> texture) {
    texture_ = std::move(texture);
    // Forgetting the last problem lets the same one be logged again for the new texture.
    reported_.clear();
    ShowPaint();
}

void PaintReceiver::ShowPaint() {
    if (!showPaint || !texture_) return;
    MeshRenderer* renderer = gameObject().GetComponent<MeshRenderer>();
    if (!renderer) return;
    for (const std::shared_ptr<Material>& material : renderer->sharedMaterials()) {
        if (material) material->paintLayer = texture_->texture();
    }
}

std::shared_ptr<Mesh> PaintReceiver::mesh() const {
    const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

void PaintReceiver::ReportOnce(const std::string& problem) {
    // Only the latest problem is remembered, so repeated strokes log it once, while a different
    // problem in between makes it log again.
    if (reported_ == problem) return;
    reported_ = problem;
    Log::Warning("PaintReceiver on \"" + name() + "\": " + problem + "; it takes no paint");
}

PaintSurface* PaintReceiver::surface() {
    if (!texture_) {
        ReportOnce("no paint texture");
        return nullptr;
    }
    std::shared_ptr<Mesh> current = mesh();
    if (!current) {
        ReportOnce("no MeshFilter with a mesh on the object");
        return nullptr;
    }
    if (!surface_.IsBuiltFor(*current, texture_->width(), texture_->height())) {
        surface_.Build(*current, texture_->width(), texture_->height());
        // The surface recognises its mesh by address. Holding the mesh stops a new one from being
        // allocated at that address and being taken for it.
        surfaceMesh_ = std::move(current);
    }
    return &surface_;
}

bool PaintReceiver::WorldBounds(glm::vec3& lo, glm::vec3& hi) {
    PaintSurface* s = surface();
    if (!s || s->empty()) return false;
    const glm::mat4 m = transform().localToWorldMatrix();
    const glm::vec3 bmin = s->localBounds().min();
    const glm::vec3 bmax = s->localBounds().max();
    lo = glm::vec3(std::numeric_limits<float>::max());
    hi = glm::vec3(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        // Under rotation any corner can become the outermost, so all eight are transformed.
        const glm::vec3 corner = BoxCorner(bmin, bmax, i);
        const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return true;
}

PaintSurface::Result PaintReceiver::Paint(const PaintStroke& stroke) {
    if (!acceptsPaint()) return {};
    glm::vec3 lo, hi;
    if (!WorldBounds(lo, hi)) return {};
    // A cheap box test first: most receivers (the other nails) are far from the brush.
    const float r = stroke.brush.radius;
    const glm::vec3 slo = glm::min(stroke.segment.from, stroke.segment.to) - glm::vec3(r);
    const glm::vec3 shi = glm::max(stroke.segment.from, stroke.segment.to) + glm::vec3(r);
    for (int a = 0; a < 3; ++a) {
        // Boxes that merely touch pass; a NaN bound fails the comparison and rejects the stroke.
        if (!(shi[a] >= lo[a] && slo[a] <= hi[a])) return {};
    }
    return surface_.Paint(stroke, transform().localToWorldMatrix(), *texture_);
}

PaintReceiver* PaintReceiver::FindFirst(const GameObject& root, bool includeInactive) {
    return root.GetComponentInChildren<PaintReceiver>(includeInactive);
}

bool PaintReceiver::IsPaintable(const GameObject& object) { return object.GetComponent<PaintReceiver>() != nullptr; }

const std::vector<PaintReceiver*>& PaintReceiver::Registered() { return ActiveRegistry(); }

}  // namespace np
