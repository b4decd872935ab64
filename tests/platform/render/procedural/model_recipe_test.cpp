// Model recipes: the JSON format, its checks (one line naming file and JSON path) and the object
// trees built from it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/temp_dir.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural/model_recipe.h"
#include "platform/render/texture.h"

namespace {

// Runs recipe text through the real loader and builder, then inspects the outcome. Load writes the
// text to disk and has library read it, with textures as the store for generated pictures; Build
// turns a loaded model into objects under a new root in engine, and Child walks that tree by path
// so the checks can reach its components. A test has to load before it builds, because the models
// come only from the loaded files. Later tests feed in faulty recipes and compare the message left
// in error. gtest makes a new fixture for each test, so nothing carries over between them.
class ModelRecipeTest : public ::testing::Test {
protected:
    // Writes content/models/test.json and loads the folder; false with the message in `error`.
    bool Load(const std::string& json) {
        const auto models = temp.MakeDir("content/models");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the library reads it. Opening also truncates, which lets one test call Load many
        // times, each recipe replacing the one before.
        std::ofstream(models / "test.json") << json;
        // The library is handed the parent of models, and its messages name files relative to
        // that: content/models/test.json.
        return library.Load((temp.path() / "content").string(), textures, &error);
    }
    // Each call adds a new root, so a test can build one model twice and compare the copies. A
    // failed build is recorded with EXPECT_TRUE because gtest's ASSERT macros return without a
    // value and so cannot be used in a function that returns a reference.
    np::GameObject& Build(const std::string& model) {
        np::GameObject& root = engine.CreateObject("Root");
        EXPECT_TRUE(library.Build(model, root));
        return root;
    }
    // Follows the names one level at a time and gives null as soon as one is not found, so tests
    // can also use it to show that a part is absent. For "Body/Nose" the first pass takes
    // characters 0 to 3 and moves start to 5, the second takes "Nose" and moves it to 10; that is
    // past the size of 9, so the loop ends.
    static np::GameObject* Child(np::GameObject& parent, const std::string& path) {
        np::Transform* t = &parent.transform();
        std::size_t start = 0;
        while (t && start <= path.size()) {
            // With no slash left, find gives npos, and the minimum turns that into the end of the
            // string; the last name needs no case of its own.
            const std::size_t end = std::min(path.find('/', start), path.size());
            t = t->Find(path.substr(start, end - start));
            start = end + 1;
        }
        return t ? &t->gameObject() : nullptr;
    }

    // Members are destroyed in reverse order: library goes before the textures it was loaded with,
    // and the folder goes last.
    AppTest::TempDir temp;
    np::Engine engine;
    np::TextureLibrary textures;
    np::ModelLibrary library;
    std::string error;
};

// One model covers a mesh part, a light and a camera, then is built a second time to show what two
// builds share and what they do not.
TEST_F(ModelRecipeTest, BuildsTheTreeWithTransformsMeshesAndSharedMaterials) {
    ASSERT_TRUE(Load(R"({
      "materials": {"Red": {"color": "#FF0000", "gloss": 0.8}},
      "models": {"Thing": {"children": [
        {"name": "Body", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2, "shape": "sphere", "params": {"radius": 0.5}, "material": "Red",
         "children": [{"name": "Nose", "active": false, "tag": "Block", "shape": "capsule", "material": "Red"}]},
        {"name": "Lamp", "light": {"type": "point", "range": 4, "enabled": false}},
        {"name": "Eye", "camera": {"orthographic": true, "size": 2, "viewport": [0.5, 0.5, 0.5, 0.5], "depth": 1, "enabled": false}}
      ]}}})")) << error;
    np::GameObject& root = Build("Thing");
    np::GameObject* body = Child(root, "Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(body->transform().localEulerAngles().y, 90.0f, 1e-3f);
    // A single number for scale applies to all three axes.
    EXPECT_EQ(body->transform().localScale(), glm::vec3(2.0f));
    auto* filter = body->GetComponent<np::MeshFilter>();
    auto* renderer = body->GetComponent<np::MeshRenderer>();
    ASSERT_TRUE(filter && renderer);
    // Extents are half sizes in the mesh's own space, so the radius of 0.5 shows up unchanged and
    // the part's scale of 2 plays no role here.
    EXPECT_NEAR(filter->sharedMesh()->bounds().extents.x, 0.5f, 1e-3f);
    EXPECT_EQ(renderer->sharedMaterial()->name, "Red");
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->gloss, 0.8f);
    np::GameObject* nose = Child(root, "Body/Nose");
    ASSERT_NE(nose, nullptr);
    EXPECT_FALSE(nose->activeSelf());
    EXPECT_EQ(nose->tag(), "Block");
    // The pointers are compared, not the contents: Body and Nose both ask for "Red" and must hold
    // the very same material object.
    EXPECT_EQ(nose->GetComponent<np::MeshRenderer>()->sharedMaterial(), renderer->sharedMaterial())
        << "one material per name within a build";
    auto* light = Child(root, "Lamp")->GetComponent<np::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, np::Light::Type::Point);
    EXPECT_FALSE(light->enabled());
    auto* camera = Child(root, "Eye")->GetComponent<np::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 2.0f);
    // The one-argument vec4 fills all four components, which matches the viewport of four equal
    // numbers.
    EXPECT_EQ(camera->viewportRect, glm::vec4(0.5f));
    EXPECT_FALSE(camera->enabled());
    // A second build gets materials of its own.
    np::GameObject& again = Build("Thing");
    // Separate materials mean that changing a colour on one built object leaves the other build
    // alone. The mesh below is the opposite case: both builds point at one mesh, so an edit made
    // in place would show in both.
    EXPECT_NE(Child(again, "Body")->GetComponent<np::MeshRenderer>()->sharedMaterial(), renderer->sharedMaterial());
    EXPECT_EQ(Child(again, "Body")->GetComponent<np::MeshFilter>()->sharedMesh(), filter->sharedMesh())
        << "template meshes are shared";
}

// Four entries use three materials. B appears first and takes slot 0, A takes 1, the cylinder goes
// back into B's sub-mesh, and C takes 2. Material slots and sub-meshes must keep the same order,
// or pieces would be drawn with the wrong material.
TEST_F(ModelRecipeTest, MeshesMergeIntoOneSubMeshPerMaterialInOrderOfAppearance) {
    ASSERT_TRUE(Load(R"({
      "materials": {"A": {"color": "#FF0000"}, "B": {"color": "#00FF00"}, "C": {"color": "#0000FF"}},
      "models": {"Brush": {"children": [
        {"name": "Merged", "meshes": [
          {"shape": "sphere", "material": "B"},
          {"shape": "sphere", "position": [2, 0, 0], "material": "A"},
          {"shape": "cylinder", "material": "B"},
          {"shape": "cone", "material": "C", "array": {"count": 3, "offset": [0, 1, 0], "colors": ["#FF0000", "#00FF00"]}}
        ]}
      ]}}})")) << error;
    np::GameObject* merged = Child(Build("Brush"), "Merged");
    auto* renderer = merged->GetComponent<np::MeshRenderer>();
    const auto& mesh = *merged->GetComponent<np::MeshFilter>()->sharedMesh();
    ASSERT_EQ(renderer->sharedMaterials().size(), 3u);
    EXPECT_EQ(renderer->sharedMaterials()[0]->name, "B");
    EXPECT_EQ(renderer->sharedMaterials()[1]->name, "A");
    EXPECT_EQ(renderer->sharedMaterials()[2]->name, "C");
    ASSERT_EQ(mesh.subMeshCount(), 3);
    // The three cones stack up one unit apart and take the palette's colours in turn.
    EXPECT_NEAR(mesh.bounds().max().y, 2.5f, 1e-3f);
    // The loop below uses one index for both lists, so it is only valid with exactly one colour
    // per vertex.
    ASSERT_EQ(mesh.colors().size(), mesh.vertices().size());
    // Both values collect the largest red channel found in a band of heights. They start at 0, so
    // a band that holds no vertex at all fails the check instead of passing unnoticed.
    float topGreen = 0, bottomRed = 0;
    for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
        // The cones sit at y = 0, 1 and 2 and reach 0.5 above their centres, so the second ends at
        // 1.5 and only the third rises past 2.2. Its index 2 in a palette of two colours gives 2
        // mod 2 = 0, the red entry.
        if (mesh.vertices()[i].y > 2.2f) topGreen = std::max(topGreen, mesh.colors()[i].r);
        if (mesh.vertices()[i].y < -0.45f && std::abs(mesh.vertices()[i].x) < 0.6f) bottomRed = std::max(bottomRed, mesh.colors()[i].r);
    }
    EXPECT_FLOAT_EQ(topGreen, 1.0f) << "third cone: the palette wraps round to red";
    EXPECT_FLOAT_EQ(bottomRed, 1.0f);
}

// Base uses variables, a pose list and a mirrored arm; Child inherits all of it and changes it
// through new variables, replace, attach and remove. Text starting with "=" is worked out as an
// expression, while "$name" alone stands for the variable's value.
TEST_F(ModelRecipeTest, VarsExpressionsPosesMirrorsAndExtends) {
    ASSERT_TRUE(Load(R"({
      "poses": {"Spots": [
        {"name": "P0", "position": [1, 0, 0], "vars": {"size": 0.2}},
        {"name": "P1", "position": [2, 0, 0], "rotation": [0, 90, 0], "vars": {"size": 0.4}}
      ]},
      "models": {
        "Base": {"vars": {"reach": 2.0, "mat": "M1"},
          "materials": {"M1": {"color": "#FFFFFF"}, "M2": {"color": "#000000"}},
          "children": [
            {"name": "LeftArm", "mirror": true, "position": [-1, "=$reach * 2 + 1", 0], "rotation": [0, 30, 10],
             "children": [{"name": "LeftHand", "shape": "sphere", "params": {"radius": "$reach"}, "material": "$mat"}]},
            {"name": "Dots", "children": [{"at": "Spots", "name": "Dot${index}", "position": [0, "$size", 0], "shape": "sphere", "params": {"radius": "$size"}}]},
            {"name": "Hat", "shape": "cone"}
          ]},
        "Child": {"extends": "Base", "vars": {"reach": 3.0, "mat": "M2"},
          "replace": {"Hat": {"shape": "torus"}},
          "attach": {"LeftArm": [{"name": "Ring", "shape": "torus"}]},
          "remove": ["Dots"]}
      }})")) << error;
    np::GameObject& base = Build("Base");
    np::GameObject* left = Child(base, "LeftArm");
    np::GameObject* right = Child(base, "RightArm");
    ASSERT_TRUE(left && right);
    // With reach at 2 the expression gives 2 * 2 + 1 = 5.
    EXPECT_EQ(left->transform().localPosition(), glm::vec3(-1, 5, 0));
    EXPECT_EQ(right->transform().localPosition(), glm::vec3(1, 5, 0)) << "mirrored across x = 0";
    // Mirroring across x = 0 keeps the turn about x and negates those about y and z. The angles
    // are read back in the range from 0 to 360, so -30 appears as 330 and -10 as 350.
    EXPECT_NEAR(right->transform().localEulerAngles().y, 330.0f, 1e-2f);
    EXPECT_NEAR(right->transform().localEulerAngles().z, 350.0f, 1e-2f);
    ASSERT_NE(Child(base, "RightArm/RightHand"), nullptr) << "Left becomes Right in the whole mirrored subtree";
    // The radius is the bare variable, here 2, so a number passed through "$reach" stays a number
    // and does not become text.
    EXPECT_NEAR(Child(base, "LeftArm/LeftHand")->GetComponent<np::MeshFilter>()->sharedMesh()->bounds().extents.x, 2.0f, 1e-3f);
    np::GameObject* dot1 = Child(base, "Dots/Dot1");
    ASSERT_NE(dot1, nullptr);
    // The index counts from 0, so Dot1 belongs to the second pose, P1. Its place is the pose's (2,
    // 0, 0) plus the part's own (0, 0.4, 0), where 0.4 is the size variable that P1 carries.
    EXPECT_EQ(dot1->transform().localPosition(), glm::vec3(2.0f, 0.4f, 0.0f));
    EXPECT_NEAR(dot1->transform().localEulerAngles().y, 90.0f, 1e-3f);

    np::GameObject& child = Build("Child");
    // Expressions are worked out for the model being built, not once for Base: reach is 3 here,
    // and 3 * 2 + 1 = 7. The material chosen through "$mat" changes to M2 in the same way.
    EXPECT_EQ(Child(child, "LeftArm")->transform().localPosition(), glm::vec3(-1, 7, 0)) << "inherited parts see new vars";
    EXPECT_EQ(Child(child, "LeftArm/LeftHand")->GetComponent<np::MeshRenderer>()->sharedMaterial()->name, "M2");
    EXPECT_NE(Child(child, "LeftArm/Ring"), nullptr);
    // Attaching has to come before mirroring, otherwise the ring would exist on the left arm only.
    // Its name holds no "Left" and so is the same on both sides.
    EXPECT_NE(Child(child, "RightArm/Ring"), nullptr) << "attached parts are mirrored with their parent";
    EXPECT_EQ(Child(child, "Dots"), nullptr);
    const auto hat = Child(child, "Hat")->GetComponent<np::MeshFilter>()->sharedMesh();
    EXPECT_NEAR(hat->bounds().extents.x, 0.65f, 1e-3f) << "replaced by the torus";
}

// Reflection reverses the order in which a triangle's corners run, and this happens twice here: in
// the right-hand copy of LeftBall and in Bar with its negative y scale. Baking must turn those
// triangles round again, or the surfaces would face inwards.
TEST_F(ModelRecipeTest, MergedPartsBakeChildrenAndMirroredGeometryKeepsOutwardWinding) {
    ASSERT_TRUE(Load(R"({"models": {"M": {"children": [
      {"name": "Group", "merge": true, "children": [
        {"name": "LeftBall", "mirror": true, "position": [-2, 0, 0], "shape": "sphere", "params": {"radius": 1}},
        {"name": "Bar", "shape": "roundedBox", "params": {"size": [1, 1, 1], "radius": 0.1}, "scale": [1, -1, 1]}
      ]}]}}})")) << error;
    np::GameObject* group = Child(Build("M"), "Group");
    // The balls and the bar now exist only as triangles in Group's own mesh; no child objects
    // remain.
    EXPECT_EQ(group->transform().childCount(), 0);
    const auto& mesh = *group->GetComponent<np::MeshFilter>()->sharedMesh();
    // The ball centred at x = -2 with radius 1 reaches -3, and its mirrored copy reaches 3 on the
    // other side.
    EXPECT_NEAR(mesh.bounds().min().x, -3.0f, 1e-3f);
    EXPECT_NEAR(mesh.bounds().max().x, 3.0f, 1e-3f);
    // Each triangle and the origin span a tetrahedron whose signed volume is a · (b × c) / 6. Over
    // a closed surface wound outwards these add up to the enclosed volume, wherever the pieces
    // lie. The expected sum is about 9.35 with a tolerance near 0.47. Even the smallest piece, the
    // box of 0.976, would lower the sum by about 1.95 if it faced inwards, so one wrong piece is
    // enough to fail.
    double volume = 0.0;
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles(0);
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        volume += glm::dot(glm::dvec3(v[t[i]]), glm::cross(glm::dvec3(v[t[i + 1]]), glm::dvec3(v[t[i + 2]]))) / 6.0;
    // Two unit spheres and a unit box, less what the facets cut off; an inward piece would subtract.
    EXPECT_NEAR(volume, 2 * 4.18879 + 0.976, 0.05 * 9.35) << "mirrored and flipped pieces still wind outwards";
}

// A blend shape is stored as one offset per vertex from the resting mesh, so the checks work out
// the offset each deformer should give and compare it vertex by vertex.
TEST_F(ModelRecipeTest, BlendShapesFromDeformersAndFromTheFace) {
    ASSERT_TRUE(Load(R"({"models": {"Pad": {"children": [
      {"name": "Pad", "shape": "superellipse", "params": {"size": [1, 1], "thickness": 0.2},
       "blendShapes": [
         {"name": "Lean", "deform": [{"type": "translate", "offset": [0, 0, 0.5], "ramp": {"axis": [0, 1, 0], "from": -0.1, "to": 0.1}}]},
         {"name": "Press", "deform": [{"type": "scale", "factor": [1, 0.5, 1], "pivot": [0, -0.1, 0]}]}
       ]},
      {"name": "Face", "shape": "face"}]}}})")) << error;
    np::GameObject& root = Build("Pad");
    const auto& pad = *Child(root, "Pad")->GetComponent<np::MeshFilter>()->sharedMesh();
    ASSERT_EQ(pad.blendShapeCount(), 2);
    EXPECT_EQ(pad.blendShapes()[0].name, "Lean");
    for (std::size_t i = 0; i < pad.vertices().size(); ++i) {
        const float y = pad.vertices()[i].y;
        // The ramp runs from 0 at y = -0.1 to 1 at y = 0.1, so the top face moves the full 0.5
        // along z and the bottom face stays put. Between the two bands the value is compared with
        // itself, which leaves only the ends tested.
        EXPECT_NEAR(pad.blendShapes()[0].deltaVertices[i].z, y > 0.09f ? 0.5f : (y < -0.09f ? 0.0f : pad.blendShapes()[0].deltaVertices[i].z), 1e-4f);
        // Scaling y by 0.5 about a pivot at -0.1 halves the height above the pivot, so the offset
        // is minus half that height: 0 at the bottom and -0.1 at y = 0.1.
        EXPECT_NEAR(pad.blendShapes()[1].deltaVertices[i].y, (y + 0.1f) * -0.5f, 1e-4f);
    }
    const auto& face = *Child(root, "Face")->GetComponent<np::MeshFilter>()->sharedMesh();
    // The face shape brings its own targets without any being listed in the recipe. Their
    // positions are checked along with the names, since blend shapes are also reached by index.
    ASSERT_EQ(face.blendShapeCount(), 7);
    EXPECT_EQ(face.blendShapes()[0].name, "Smile");
    EXPECT_EQ(face.blendShapes()[6].name, "EyesWide");
}

// Round shapes get a lighter twin for a moving camera; shapes whose mesh is fixed, and
// meshes with shape targets, do not. An edited mesh loses its twin.
TEST_F(ModelRecipeTest, RoundShapesGetACoarserTwinThatAnEditDrops) {
    ASSERT_TRUE(Load(R"({
      "materials": {"A": {"color": "#FF0000"}, "B": {"color": "#00FF00"}},
      "models": {"Things": {"children": [
        {"name": "Ball", "shape": "sphere", "params": {"radius": 0.5, "segments": 24, "rings": 12}, "material": "A"},
        {"name": "Merged", "meshes": [
          {"shape": "tube", "params": {"points": [[0, 0, 0], [0, 1, 0]], "radius": [0.2, 0.1], "segments": 12}, "material": "B"},
          {"shape": "roundedPlane", "params": {"size": [2, 2]}, "material": "A"}
        ]},
        {"name": "Small", "shape": "sphere", "params": {"segments": 6, "rings": 3}},
        {"name": "Plane", "shape": "roundedPlane", "params": {"size": [2, 2]}},
        {"name": "Pad", "shape": "superellipse", "params": {"size": [1, 1], "thickness": 0.2},
         "blendShapes": [{"name": "Press", "deform": [{"type": "scale", "factor": [1, 0.5, 1]}]}]}
      ]}}})")) << error;
    np::GameObject& root = Build("Things");
    auto meshOf = [&](const char* name) { return Child(root, name)->GetComponent<np::MeshFilter>()->sharedMesh(); };
    // Adds up all sub-meshes, since Merged spreads its triangles over two; three indices make one
    // triangle.
    auto triangles = [](const np::Mesh& m) {
        std::size_t n = 0;
        for (int s = 0; s < m.subMeshCount(); ++s) n += m.triangles(s).size() / 3;
        return n;
    };
    // Merged holds a tube next to a plane of fixed detail, which shows that one such piece does
    // not keep the whole mesh from having a twin.
    for (const char* name : {"Ball", "Merged"}) {
        SCOPED_TRACE(name);
        const auto fine = meshOf(name);
        const auto coarse = fine->coarser();
        ASSERT_TRUE(coarse);
        EXPECT_EQ(coarse->subMeshCount(), fine->subMeshCount()) << "the same materials, sub-mesh by sub-mesh";
        // The twin must save a good deal without falling apart. For a mesh of 600 triangles the
        // two limits allow from 101 to 399.
        EXPECT_LT(triangles(*coarse), triangles(*fine) * 2 / 3);
        EXPECT_GT(triangles(*coarse), triangles(*fine) / 6);
        for (int axis = 0; axis < 3; ++axis) {
            // The coarser mesh may pull in slightly where its facets cut the curve, but its
            // outline has to stay within 0.05 on every side, or the object would seem to change
            // size when the meshes are swapped.
            EXPECT_NEAR(coarse->bounds().max()[axis], fine->bounds().max()[axis], 0.05f);
            EXPECT_NEAR(coarse->bounds().min()[axis], fine->bounds().min()[axis], 0.05f);
        }
    }
    // Already at the fewest divisions a round shape keeps, a plane lit per vertex, shape targets.
    for (const char* name : {"Small", "Plane", "Pad"}) EXPECT_FALSE(meshOf(name)->coarser()) << name;

    // The edit is made on a clone because the built part shares its mesh with the template.
    const auto copy = meshOf("Ball")->Clone();
    EXPECT_TRUE(copy->coarser()) << "an unedited copy still matches its twin";
    // The number of vertices stays the same, so the triangles still refer to valid ones and only
    // the positions differ from what the twin was made for.
    copy->SetVertices(std::vector<glm::vec3>(copy->vertices().size(), glm::vec3(0.0f)));
    EXPECT_FALSE(copy->coarser()) << "an edited mesh no longer matches it";
}

// Planks is made on demand and Early at load time. The order of the steps matters: the check that
// Planks is absent must come before Build, which is what causes it to be generated.
TEST_F(ModelRecipeTest, TexturesAreGeneratedForMaterialsThatUseThem) {
    ASSERT_TRUE(Load(R"({
      "textures": {"Planks": {"generator": "wood", "size": 32}, "Early": {"preload": true, "generator": "solid", "size": 8, "color": "#102030"}},
      "materials": {"Floor": {"texture": "Planks"}},
      "models": {"Room": {"children": [{"name": "Floor", "shape": "grid", "material": "Floor"}]}}})")) << error;
    EXPECT_TRUE(textures.Contains("Early")) << "preloaded for code that looks it up by name";
    // The hex pairs 10, 20 and 30 are 16, 32 and 48; a colour given without alpha is fully opaque.
    EXPECT_EQ(textures.Find("Early")->GetPixel(3, 3), (np::Rgba8{16, 32, 48, 255}));
    EXPECT_FALSE(textures.Contains("Planks")) << "made only when first needed";
    np::GameObject& room = Build("Room");
    auto texture = Child(room, "Floor")->GetComponent<np::MeshRenderer>()->sharedMaterial()->mainTexture;
    ASSERT_NE(texture, nullptr);
    // The material holds the same texture object that the library hands out by name, not a second
    // copy.
    EXPECT_EQ(texture, textures.Find("Planks"));
    EXPECT_EQ(texture->width(), 32);
}

// One faulty recipe: a label for the test output, the JSON text, and the part of the message to
// look for.
struct BadRecipe {
    const char* name;
    const char* json;
    const char* where;  // expected start of the message after the file name
};

// Paths start at $ and use dots for plain keys, [0] for list places and ["Arm/Hand"] for keys that
// are not plain names. When a derived model cannot add to its base, the path points into the base,
// Z, and the message names the model that adds to it, A. The circle case gives no path because
// either of the two models may be the one reported.
TEST_F(ModelRecipeTest, ProblemsAreOneLineNamingFileAndPath) {
    // The size cases just need to pass their limits: 4096 * 4096 parts is over 16 million, and 30
    // * 4096 shapes is 122880. Seven pictures of 2048 by 2048 take 29360128 pixels and the eighth
    // makes 33554432, so H is the one named. Multiplying 1e308 by 10 overflows to infinity, and 0
    // times infinity is NaN. That recipe needs the raw string delimiter j because its expression
    // ends in a bracket and a quote, which would close a plain raw string early.
    const BadRecipe cases[] = {
        {"unknown shape", R"({"models": {"M": {"children": [{"name": "A", "shape": "cilinder"}]}}})",
         R"($.models.M.children[0].shape: unknown shape "cilinder")"},
        {"unknown part field", R"({"models": {"M": {"children": [{"name": "A", "colour": "#FFFFFF"}]}}})",
         "$.models.M.children[0].colour: unknown field"},
        {"unknown shape parameter", R"({"models": {"M": {"children": [{"name": "A", "shape": "sphere", "params": {"radious": 1}}]}}})",
         "$.models.M.children[0].params.radious: unknown field"},
        {"bad parameter type", R"({"models": {"M": {"children": [{"name": "A", "shape": "sphere", "params": {"radius": "big"}}]}}})",
         "$.models.M.children[0].params.radius: expected a number above 0 up to 1000, got a text"},
        {"negative radius", R"({"models": {"M": {"children": [{"name": "A", "shape": "sphere", "params": {"radius": -1}}]}}})",
         "$.models.M.children[0].params.radius: expected a number above 0 up to 1000, got -1"},
        {"infinite position", R"({"models": {"M": {"children": [{"name": "A", "position": [0, "=1e308 * 10", 0]}]}}})",
         "$.models.M.children[0].position[1]: expected a number from -1000 to 1000, got infinity"},
        {"position of no number", R"j({"models": {"M": {"children": [{"name": "A", "position": [0, "=0 * (1e308 * 10)", 0]}]}}})j",
         "$.models.M.children[0].position[1]: expected a number from -1000 to 1000, got NaN"},
        {"colour channel past full", R"({"models": {"M": {"children": [{"name": "A", "shape": "sphere", "color": [1, 2, 0]}]}}})",
         "$.models.M.children[0].color[1]: expected a number from 0 to 1, got 2"},
        {"palette colour past full", R"({"palettes": {"P": ["#FFFFFF", [0, 0, -0.5]]}, "models": {}})",
         "$.palettes.P[1][2]: expected a number from 0 to 1, got -0.5"},
        {"unknown material", R"({"models": {"M": {"children": [{"name": "A", "shape": "sphere", "material": "Gold"}]}}})",
         R"($.models.M.children[0].material: unknown material "Gold")"},
        {"unknown variable", R"({"models": {"M": {"children": [{"name": "A", "position": [0, "$high", 0]}]}}})",
         R"($.models.M.children[0].position[1]: unknown variable "$high")"},
        {"bad expression", R"({"models": {"M": {"vars": {"a": 1}, "children": [{"name": "A", "position": [0, "=$a +", 0]}]}}})",
         "$.models.M.children[0].position[1]: unexpected end"},
        {"missing name", R"({"models": {"M": {"children": [{"shape": "sphere"}]}}})", "$.models.M.children[0].name: missing field"},
        {"unknown pose list", R"({"models": {"M": {"children": [{"name": "A", "at": "Nowhere"}]}}})",
         R"($.models.M.children[0].at: unknown pose list "Nowhere")"},
        {"unknown texture", R"({"materials": {"X": {"texture": "Nope"}}, "models": {}})", R"($.materials.X.texture: unknown texture "Nope")"},
        {"unknown generator", R"({"textures": {"T": {"generator": "plaid"}}, "models": {}})", R"($.textures.T.generator: unknown texture generator "plaid")"},
        {"unknown base model", R"({"models": {"M": {"extends": "Nope"}}})", R"($.models.M.extends: unknown model "Nope")"},
        {"replace a missing part", R"({"models": {"B": {}, "M": {"extends": "B", "replace": {"Arm/Hand": {}}}}})",
         R"($.models.M.replace["Arm/Hand"]: no part "Arm")"},
        {"extends in a circle", R"({"models": {"A": {"extends": "B"}, "B": {"extends": "A"}}})", R"(: "extends" goes round in a circle)"},
        {"merged light", R"({"models": {"M": {"children": [{"name": "G", "merge": true, "children": [{"name": "L", "light": {}}]}]}}})",
         "$.models.M.children[0].children[0]: a merged part cannot hold"},
        {"pose on the root", R"({"models": {"M": {"position": [1, 0, 0]}}})", "$.models.M: a model's root takes its pose"},
        {"wrong slot", R"({"models": {"M": {"children": [{"name": "F", "shape": "face", "materials": {"hair": "Default"}}]}}})",
         R"($.models.M.children[0].materials.hair: shape "face" has no slot "hair")"},
        // A model that builds on another ("A" is read before its base "Z") and finds there what
        // it cannot add to.
        {"base part named by a number", R"({"models": {"Z": {"children": [{"name": 5}]}, "A": {"extends": "Z", "replace": {"X": {}}}}})",
         R"($.models.A.replace.X: no part "X")"},
        {"removing from a base without a list", R"({"models": {"Z": {"children": 5}, "A": {"extends": "Z", "remove": ["P"]}}})",
         R"($.models.A.remove[0]: no part "P" in "Z")"},
        {"replacing a part with a number", R"({"models": {"Z": {"children": [{"name": "P"}]}, "A": {"extends": "Z", "replace": {"P": 5}}}})",
         "$.models.A.replace.P: expected a part (an object)"},
        {"attaching where no list is",
         R"({"models": {"Z": {"children": [{"name": "P", "children": 5}]}, "A": {"extends": "Z", "attach": {"P": [{"name": "C"}]}}}})",
         R"($.models.Z.children[0].children: expected a list of parts ("A" adds to it))"},
        {"base vars not an object", R"({"models": {"Z": {"vars": 5}, "A": {"extends": "Z", "vars": {"a": 1}}}})",
         R"($.models.Z.vars: expected an object ("A" adds to it))"},
        {"base children not a list", R"({"models": {"Z": {"children": {"x": 1}}, "A": {"extends": "Z", "children": [{"name": "C"}]}}})",
         R"($.models.Z.children: expected a list of parts ("A" adds to it))"},
        // A few lines that would ask for millions of parts or shapes, and all the memory there is.
        {"arrays of arrays of parts",
         R"({"models": {"M": {"children": [{"name": "a", "array": {"count": 4096}, "children": [{"name": "b", "array": {"count": 4096}}]}]}}})",
         "$.models.M.children[0].children[0]: the model has more than 10000 parts"},
        {"arrays of arrays of shapes",
         R"({"models": {"M": {"children": [{"name": "a", "array": {"count": 30}, "meshes": [{"shape": "sphere", "array": {"count": 4096}}]}]}}})",
         "$.models.M.children[0].meshes[0]: the model has more than 100000 shapes"},
        {"gigabytes of pictures",
         R"({"textures": {"A": {"generator": "solid", "size": 2048}, "B": {"generator": "solid", "size": 2048},
                          "C": {"generator": "solid", "size": 2048}, "D": {"generator": "solid", "size": 2048},
                          "E": {"generator": "solid", "size": 2048}, "F": {"generator": "solid", "size": 2048},
                          "G": {"generator": "solid", "size": 2048}, "H": {"generator": "solid", "size": 2048}}, "models": {}})",
         "$.textures.H: the textures of the recipes would take more than 32 million pixels"},
        {"malformed JSON", R"({"models": {)", "$: malformed JSON"},
        {"unknown section", R"({"modles": {}})", "$.modles: unknown field"},
    };
    // All cases share one library and one error string, so each load must also replace the message
    // of the case before it.
    for (const BadRecipe& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Load(c.json));
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(error.rfind("content/models/test.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        // Several cases hold a valid model next to the faulty one, or a fault found late; none of
        // their models may remain after the failure.
        EXPECT_TRUE(library.Names().empty()) << "nothing half-loaded";
    }
}

// The files are written by hand because Load only writes test.json. The exact message depends on
// a.json being read before b.json, so the loader must not rely on the order in which the system
// lists a folder.
TEST_F(ModelRecipeTest, NameClashesAcrossFilesNameTheOtherFile) {
    const auto models = temp.MakeDir("content/models");
    std::ofstream(models / "a.json") << R"({"models": {"Chair": {}}})";
    std::ofstream(models / "b.json") << R"({"models": {"Chair": {}}})";
    EXPECT_FALSE(library.Load((temp.path() / "content").string(), textures, &error));
    EXPECT_EQ(error, R"(content/models/b.json: $.models.Chair: "Chair" is also defined in content/models/a.json)");
}

// Only the outer folder is created. There is no file to blame, so the message names the folder and
// has no JSON path.
TEST_F(ModelRecipeTest, AMissingModelsFolderIsReported) {
    temp.MakeDir("content");
    EXPECT_FALSE(library.Load((temp.path() / "content").string(), textures, &error));
    EXPECT_EQ(error, "content/models: folder not found");
}

}  // namespace
