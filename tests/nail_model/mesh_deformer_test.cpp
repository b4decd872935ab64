// Wearing a layer mesh down at a tool's contact: the object's own copy, the nearest vertex in
// world space, the push in mesh space, and the collider following the new shape.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "nail_model/mesh_deformer.h"
#include "platform/log/log.h"
#include "platform/physics/physics_scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace nail_model_test {
namespace {

using Prefabs::NailSet::MeshDeformer;

// Keeps the last contact its object (the file) had.
class LastContact : public np::Component, public np::CollisionListener {
public:
    std::optional<np::Collision> last;
    void OnCollisionEnter(const np::Collision& c) override { last = c; }
    void OnCollisionStay(const np::Collision& c) override { last = c; }
};

constexpr std::uint32_t kCentre = 12;  // the middle vertex of a 4 x 4 grid

class MeshDeformerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A nail layer mesh shared with the template: a grid with its middle vertex listed
        // twice (a seam), placed moved, turned and scaled.
        templateMesh = np::testing::GridMesh(4, 1.0f);
        std::vector<glm::vec3> v = templateMesh->vertices();
        v.push_back(v[kCentre]);
        templateMesh->SetVertices(v);
        original = v;
        nail = &CreateNail("Nail3", templateMesh);

        np::GameObject& file = scene.Object("Filer", {3.0f, 0.05f, 1.0f});
        file.AddComponent<np::BoxCollider>(glm::vec3(0.0f), glm::vec3(0.4f, 0.2f, 0.4f));
        file.AddComponent<np::Rigidbody>()->SetKinematic(true);
        contacts = file.AddComponent<LastContact>();
        deformer = file.AddComponent<MeshDeformer>();
        scene.Steps(2);
        ASSERT_TRUE(contacts->last.has_value()) << "the file touches the nail";
        ASSERT_EQ(contacts->last->gameObject(), nail);
    }

    np::GameObject& CreateNail(const char* name, std::shared_ptr<np::Mesh> mesh) {
        np::GameObject& object = scene.Object(name, {3.0f, 0.0f, 1.0f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)),
                                              glm::vec3(2.0f));
        object.AddComponent<np::MeshFilter>(std::move(mesh));
        object.AddComponent<np::MeshRenderer>(std::make_shared<np::Material>());
        object.AddComponent<np::MeshCollider>();
        return object;
    }
    glm::vec3 WorldOf(std::uint32_t index) const { return nail->transform().TransformPoint(original[index]); }
    float Dt() { return static_cast<float>(scene.engine.time().deltaTime); }

    np::testing::PhysicsScene scene;
    std::shared_ptr<np::Mesh> templateMesh;
    std::vector<glm::vec3> original;
    np::GameObject* nail = nullptr;
    LastContact* contacts = nullptr;
    MeshDeformer* deformer = nullptr;
};

TEST_F(MeshDeformerTest, FirstContactTakesTheObjectsOwnCopyAndLeavesTheTemplatesMeshAlone) {
    deformer->DeformMesh(*contacts->last, WorldOf(kCentre), {0, -1, 0}, 1.0f, nullptr);
    auto* filter = nail->GetComponent<np::MeshFilter>();
    ASSERT_NE(deformer->MeshToDeform(), nullptr);
    EXPECT_NE(deformer->MeshToDeform(), templateMesh);
    EXPECT_EQ(deformer->MeshToDeform(), filter->sharedMesh()) << "the nail shows the worn copy";
    EXPECT_TRUE(deformer->MeshToDeform()->isDynamic());
    EXPECT_FALSE(templateMesh->isDynamic());
    EXPECT_EQ(templateMesh->vertices(), original) << "other nail sets built from the template keep their shape";
    auto* collider = nail->GetComponent<np::MeshCollider>();
    EXPECT_EQ(deformer->objectMeshCollider.get(), collider);
    EXPECT_EQ(collider->sharedMesh(), deformer->MeshToDeform());
}

TEST_F(MeshDeformerTest, NearestVertexIsFoundInWorldSpaceAndTheLowestIndexWinsATie) {
    const np::Collision& contact = *contacts->last;
    for (std::uint32_t i : {0u, 4u, 7u, 20u, 24u}) {
        EXPECT_EQ(deformer->FindNearestVertex(WorldOf(i) + glm::vec3(0.01f, 0.02f, 0.0f), original, contact),
                  static_cast<int>(i));
    }
    // The seam: the middle vertex and its copy at the end are equally near.
    EXPECT_EQ(deformer->FindNearestVertex(WorldOf(kCentre), original, contact), static_cast<int>(kCentre));
    // Far from everything, still the nearest; and an empty list gives index 0.
    const glm::vec3 far = nail->transform().TransformPoint(original[0] + glm::vec3(-50, 0, -50));
    EXPECT_EQ(deformer->FindNearestVertex(far, original, contact), 0);
    EXPECT_EQ(deformer->FindNearestVertex(WorldOf(7), {}, contact), 0);
    // In mesh space the answer would differ: the nail is moved, turned and doubled.
    EXPECT_NE(deformer->FindNearestVertex(original[7], original, contact), 7);
}

TEST_F(MeshDeformerTest, PushAddsDirectionTimesFrameTimeTimesSpeedToTheMeshSpacePosition) {
    const glm::vec3 direction(0.0f, -1.0f, 0.5f);
    deformer->DeformMesh(*contacts->last, WorldOf(7) + glm::vec3(0, 0.01f, 0), direction, 3.0f, nullptr);
    const std::vector<glm::vec3>& v = deformer->MeshToDeform()->vertices();
    const glm::vec3 pushed = original[7] + direction * Dt() * 3.0f;  // not turned or scaled
    EXPECT_EQ(deformer->oldVertexPosition, original[7]);
    EXPECT_EQ(deformer->newVertexPosition, pushed);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i == 7) {
            EXPECT_EQ(v[i], pushed);
        } else {
            EXPECT_EQ(v[i], original[i]) << "only one vertex moves, vertex " << i;
        }
    }
    // Normals and bounds follow the new shape.
    EXPECT_LT(deformer->MeshToDeform()->bounds().min().y, -0.05f);
    // The faces between the pushed vertex and its neighbour tilt, and so does the neighbour's normal.
    EXPECT_GT(std::abs(deformer->MeshToDeform()->normals()[8].x), 0.01f);
}

TEST_F(MeshDeformerTest, ColliderMeetsTheWornShapeRightAway) {
    auto* collider = nail->GetComponent<np::MeshCollider>();
    const glm::vec3 above = WorldOf(7) + glm::vec3(0, 1, 0);
    np::RaycastHit hit;
    ASSERT_TRUE(collider->Raycast({above, {0, -1, 0}}, hit, 5.0f));
    const float before = hit.point.y;
    // Ten contact frames at the same spot wear the same vertex down.
    for (int i = 0; i < 10; ++i) deformer->DeformMesh(*contacts->last, WorldOf(7), {0, -1, 0}, 0.5f, nullptr);
    ASSERT_TRUE(collider->Raycast({above, {0, -1, 0}}, hit, 5.0f));
    // Ten pushes of 0.5 x dt in mesh units, doubled by the nail's scale.
    EXPECT_NEAR(hit.point.y, before - 10 * 0.5f * Dt() * 2.0f, 1e-4f);
}

TEST_F(MeshDeformerTest, LaterContactsKeepWearingTheFirstMesh) {
    deformer->DeformMesh(*contacts->last, WorldOf(kCentre), {0, -1, 0}, 1.0f, nullptr);
    const std::shared_ptr<np::Mesh> first = deformer->MeshToDeform();

    auto otherMesh = np::testing::GridMesh(4, 1.0f);
    const std::vector<glm::vec3> otherBefore = otherMesh->vertices();
    np::GameObject& other = CreateNail("Nail4", otherMesh);
    nail->SetActive(false);
    contacts->last.reset();
    scene.Steps(2);
    ASSERT_TRUE(contacts->last.has_value());
    ASSERT_EQ(contacts->last->gameObject(), &other);
    deformer->DeformMesh(*contacts->last, WorldOf(0), {0, -1, 0}, 1.0f, nullptr);
    EXPECT_EQ(deformer->MeshToDeform(), first);
    EXPECT_EQ(otherMesh->vertices(), otherBefore);
    EXPECT_NE(first->vertices()[0], original[0]);
    EXPECT_EQ(deformer->collisionInfo.gameObject(), &other) << "the last contact is remembered";
}

TEST_F(MeshDeformerTest, ContactWithSomethingWithoutAMeshIsReportedAndChangesNothing) {
    np::LogCapture log;
    nail->GetComponent<np::MeshFilter>()->SetSharedMesh(nullptr);
    deformer->DeformMesh(*contacts->last, WorldOf(kCentre), {0, -1, 0}, 1.0f, nullptr);
    EXPECT_EQ(deformer->MeshToDeform(), nullptr);
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "Nail3"));
    EXPECT_EQ(templateMesh->vertices(), original);
}

}  // namespace
}  // namespace nail_model_test
