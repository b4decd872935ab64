// The authored tools: the shape targets and materials their components drive, and their tips.
#include <string>

#include "interaction/interactable_entity.h"
#include "nail_model/authored_models_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "tools/tool_alignment.h"

namespace {

// Vertices a shape target moves, by sub-mesh.
std::vector<int> MovedPerSubMesh(const np::Mesh& mesh, int target) {
    std::vector<int> moved(static_cast<std::size_t>(mesh.subMeshCount()), 0);
    // Maps each vertex to the sub-mesh whose triangles use it. A vertex used by two sub-meshes
    // counts for the later one, because the later pass overwrites the entry.
    std::vector<int> subMeshOf(mesh.vertices().size(), -1);
    for (int s = 0; s < mesh.subMeshCount(); ++s)
        for (std::uint32_t i : mesh.triangles(s)) subMeshOf[i] = s;
    const auto& deltas = mesh.blendShapes()[static_cast<std::size_t>(target)].deltaVertices;
    // Shifts of 0.0001 or less count as not moved, so rounding noise in the model does not pass
    // for bending.
    for (std::size_t i = 0; i < deltas.size(); ++i)
        if (glm::length(deltas[i]) > 1e-4f) ++moved[static_cast<std::size_t>(subMeshOf[i])];
    return moved;
}

TEST_F(AuthoredModelsTest, CottonPadSmearsTheWayItMovesAndSquashesWhenPressed) {
    np::GameObject& tool = Spawn("Tool.NailPolishRemover");
    const auto pad = MeshOf(At(tool, "CottonPad"));
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(pad->blendShapeCount(), 5);
    // Targets 0..4: towards +z, +x, pressed, -x, -z. The top of the pad moves most.
    std::size_t top = 0;
    // Finds the highest vertex, the first one if several are equally high; it stands for the whole
    // pad below.
    for (std::size_t i = 0; i < pad->vertices().size(); ++i)
        if (pad->vertices()[i].y > pad->vertices()[top].y) top = i;
    const glm::vec3 expected[] = {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 0, -1}};
    for (int k = 0; k < 5; ++k) {
        const glm::vec3 d = pad->blendShapes()[static_cast<std::size_t>(k)].deltaVertices[top];
        // 0.7 is the cosine of about 45 degrees, so a target may stray that far from its axis. A
        // top vertex that does not move fails too, because normalizing a zero vector gives no
        // number that compares as greater.
        EXPECT_GT(glm::dot(glm::normalize(d), expected[k]), 0.7f) << "target " << k;
    }
    EXPECT_NE(At(tool, "PaintTip"), nullptr);
    // Below -0.99 the tip's forward is within about 8 degrees of straight down.
    EXPECT_LT(glm::dot(At(tool, "PaintTip")->transform().forward(), glm::vec3(0, 1, 0)), -0.99f) << "the tip looks down";
}

TEST_F(AuthoredModelsTest, PolishBrushCarriesTheColourOnItsThirdMaterialAndBendsOnlyItsBristles) {
    for (const char* name : {"Tool.NailPolish", "Tool.NailArtBrush"}) {
        SCOPED_TRACE(name);
        const bool art = std::string(name) == "Tool.NailArtBrush";
        np::GameObject& tool = Spawn(name);
        np::GameObject* brush = At(tool, "Brush");
        ASSERT_NE(brush, nullptr);
        const auto mesh = MeshOf(brush);
        const auto& materials = brush->GetComponent<np::MeshRenderer>()->sharedMaterials();
        // The index serves twice: for the material's name here and, further down, for the one
        // sub-mesh that may bend.
        const std::size_t colourIndex = art ? 0 : 2;  // the art brush colours its first material
        ASSERT_GT(materials.size(), colourIndex);
        EXPECT_EQ(materials[colourIndex]->name, "PolishColor");
        ASSERT_EQ(mesh->blendShapeCount(), 2);
        for (int k = 0; k < 2; ++k) {
            const auto moved = MovedPerSubMesh(*mesh, k);
            for (std::size_t s = 0; s < moved.size(); ++s) {
                if (s == colourIndex) EXPECT_GT(moved[s], 10);
                else EXPECT_EQ(moved[s], 0) << "sub-mesh " << s;
            }
        }
        // The two bristle shapes bend opposite ways.
        const auto& a = mesh->blendShapes()[0].deltaVertices;
        const auto& b = mesh->blendShapes()[1].deltaVertices;
        // The sum runs over all vertices, so the shapes must oppose each other on the whole, not
        // at every vertex. Shifts of +0.1 and -0.1 along one axis add -0.01.
        float dot = 0.0f;
        for (std::size_t i = 0; i < a.size(); ++i) dot += glm::dot(a[i], b[i]);
        EXPECT_LT(dot, 0.0f);
        EXPECT_NE(At(tool, "PaintTip"), nullptr);
        EXPECT_NEAR(glm::length(At(tool, "PaintTip")->transform().position()), 0.0f, 1e-4f) << "the tip is the origin";
    }
}

TEST_F(AuthoredModelsTest, ClipperBladesSpanTheJawAndStandTheCutAcrossTheNail) {
    np::GameObject& tool = Spawn("Tool.NailCutter");
    np::GameObject* a = At(tool, "PointA");
    np::GameObject* b = At(tool, "PointB");
    ASSERT_TRUE(a && b);
    const glm::vec3 across = b->transform().position() - a->transform().position();
    // The points must lie apart for the next step as well: with a zero vector the cross product
    // would have no direction.
    EXPECT_GT(glm::length(across), 0.4f);
    // The cut plane holds A, B and A's forward: upright, across the tool's own forward.
    const glm::vec3 normal = glm::normalize(glm::cross(across, a->transform().forward()));
    // The normal's sign depends on the order of A and B, so only its size counts. Above 0.99 the
    // cut plane is within about 8 degrees of square to the tool's forward.
    EXPECT_GT(std::abs(glm::dot(normal, tool.transform().forward())), 0.99f);
    for (const char* name : {"Tool.NailFiler", "Tool.CuticlePusher"}) {
        np::GameObject& other = Spawn(name);
        ASSERT_GT(other.transform().childCount(), 0) << name;
        EXPECT_NE(MeshOf(&other.transform().GetChild(0)->gameObject()), nullptr) << name;
    }
}

}  // namespace

namespace {

// The emery board is the tool that turns to face the nail it is brought to: it carries the
// alignment with the box, body and pickable entity the alignment works through; the tools
// that must keep their heading do not.
TEST_F(AuthoredModelsTest, OnlyTheFilerTurnsToFaceTheNailItIsBroughtTo) {
    for (const char* name : {"Tool.NailFiler", "Tool.NailPolishRemover", "Tool.NailPolish", "Tool.NailCutter"}) {
        SCOPED_TRACE(name);
        np::GameObject& tool = Spawn(name);
        const bool filer = std::string(name) == "Tool.NailFiler";
        EXPECT_EQ(tool.GetComponent<ToolAlignment>() != nullptr, filer);
        if (!filer) continue;
        ASSERT_NE(tool.GetComponent<np::BoxCollider>(), nullptr);
        const auto* body = tool.GetComponent<np::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic()) << "physics takes it over only while it touches a nail";
        EXPECT_FALSE(body->useGravity());
        EXPECT_NE(tool.GetComponent<Interaction::InteractableEntity>(), nullptr);
    }
}

}  // namespace
