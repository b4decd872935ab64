#include "nail_model/nail_paint_layer.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <limits>
#include <string>

#include "game_core/vocabulary/tags_and_layers.h"
#include "nail_model/nail_counted_surface.h"
#include "nail_model/nail_layer_paint_gate.h"
#include "nail_model/nail_shine_effect.h"
#include "nail_model/paint_completion_calculator.h"
#include "nail_model/unpainted_spot_glints.h"
#include "platform/log/log.h"
#include "platform/math/geometry.h"
#include "platform/paint/channel_counter.h"
#include "platform/paint/paint_receiver.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace Prefabs::NailSet {

namespace {
// A coat that leaves no gap a player can make out still misses a texel here and there where
// strokes meet or the brush rounds a nail's end: that much short of every counted texel is a
// fully painted layer.
constexpr float kLooksFullyCovered = 0.98f;

// Any colour will do under a missing look, as long as it is opaque: a clear old-polish layer
// would count as wiped before the pad touched it.
constexpr np::Rgba8 kFallbackOldPolish{200, 40, 74, 255};

// A spot in the middle of every counted triangle, with its texel: where glints can show.
std::vector<UnpaintedSpotGlints::Spot> SpotsOf(const np::Mesh& counted) {
    std::vector<UnpaintedSpotGlints::Spot> spots;
    const auto& v = counted.vertices();
    const auto& uv = counted.uv();
    if (uv.size() != v.size()) return spots;
    for (int sub = 0; sub < counted.subMeshCount(); ++sub) {
        const auto& t = counted.triangles(sub);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            const glm::vec2 c = (uv[t[i]] + uv[t[i + 1]] + uv[t[i + 2]]) / 3.0f;
            const int x = std::clamp(static_cast<int>(c.x * kNailPaintAtlasSize), 0, kNailPaintAtlasSize - 1);
            const int y = std::clamp(static_cast<int>((1.0f - c.y) * kNailPaintAtlasSize), 0, kNailPaintAtlasSize - 1);
            spots.push_back({(v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f,
                             static_cast<std::uint32_t>(y * kNailPaintAtlasSize + x)});
        }
    }
    return spots;
}

// "NailSet.Square/RemovableBase": which set and which layer a problem is in.
std::string Where(const np::GameObject& layer) {
    const np::Transform* parent = layer.transform().parent();
    return "nail layer \"" + (parent ? parent->gameObject().name() + "/" : std::string()) + layer.name() + "\"";
}
}  // namespace

NailPaintLayer SetUpNailPaintLayer(np::GameObject& layer, NailPaintRole role,
                                   const std::shared_ptr<np::Texture>& oldPolish) {
    const bool polish = role == NailPaintRole::Polish;
    const int physicsLayer = polish ? Enums::Layers::PaintableNailLayer : Enums::Layers::RemovableNailLayer;
    NailPaintLayer made;
    made.texture = np::PaintTexture::Create(layer.name() + ".Paint", kNailPaintAtlasSize, kNailPaintAtlasSize);
    made.texture->texture()->gpuReduction = kNailPaintGpuReduction;
    if (!polish) {
        if (oldPolish) {
            made.texture->CopyFrom(*oldPolish);
        } else {
            np::Log::Error(Where(layer) + ": no worn polish look to start with; it shows plain polish");
            made.texture->Clear(kFallbackOldPolish);
        }
    }

    // The part of the ten nails a player sees and reaches, as one mesh in the layer's space: the
    // counter's mask; and the box the shine spreads over.
    auto mask = std::make_shared<np::Mesh>(layer.name() + ".PaintMask");
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    const glm::mat4 toLayer = layer.transform().worldToLocalMatrix();
    int nails = 0;
    layer.SetLayer(physicsLayer);
    for (np::Transform* child : layer.transform().children()) {
        np::GameObject& nail = child->gameObject();
        const np::MeshFilter* filter = nail.GetComponent<np::MeshFilter>();
        if (!filter || !filter->sharedMesh()) {
            np::Log::Error(Where(layer) + ": \"" + nail.name() + "\" has no mesh; it takes no paint");
            continue;
        }
        const std::shared_ptr<np::Mesh>& mesh = filter->sharedMesh();
        nail.SetLayer(physicsLayer);
        nail.AddComponent<np::PaintReceiver>(made.texture);
        // Static: nothing pushes a nail, and bodies on twenty nail meshes cost far too much.
        nail.AddComponent<np::MeshCollider>(mesh);
        const glm::mat4 nailToLayer = toLayer * nail.transform().localToWorldMatrix();
        np::Mesh inLayer(nail.name());
        inLayer.Append(*mesh, nailToLayer);
        mask->Append(*CountedNailSurface(inLayer, HandsViewCountedSurface()));
        const glm::vec3 bmin = mesh->bounds().min(), bmax = mesh->bounds().max();
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner = np::BoxCorner(bmin, bmax, i);
            const glm::vec3 p = glm::vec3(nailToLayer * glm::vec4(corner, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        ++nails;
    }
    if (nails == 0) {
        np::Log::Error(Where(layer) + " has no nails to paint; no coverage measure");
        return made;
    }

    np::TexelCountRule rule;
    rule.channel = 3;
    rule.threshold = kNailPaintAlphaThreshold;
    // Old polish is measured by what has gone: texels of the nails whose alpha fell below.
    rule.comparison = polish ? np::TexelCountRule::Comparison::Above : np::TexelCountRule::Comparison::Below;
    made.counter = layer.AddComponent<np::ChannelCounter>(rule);
    made.counter->SetTexture(made.texture);
    made.counter->SetMaskMesh(mask);

    made.shine = &AddNailShineEffect(layer, lo, hi);

    made.calculator = layer.AddComponent<PaintCompletionCalculator>();
    made.calculator->paintCounter = np::Ref<np::ChannelCounter>(made.counter);
    // Full coverage is the counted surface of the ten nails, whatever the shape, less what a
    // coat that looks whole still misses.
    made.calculator->totalMeshLimit =
        std::round(static_cast<float>(made.counter->maskTexelCount()) * kLooksFullyCovered);
    made.calculator->ShineParticlesSystem = np::Ref<np::ParticleSystem>(made.shine);
    made.calculator->dontInvokeFinishActivity = polish;
    made.glints = layer.AddComponent<UnpaintedSpotGlints>();
    made.glints->measure = np::Ref<PaintCompletionCalculator>(made.calculator);
    made.glints->SetSpots(SpotsOf(*mask));
    layer.AddComponent<NailLayerPaintGate>();
    return made;
}

}  // namespace Prefabs::NailSet
