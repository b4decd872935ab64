/*
 * Collects what is to be drawn from the loaded scenes into one RenderScene. GatherRenderScene
 * walks the live, active objects, sorts their enabled components into cameras, lights, particle
 * batches and mesh objects, and works out each drawn mesh's matrices and world box. Lights are
 * only reduced to key, fill and points after the walk, because choosing them needs the full list.
 * The frustum functions test such world boxes against a view. The output holds raw component
 * pointers, so it must not outlive the components.
 */
#include "platform/render/render_scene.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_batch.h"
#include "platform/render/render_environment.h"

namespace np {

namespace {
glm::vec3 Rgb(const Color& c, float intensity = 1.0f) { return glm::vec3(c.r, c.g, c.b) * intensity; }

void GatherLights(const std::vector<Light*>& lights, RenderEnvironment* environment, RenderLights& out) {
    out = RenderLights();
    if (environment) {
        out.sky = Rgb(environment->skyColor, environment->ambientIntensity);
        out.ground = Rgb(environment->groundColor, environment->ambientIntensity);
        out.rim = Rgb(environment->rimColor);
    }
    // The key light is the first directional light that casts shadows, else the brightest.
    const Light* key = nullptr;
    // Shadow casting outranks brightness: a shadow caster of intensity 1 beats a plain light of 5.
    // Between two of the same kind the brighter wins, and on a tie the earlier one stays.
    for (const Light* l : lights) {
        if (l->type != Light::Type::Directional) continue;
        if (!key || (l->castsShadows && !key->castsShadows) ||
            (l->castsShadows == key->castsShadows && l->intensity > key->intensity)) {
            key = l;
        }
    }
    const Light* fill = nullptr;
    for (const Light* l : lights) {
        // The brightest remaining directional light becomes the fill; further directional lights
        // add nothing to the output.
        if (l->type == Light::Type::Directional && l != key && (!fill || l->intensity > fill->intensity)) fill = l;
    }
    for (const Light* l : lights) {
        const glm::vec3 color = Rgb(l->color, l->intensity);
        if (l->type == Light::Type::Directional) {
            const glm::vec3 dir = glm::normalize(l->transform().forward());
            if (l == key) {
                out.hasKey = true;
                out.keyCastsShadows = l->castsShadows;
                out.keyDirection = dir;
                out.keyColor = color;
                out.shadowStrength = std::clamp(l->shadowStrength, 0.0f, 1.0f);
                out.shadowSoftness = std::max(l->shadowSoftness, 0.0f);
            } else if (l == fill) {
                out.fillDirection = dir;
                out.fillColor = color;
            }
        } else if (out.pointCount < RenderLights::kMaxPoints && l->range > 0.0f && l->intensity > 0.0f) {
            out.pointPosition[out.pointCount] = l->transform().position();
            out.pointRange[out.pointCount] = l->range;
            out.pointColor[out.pointCount] = color;
            ++out.pointCount;
        }
    }
}
}  // namespace

Bounds TransformBounds(const Bounds& local, const glm::mat4& model) {
    // Centre moves with the matrix; the half size spreads over the axes by |M|.
    const glm::vec3 centre = glm::vec3(model * glm::vec4(local.center, 1.0f));
    glm::vec3 extents(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // glm stores columns first, so model[k][axis] is how far local axis k reaches along world
        // axis `axis`. The absolute value stops opposite signs cancelling. A box of half size (1,
        // 2, 3) turned 90 degrees about z becomes (2, 1, 3).
        for (int k = 0; k < 3; ++k) extents[axis] += std::abs(model[k][axis]) * local.extents[k];
    }
    Bounds out;
    out.center = centre;
    out.extents = extents;
    return out;
}

// Takes the planes from the matrix rows, with normals pointing inwards: row3 + row0 >= 0 is the
// clip test x >= -w. The near plane, row3 + row2, assumes depth from -w to w. The planes are not
// normalised, which is enough for a test that only looks at the sign.
Frustum Frustum::FromMatrix(const glm::mat4& m) {
    Frustum f;
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    f.planes[0] = row3 + row0;
    f.planes[1] = row3 - row0;
    f.planes[2] = row3 + row1;
    f.planes[3] = row3 - row1;
    f.planes[4] = row3 + row2;
    f.planes[5] = row3 - row2;
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const glm::vec4& p : planes) {
        const glm::vec3 n(p);
        // The box's half size measured along the plane normal. If even its furthest corner is
        // behind one plane, the box is out. A box outside near a frustum corner can still pass, so
        // true means "may be visible".
        const float reach = glm::dot(glm::abs(n), box.extents);
        if (glm::dot(n, box.center) + p.w + reach < 0.0f) return false;
    }
    return true;
}

void GatherRenderScene(Engine& engine, RenderScene& out) {
    // The caller's object is reused, so everything from the last gathering has to go first;
    // clear() keeps the vectors' memory for the next fill.
    out.cameras.clear();
    out.objects.clear();
    out.particles.clear();
    out.hasBounds = false;
    out.bounds = Bounds();

    std::vector<Light*> lights;
    RenderEnvironment* environment = nullptr;
    for (Scene* scene : engine.loadedScenes()) {
        for (const auto& object : scene->objects()) {
            if (!object->IsAlive() || !object->activeInHierarchy()) continue;
            MeshFilter* filter = nullptr;
            MeshRenderer* renderer = nullptr;
            for (const auto& component : object->components()) {
                Component* c = component.get();
                if (!c->IsAlive() || !c->enabled()) continue;
                if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
                    // Only the first enabled renderer on an object counts; a second one is
                    // ignored. The same goes for the filter.
                    if (!renderer) renderer = r;
                } else if (auto* f = dynamic_cast<MeshFilter*>(c)) {
                    if (!filter) filter = f;
                } else if (auto* cam = dynamic_cast<Camera*>(c)) {
                    out.cameras.push_back(cam);
                } else if (auto* light = dynamic_cast<Light*>(c)) {
                    lights.push_back(light);
                } else if (auto* batch = dynamic_cast<ParticleBatch*>(c)) {
                    if (!batch->particles.empty()) out.particles.push_back(batch);
                } else if (auto* env = dynamic_cast<RenderEnvironment*>(c)) {
                    if (!environment) environment = env;
                }
            }
            // A mesh filter is a holder, drawn whether or not its own flag is set.
            if (!renderer) continue;
            if (!filter) filter = object->GetComponent<MeshFilter>();
            if (!filter || !filter->sharedMesh() || filter->sharedMesh()->vertexCount() == 0) continue;
            // This reference holds only until the next emplace_back, so the item is filled
            // completely within this pass of the loop.
            RenderObject& item = out.objects.emplace_back();
            item.renderer = renderer;
            item.mesh = filter->sharedMesh();
            item.model = object->transform().localToWorldMatrix();
            const glm::mat3 linear(item.model);
            // A negative determinant means the object is mirrored, as with scale (-1, 1, 1), which
            // reverses the winding of its triangles.
            item.mirrored = glm::determinant(linear) < 0.0f;
            // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
            // scale (2, 1, 1) multiplies a normal's x by 0.5. The results are not unit length.
            item.normalMatrix = glm::transpose(glm::inverse(linear));
            // A mesh whose bounds were never worked out cannot be culled safely.
            const Bounds& local = item.mesh->bounds();
            item.cullable = local.extents != glm::vec3(0.0f) || local.center != glm::vec3(0.0f);
            // Without usable bounds the object still counts towards the scene's box, as a single
            // point at its origin.
            item.worldBounds = item.cullable ? TransformBounds(local, item.model)
                                             : Bounds(glm::vec3(item.model[3]), glm::vec3(0.0f));
            item.layer = object->layer();
            // One transparent material marks the whole object as transparent; empty material slots
            // are skipped.
            for (const auto& m : renderer->sharedMaterials()) item.transparent = item.transparent || (m && m->isTransparent());
            // The first object sets the box outright; growing the default one would pull its own
            // centre into the result.
            if (out.hasBounds) {
                out.bounds.Encapsulate(item.worldBounds);
            } else {
                out.bounds = item.worldBounds;
                out.hasBounds = true;
            }
        }
    }
    // Lower depth comes first. The stable sort keeps cameras of equal depth in scene order, so
    // their order does not change from one call to the next.
    std::stable_sort(out.cameras.begin(), out.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    GatherLights(lights, environment, out.lights);
}

}  // namespace np
