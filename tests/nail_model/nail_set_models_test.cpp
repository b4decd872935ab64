// The authored nail sets: layers and their shared materials, the paint atlas budget, the guides,
// and nails that sit on the customer's fingertips.
#include <algorithm>
#include <set>

#include "nail_model/authored_models_fixture.h"
#include "nail_model/nail_set.h"
#include "platform/paint/paint_receiver.h"
#include "platform/render/procedural/nail_mesh.h"

namespace {

// Distance from p to the triangle abc (Ericson's closest-point regions).
float DistanceToTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    // When both projections are zero or negative, p lies behind corner a along both edges, so a
    // itself is nearest. The tests at b and c follow the same pattern from their own corners.
    if (d1 <= 0 && d2 <= 0) return glm::distance(p, a);
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return glm::distance(p, b);
    // vc is the unscaled weight of corner c. At zero or below, p projects onto or beyond the ab
    // side, and the signs of d1 and d3 keep the foot between a and b. With a=(0,0,0), b=(2,0,0),
    // c=(0,2,0) and p=(1,-1,0), d1=2, d2=-2, d3=-2 and d4=-2 give vc=-8, so the foot is at 2/4 of
    // ab, (1,0,0), and the distance is 1.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return glm::distance(p, a + ab * (d1 / (d1 - d3)));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return glm::distance(p, c);
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return glm::distance(p, a + ac * (d2 / (d2 - d6)));
    const float va = d3 * d6 - d5 * d4;
    // d4 - d3 measures p from b along bc and d5 - d6 measures it from c back towards b. Together
    // they make the squared length of bc, so their ratio places the foot on that edge.
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return glm::distance(p, b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))));
    // With the corners and edges ruled out, p projects inside the triangle. Dividing by the sum of
    // the three weights turns them into barycentric coordinates of the projected point.
    const float denom = 1.0f / (va + vb + vc);
    return glm::distance(p, a + ab * (vb * denom) + ac * (vc * denom));
}

// Each name completes a template name such as "NailSet.Square".
constexpr const char* kShapes[] = {"Simple", "Square", "Squoval", "Stiletto"};
// The order is part of the check: entry i must match nailSetList[i]. Indices 0 and 1 are the
// layers that take paint, and index 5 is the dummy nail, which is looked up by number further
// down.
constexpr const char* kLayers[] = {"PaintableBase", "RemovableBase", "FilingLayer", "CuttingLayer",
                                   "MarkingLayer",  "DummyNail",     "CuticleLayer", "WornOffPolishLayer"};

TEST_F(AuthoredModelsTest, EveryNailSetHasItsEightLayersOfTenNailsSharingOneMaterialEach) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        np::GameObject& set = Spawn(std::string("NailSet.") + shape);
        auto* nailSet = set.GetComponent<Prefabs::NailSet::NailSet>();
        ASSERT_NE(nailSet, nullptr);
        // This has to stop the test on a mismatch, because the loop below indexes eight entries
        // without checking the size again.
        ASSERT_EQ(nailSet->nailSetList.size(), 8u);
        ASSERT_NE(nailSet->nailCleanTexture, nullptr);
        EXPECT_EQ(nailSet->nailWornOffTexture.size(), 3u);
        for (std::size_t i = 0; i < 8; ++i) {
            np::GameObject* layer = nailSet->nailSetList[i].NailLayerGameObjectReference.get();
            ASSERT_NE(layer, nullptr);
            EXPECT_EQ(layer->name(), kLayers[i]);
            ASSERT_EQ(layer->transform().childCount(), 10);
            // Collecting the material pointers in a set drops repeats, so ten renderers that share
            // one material leave a single entry. A nail with its own copy, even an identical one,
            // would raise the size to two.
            std::set<np::Material*> materials;
            for (int n = 0; n < 10; ++n) {
                np::GameObject& nail = layer->transform().GetChild(n)->gameObject();
                EXPECT_EQ(nail.name(), "Nail" + std::to_string(n));
                auto* renderer = nail.GetComponent<np::MeshRenderer>();
                ASSERT_NE(renderer, nullptr);
                materials.insert(renderer->sharedMaterial().get());
                EXPECT_EQ(nail.GetComponent<np::PaintReceiver>() != nullptr, i <= 1) << "only the paintable and removable layers take paint";
                if (std::string(kLayers[i]) == "CuttingLayer") {
                    EXPECT_EQ(nail.tag(), "Sliceable");
                    // The index list holds three entries per triangle, so the budget of 2000
                    // triangles allows up to 6000 indices.
                    EXPECT_LE(MeshOf(&nail)->triangles(0).size() / 3, 2000u) << "the slicer's budget";
                }
            }
            EXPECT_EQ(materials.size(), 1u) << kLayers[i] << ": one shared material per layer";
        }
        // Entry 5 is DummyNail. Its first nail stands for the whole layer here, since the loop
        // above has shown that the layer's nails share a material.
        EXPECT_EQ(nailSet->nailSetList[5].NailLayerGameObjectReference->transform().GetChild(0)->gameObject()
                      .GetComponent<np::MeshRenderer>()->sharedMaterial()->mainTexture,
                  nailSet->nailCleanTexture);
    }
}

TEST_F(AuthoredModelsTest, AFullyPaintedLayerCoversJustOverTheCompletionCount) {
    // The completion measure takes the ten nails' texels as a fully covered layer and finishes
    // above 99.2 percent of them; every shape offers about the same budget (at least the 90000
    // a layer was first authored for, and not many more), so a stroke moves the bar alike on
    // every shape.
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        np::GameObject& set = Spawn(std::string("NailSet.") + shape);
        for (const char* layer : {"PaintableBase", "RemovableBase"}) {
            long texels = 0;
            // The count is summed over the ten nails, so the range below is a budget for the layer
            // and averages 9000 to 9300 texels a nail. One nail may be larger if others make up
            // for it.
            for (int n = 0; n < 10; ++n) texels += np::CountCoveredTexels(*MeshOf(At(set, std::string(layer) + "/Nail" + std::to_string(n))), 1024);
            EXPECT_GE(texels, 90000) << layer;
            EXPECT_LE(texels, 93000) << layer;
        }
    }
}

TEST_F(AuthoredModelsTest, GuidePointsStandAtTheTipsAndLookIntoTheirNails) {
    for (const char* shape : kShapes) {
        SCOPED_TRACE(shape);
        np::GameObject& set = Spawn(std::string("NailSet.") + shape);
        np::GameObject* filing = At(set, "FilingGuide");
        np::GameObject* cutting = At(set, "CuttingGuide");
        ASSERT_TRUE(filing && cutting);
        EXPECT_EQ(filing->tag(), "FilingGuide");
        ASSERT_EQ(filing->transform().childCount(), 10);
        ASSERT_EQ(cutting->transform().childCount(), 10);
        for (int n = 0; n < 10; ++n) {
            const np::Transform& nail = At(set, "DummyNail/Nail" + std::to_string(n))->transform();
            const np::Transform& file = *filing->transform().GetChild(n);
            const np::Transform& cut = *cutting->transform().GetChild(n);
            EXPECT_EQ(file.gameObject().name(), std::to_string(n));
            // For unit vectors a dot product below -0.99 means the guide points opposite to the
            // nail's forward direction to within about 8 degrees.
            EXPECT_LT(glm::dot(file.forward(), nail.forward()), -0.99f) << "looks back along the nail, into it";
            // Both on the nail's middle line, the file beyond the overgrowth, the cut on the finished tip.
            const glm::vec3 f = nail.InverseTransformPoint(file.position()), c = nail.InverseTransformPoint(cut.position());
            // The guide points were brought into the dummy nail's local space, while these bounds
            // are in the local space of meshes from two other layers. Comparing them relies on
            // nails of the same number sharing one frame across the layers.
            const auto overgrown = MeshOf(At(set, "CuttingLayer/Nail" + std::to_string(n)))->bounds();
            const auto finished = MeshOf(At(set, "PaintableBase/Nail" + std::to_string(n)))->bounds();
            EXPECT_NEAR(f.x, 0.0f, 1e-4f);
            EXPECT_GT(f.z, overgrown.max().z);
            EXPECT_NEAR(c.z, finished.max().z, 0.01f);
        }
    }
}

TEST_F(AuthoredModelsTest, NailsSitOnTheFingertipsOfEveryCustomer) {
    for (const char* customer : {"Customer.Ordinary.A", "Customer.Ordinary.B", "Customer.Vip.C"}) {
        SCOPED_TRACE(customer);
        // The customer stands off the origin and is turned half round, so nails and skin can be
        // compared only after both are brought to world space.
        np::GameObject& model = Spawn(customer, {1.3f, 0.0f, -3.0f}, {0.0f, 180.0f, 0.0f});
        np::GameObject* anchor = At(model, "Hands/NailSpawnPoint");
        ASSERT_NE(anchor, nullptr);
        np::GameObject* set = engine->InstantiateUnder(*engine->templates().Find("NailSet.Square"), anchor->transform());
        np::GameObject* hand = At(model, "Hands/HandMeshes");
        const auto handMesh = MeshOf(hand);
        ASSERT_TRUE(set && handMesh);
        std::vector<glm::vec3> skin;
        // The vertices are transformed once and kept in mesh order, because the triangle indices
        // below look them up in this list.
        for (const glm::vec3& v : handMesh->vertices()) skin.push_back(hand->transform().TransformPoint(v));
        const auto& tris = handMesh->triangles(0);
        for (int n = 0; n < 10; ++n) {
            const np::Transform& nail = At(*set, "DummyNail/Nail" + std::to_string(n))->transform();
            // Just under the middle of the nail bed is the finger's skin.
            const glm::vec3 bed = nail.TransformPoint({0.0f, -0.03f, 0.2f});
            // Every triangle of the hand mesh is tried for each nail, starting from a distance
            // larger than any real one. Measuring to triangles rather than vertices keeps the
            // result right where a large triangle has no vertex near the nail.
            float nearest = 1e9f;
            for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
                nearest = std::min(nearest, DistanceToTriangle(bed, skin[tris[i]], skin[tris[i + 1]], skin[tris[i + 2]]));
            EXPECT_LT(nearest, 0.05f) << "nail " << n << " floats off its finger";
            // A dot product above 0.9 allows a tilt of roughly 25 degrees from straight up.
            EXPECT_GT(glm::dot(nail.up(), glm::vec3(0, 1, 0)), 0.9f) << "nail " << n << " faces up, towards the hands view";
        }
    }
}

}  // namespace
