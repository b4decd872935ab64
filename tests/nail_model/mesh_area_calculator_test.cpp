// The shrinking-mesh measure: twice the area in mesh units, strict threshold, one completion.
#include <gtest/gtest.h>

#include <memory>

#include "nail_model/completion_test_support.h"
#include "nail_model/mesh_area_calculator.h"
#include "platform/log/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace nail_model_test {
namespace {

using Prefabs::NailSet::MeshAreaCalculator;

// A right triangle with legs a (along x) and b (along z): twice its area is a * b.
std::shared_ptr<np::Mesh> Triangle(float a, float b) {
    // The edges from the origin are (0, 0, b) and (a, 0, 0), and their cross product is (0, a * b,
    // 0). With b = 1 the measured value is simply a, which the tests below use to set it.
    auto mesh = std::make_shared<np::Mesh>("Triangle");
    mesh->SetVertices({{0, 0, 0}, {0, 0, b}, {a, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    return mesh;
}

TEST(MeshAreaTest, TwiceTheAreaSummedOverEveryTriangleOfEverySubMesh) {
    EXPECT_FLOAT_EQ(MeshAreaCalculator::TwiceArea(*Triangle(2.0f, 3.0f)), 6.0f);

    // A unit square in two triangles facing opposite ways: lengths, not signed areas, are summed.
    np::Mesh square("Square");
    square.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    // The cross products are (0, 1, 0) and (0, -1, 0). Their lengths add up to 2, while signed
    // values would cancel to 0.
    square.SetTriangles({0, 2, 1, 0, 2, 3});
    EXPECT_FLOAT_EQ(MeshAreaCalculator::TwiceArea(square), 2.0f);

    // A tilted triangle in 3D: |(1,0,0) x (0,1,1)| = sqrt(2).
    np::Mesh tilted("Tilted");
    tilted.SetVertices({{1, 1, 1}, {2, 1, 1}, {1, 2, 2}});
    tilted.SetTriangles({0, 1, 2});
    EXPECT_FLOAT_EQ(MeshAreaCalculator::TwiceArea(tilted), std::sqrt(2.0f));

    // A second sub-mesh counts too; a triangle with a broken index does not.
    np::Mesh parts("Parts");
    parts.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 2}, {2, 0, 0}});
    parts.SetTriangles({0, 1, 2}, 0);
    // The first triangle has legs of 2 and adds 4. The second names vertex 9 of only five and is
    // left out, without costing its neighbour in the same sub-mesh.
    parts.SetTriangles({0, 3, 4, 0, 3, 9}, 1);
    EXPECT_FLOAT_EQ(MeshAreaCalculator::TwiceArea(parts), 1.0f + 4.0f);
}

class MeshAreaCalculatorTest : public ::testing::Test {
protected:
    // The level controller has to exist before a calculator completes, so that the completion is
    // counted.
    void SetUp() override { events = std::make_unique<CompletionEvents>(engine); }
    void TearDown() override { engine.Shutdown(); }

    MeshAreaCalculator& Measure(std::shared_ptr<np::Mesh> mesh, float threshold) {
        nail = &engine.CreateObject("FilingLayer/Nail0");
        // If the area were taken in world units, this scale would multiply it by 25 and the
        // thresholds would no longer fit.
        nail->transform().SetLocalScale(glm::vec3(5.0f));  // the area is taken in mesh units
        filter = nail->AddComponent<np::MeshFilter>(std::move(mesh));
        renderer = nail->AddComponent<np::MeshRenderer>(std::make_shared<np::Material>());
        auto* calculator = nail->AddComponent<MeshAreaCalculator>();
        // Takes the mesh from the filter on the same object, which is why the filter is added
        // first.
        calculator->UseMeshFilterOnThisObject();
        calculator->CompletionWhenAreaLessThan = threshold;
        return *calculator;
    }
    // The calculator measures during engine frames, so nothing is measured until a test steps or
    // calls it directly.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60.0);
    }

    np::Engine engine;
    std::unique_ptr<CompletionEvents> events;
    np::GameObject* nail = nullptr;
    np::MeshFilter* filter = nullptr;
    np::MeshRenderer* renderer = nullptr;
};

struct AreaCase {
    float area;  // twice the area of the measured triangle
    float threshold;
    bool completes;
};

class MeshAreaThreshold : public MeshAreaCalculatorTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(MeshAreaThreshold, CompletesOnTheFirstFrameStrictlyBelowTheThreshold) {
    const AreaCase& c = GetParam();
    MeshAreaCalculator& calculator = Measure(Triangle(c.area, 1.0f), c.threshold);
    Step();
    EXPECT_FLOAT_EQ(calculator.CalculatedArea, c.area);
    EXPECT_EQ(calculator.ActivityMarkedComplete, c.completes);
    EXPECT_EQ(events->finished, c.completes ? 1 : 0);
    EXPECT_EQ(renderer->enabled(), !c.completes);
}

// The last row has area 0 and threshold 0: even a vanished mesh does not complete, because 0 is
// not below 0.
INSTANTIATE_TEST_SUITE_P(Area, MeshAreaThreshold,
                         ::testing::Values(AreaCase{0.25f, 0.5f, true},  // already small: done at once
                                           AreaCase{0.5f, 0.5f, false},  // equal is not below
                                           AreaCase{0.75f, 0.5f, false}, AreaCase{0.0f, 0.0f, false}));

TEST_F(MeshAreaCalculatorTest, MeshWornDownBelowTheThresholdCompletesOnceAndMeasuringStops) {
    np::LogCapture log;
    MeshAreaCalculator& calculator = Measure(Triangle(2.0f, 1.0f), 0.5f);
    Step(3);
    EXPECT_FALSE(calculator.ActivityMarkedComplete);
    EXPECT_FLOAT_EQ(calculator.CalculatedArea, 2.0f);

    // The legs are now 0.4 and 1, so the measure falls from 2 to 0.4, below the threshold of 0.5.
    // The calculator notices it on the next frame without being told.
    filter->mesh()->SetVertices({{0, 0, 0}, {0, 0, 1}, {0.4f, 0, 0}});  // a tool took material off
    Step();
    EXPECT_TRUE(calculator.ActivityMarkedComplete);
    EXPECT_FLOAT_EQ(calculator.CalculatedArea, 0.4f);
    EXPECT_EQ(events->finished, 1);
    EXPECT_FALSE(renderer->enabled()) << "the worn-down piece dissolves";
    EXPECT_TRUE(log.Contains(np::LogLevel::Debug, "Marking ActivityComplete due to mesh area reduced to 0.5"));

    // The mesh shrinks again to 0.1. A calculator still at work would show that value or report a
    // second completion.
    filter->mesh()->SetVertices({{0, 0, 0}, {0, 0, 1}, {0.1f, 0, 0}});
    Step(5);
    EXPECT_FLOAT_EQ(calculator.CalculatedArea, 0.4f) << "no more measuring after completion";
    EXPECT_EQ(events->finished, 1);
}

TEST_F(MeshAreaCalculatorTest, MeshStaysShownWhenNotToDissolve) {
    MeshAreaCalculator& calculator = Measure(Triangle(0.1f, 1.0f), 0.5f);
    // Must be set before the first step, since this mesh starts below the threshold and completes
    // on that frame.
    calculator.DissolveMeshWhenActivityCompleted = false;
    Step();
    EXPECT_TRUE(calculator.ActivityMarkedComplete);
    EXPECT_TRUE(renderer->enabled());
}

TEST_F(MeshAreaCalculatorTest, CheckCompletionTestsTheLastMeasureWithoutMeasuringAgain) {
    MeshAreaCalculator& calculator = Measure(Triangle(2.0f, 1.0f), 0.5f);
    calculator.SetEnabled(false);  // measured only when asked
    calculator.CalculateArea();
    // The mesh now measures 0.1, but the calculator still holds 2 from the call above, so the
    // check that follows finds nothing to complete.
    filter->mesh()->SetVertices({{0, 0, 0}, {0, 0, 1}, {0.1f, 0, 0}});
    calculator.CheckCompletion();
    EXPECT_FALSE(calculator.ActivityMarkedComplete) << "the area measured before the change still stands";
    // The same two methods are reached by name. The measure has to come first, because the check
    // only compares the stored area.
    ASSERT_TRUE(calculator.CallOperation("CalculateArea"));
    ASSERT_TRUE(calculator.CallOperation("CheckCompletion"));
    EXPECT_TRUE(calculator.ActivityMarkedComplete);
    EXPECT_EQ(events->finished, 1);
}

TEST_F(MeshAreaCalculatorTest, NothingToMeasureIsReportedOnceAndCompletesNothing) {
    np::LogCapture log;
    MeshAreaCalculator& calculator = Measure(Triangle(2.0f, 1.0f), 0.5f);
    // A missing mesh must not count as area 0, which would be below 0.5 and would complete the
    // activity.
    calculator.MeshFilter = nullptr;
    Step(3);
    EXPECT_FALSE(calculator.ActivityMarkedComplete) << "a missing mesh is not a worn-down one";
    EXPECT_EQ(events->finished, 0);
    int reports = 0;
    // Each matching line adds 1. Three frames ran without a mesh, so a total of 1 shows that the
    // error is not repeated every frame.
    for (const np::LogLine& line : log.lines()) reports += line.text.find("no mesh to measure") != std::string::npos;
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(log.Contains(np::LogLevel::Error, "FilingLayer/Nail0"));
}

}  // namespace
}  // namespace nail_model_test
