/*
 * Fingerprints each object of a frame twice, once for its full look and once for its outline, and
 * compares both with the values stored for its renderer to count unchanged frames. Update must run
 * once per frame, because a gap in the frame numbers restarts the counts. Objects need a mesh and
 * a renderer, which are read unchecked.
 */
#include "platform/render/motion_tracker.h"

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace np {

namespace {
void AddTexture(RenderHash& h, const std::shared_ptr<Texture>& t) {
    h.Add(t.get());
    // Painting in place keeps the pointer, so only the revision reveals it.
    if (t) h.Add(t->revision());
}
}  // namespace

std::uint64_t MotionTracker::Appearance(const RenderObject& o) {
    RenderHash h;
    h.Add(o.model);
    h.Add(o.mesh.get());
    h.Add(o.mesh->revision());
    h.Add(o.renderer->blendShapeRevision());
    h.Add(o.renderer->castShadows);
    h.Add(o.renderer->receiveShadows);
    h.Add(o.layer);
    for (const auto& m : o.renderer->sharedMaterials()) {
        // Hashed even when null, so emptying a slot counts as a change.
        h.Add(m.get());
        if (!m) continue;
        h.Add(m->color);
        h.Add(m->gloss);
        h.Add(m->paintGloss);
        h.Add(m->wrap);
        h.Add(m->rim);
        h.Add(m->emission);
        h.Add(m->alphaBlend);
        h.Add(m->doubleSided);
        AddTexture(h, m->mainTexture);
        AddTexture(h, m->paintLayer);
    }
    return h.value;
}

// Leaves out colours, gloss and textures, so fresh paint resets the appearance count but not this
// one. Materials count only as see-through or not: alpha going from 1 to 0.5 changes the result.
std::uint64_t MotionTracker::Silhouette(const RenderObject& o) {
    RenderHash h;
    h.Add(o.model);
    h.Add(o.mesh.get());
    h.Add(o.mesh->revision());
    h.Add(o.renderer->blendShapeRevision());
    h.Add(o.renderer->castShadows);
    h.Add(o.layer);
    for (const auto& m : o.renderer->sharedMaterials()) h.Add(m && m->isTransparent());
    return h.value;
}

void MotionTracker::Update(RenderScene& scene) {
    ++frame_;
    for (RenderObject& o : scene.objects) {
        o.appearance = Appearance(o);
        o.silhouette = Silhouette(o);
        // A new entry has seenFrame 0, which means never seen, as frame numbers start at 1.
        Entry& e = entries_[o.renderer];
        // A renderer made at the address of one that is gone starts afresh.
        if (e.seenFrame != 0 && e.token.expired()) e = Entry();
        const bool seenLastFrame = e.seenFrame + 1 == frame_;
        const bool firstSeen = e.seenFrame == 0;
        e.stillFrames = seenLastFrame && e.appearance == o.appearance ? e.stillFrames + 1 : 0;
        e.silhouetteStillFrames = seenLastFrame && e.silhouette == o.silhouette ? e.silhouetteStillFrames + 1 : 0;
        // Once set, this stays set. Returning after a missed frame also sets it, since the counts
        // restart at 0.
        e.changed = !firstSeen && (e.changed || e.stillFrames == 0 || e.silhouetteStillFrames == 0);
        e.appearance = o.appearance;
        e.silhouette = o.silhouette;
        e.seenFrame = frame_;
        e.token = o.renderer->LifeToken();
        // An unchanged newcomer reports 18, then 19; after a change it reports 0, then 1.
        const int headStart = e.changed ? 0 : kNewcomerHeadStart;
        o.stillFrames = e.stillFrames + headStart;
        o.silhouetteStillFrames = e.silhouetteStillFrames + headStart;
    }
    if (frame_ % 120 == 0) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            // At frame 240, an entry last seen at 239 stays and one from 238 goes; if its object
            // returns, it counts as a newcomer.
            it = it->second.token.expired() || it->second.seenFrame + 1 < frame_ ? entries_.erase(it) : std::next(it);
        }
    }
}

}  // namespace np
