#include "nail_model/nail_counted_surface.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Prefabs::NailSet {

CountedSurfaceRule HandsViewCountedSurface() {
    // The nails' layer is the space of the hands' NailSpawnPoint: x the customer's right, y up
    // from the table top, z along her fingers towards the player. The hands view looks down at
    // 75 degrees from the player's side; the tools ride just over the crowns and lay a full coat
    // some 0.3 below their tips.
    CountedSurfaceRule rule;
    rule.towardsViewer = glm::normalize(glm::vec3(0.0f, 0.966f, 0.259f));
    rule.minFacing = 0.5f;
    rule.reachBelowCrown = 0.25f;
    return rule;
}

std::shared_ptr<np::Mesh> CountedNailSurface(const np::Mesh& nails, const CountedSurfaceRule& rule) {
    auto counted = std::make_shared<np::Mesh>(nails.name + ".Counted");
    if (nails.vertices().empty()) return counted;
    const std::vector<glm::vec3>& v = nails.vertices();
    const std::vector<glm::vec3>& n = nails.normals();
    const std::vector<glm::vec2>& uv = nails.uv();
    if (n.size() != v.size()) {
        counted->Append(nails);
        return counted;
    }
    const glm::vec3 viewer = glm::normalize(rule.towardsViewer);
    float crown = v.front().y;
    for (const glm::vec3& p : v) crown = std::max(crown, p.y);
    const float lowest = crown - rule.reachBelowCrown;
    std::vector<std::uint32_t> kept;
    for (int sub = 0; sub < nails.subMeshCount(); ++sub) {
        const std::vector<std::uint32_t>& tris = nails.triangles(sub);
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            const std::uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
            if (a >= v.size() || b >= v.size() || c >= v.size()) continue;
            const glm::vec3 normal = n[a] + n[b] + n[c];
            const float length = glm::length(normal);
            if (!(length > 0.0f) || glm::dot(normal / length, viewer) < rule.minFacing) continue;
            if ((v[a].y + v[b].y + v[c].y) / 3.0f < lowest) continue;
            kept.insert(kept.end(), {a, b, c});
        }
    }
    counted->SetVertices(v);
    counted->SetNormals(n);
    if (uv.size() == v.size()) counted->SetUV(uv);
    counted->SetTriangles(std::move(kept));
    counted->RecalculateBounds();
    return counted;
}

}  // namespace Prefabs::NailSet
