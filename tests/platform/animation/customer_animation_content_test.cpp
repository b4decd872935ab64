// The authored customer animations: they load, fit the customer hierarchy, offer the names the
// game drives, and play a whole visit with the frame events the chair sequences wait for.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "animation_test_scene.h"
#include "platform/animation/animation_library.h"
#include "platform/log/log.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace {

using np::Animator;
using np::AnimatorController;
using np::AnimatorParameterType;
using np::GameObject;

// Loads the authored animations from the source tree and plays them on a bare customer built from
// named objects and a one-triangle face. The fixture loads the library before each test; a test
// then builds the customer in the scene, attaches animators with the controllers it needs, sets
// parameters and steps frames. During a visit, clip events call operations on the Visit component,
// which logs them and sets further parameters, so one stage leads to the next. The face test reads
// the result from blend shape weights.
const char* const kShapes[] = {"Smile", "Frown", "MouthOpen", "BrowsUp", "BrowsAngry", "EyesClosed", "EyesWide"};

// The customer's part hierarchy as the customer models build it.
struct Customer {
    GameObject* root = nullptr;
    GameObject* head = nullptr;
    GameObject* face = nullptr;
    // Keyed by bare object name, without the path, so names must be unique in the hierarchy; the
    // root is not in it. Looking up an unknown name with [] yields a null pointer.
    std::map<std::string, GameObject*> parts;
};

// Names and nesting must match the clips, because curves find their targets by path from the root
// or the head.
Customer BuildCustomer(np::testing::AnimationScene& scene) {
    Customer c;
    c.root = &scene.Object("Customer");
    auto add = [&](GameObject& parent, const std::string& name) -> GameObject& {
        GameObject& child = scene.Child(parent, name);
        c.parts[name] = &child;
        return child;
    };
    GameObject& body = add(*c.root, "Body");
    GameObject& hips = add(body, "Hips");
    GameObject& spine = add(hips, "Spine");
    GameObject& chest = add(spine, "Chest");
    GameObject& neck = add(chest, "Neck");
    c.head = &add(neck, "Head");
    c.face = &add(*c.head, "Face");
    for (const char* name : {"Hair", "LeftEye", "RightEye"}) add(*c.head, name);
    // The side is put before each part name, giving paths such as
    // Body/Hips/Spine/Chest/LeftShoulder/LeftUpperArm.
    for (const char* side : {"Left", "Right"}) {
        const std::string s = side;
        GameObject& shoulder = add(chest, s + "Shoulder");
        GameObject& upper = add(shoulder, s + "UpperArm");
        GameObject& fore = add(upper, s + "Forearm");
        add(fore, s + "Hand");
        GameObject& thigh = add(hips, s + "Thigh");
        GameObject& shin = add(thigh, s + "Shin");
        add(shin, s + "Foot");
    }
    // Hangs directly from the root and is separate from LeftHand and RightHand at the ends of the
    // arms.
    add(*c.root, "Hands");

    auto mesh = std::make_shared<np::Mesh>("Face");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    // Shapes are added in the order of kShapes, so a name's position there is also its index on
    // the renderer; the face test relies on this. Each shape has one offset for each of the three
    // vertices.
    for (const char* shape : kShapes) {
        mesh->AddBlendShape({shape, std::vector<glm::vec3>(3, glm::vec3(0.01f)), {}});
    }
    c.face->AddComponent<np::MeshFilter>(mesh);
    c.face->AddComponent<np::MeshRenderer>();
    return c;
}

class CustomerAnimationContent : public ::testing::Test {
protected:
    // A failed ASSERT here makes the test framework skip the test body, so no test runs on a
    // library that did not load.
    void SetUp() override {
        ASSERT_NO_THROW(library.LoadFolder(std::string(NP_SOURCE_CONTENT_DIR) + "/animations", "content/animations"));
    }
    // A missing controller is reported by name but still returned as null, so a caller about to
    // use it has to check or stop.
    std::shared_ptr<const AnimatorController> Controller(const char* name) {
        auto c = library.FindController(name);
        EXPECT_TRUE(c) << name;
        return c;
    }
    np::AnimationLibrary library;
    np::testing::AnimationScene scene;
};

TEST_F(CustomerAnimationContent, ControllersOfferTheParametersTheGameDrives) {
    struct Expected {
        const char* controller;
        std::vector<const char*> bools;
        std::vector<const char*> triggers;
    };
    const Expected expected[] = {
        {"CustomerBody",
         {"idle", "walk_in", "sit", "put_hands", "happy", "shrug", "sad", "angry", "thumbs_up", "clap", "selfie",
          "get_up", "walk_away", "walk_away_sad"},
         {"cough", "sit_wave", "bite_nail"}},
        {"CustomerParent", {"walk_in", "walk_away", "walk_away_sad"}, {}},
        {"CustomerFace", {}, {"happy", "angry", "excited", "upset", "neutral"}},
    };
    for (const Expected& e : expected) {
        auto c = Controller(e.controller);
        ASSERT_TRUE(c);
        // Equal counts, together with finding each name below, rule out extra parameters.
        // CustomerBody must have exactly 14 bools and 3 triggers, 17 in all.
        EXPECT_EQ(c->parameters().size(), e.bools.size() + e.triggers.size()) << e.controller;
        for (const char* b : e.bools) {
            const int i = c->FindParameter(b);
            // A negative index means not found, so this has to stop the test before the index is
            // cast to an unsigned type.
            ASSERT_GE(i, 0) << e.controller << " " << b;
            EXPECT_EQ(c->parameters()[static_cast<size_t>(i)].type, AnimatorParameterType::Bool) << b;
        }
        for (const char* t : e.triggers) {
            const int i = c->FindParameter(t);
            ASSERT_GE(i, 0) << e.controller << " " << t;
            EXPECT_EQ(c->parameters()[static_cast<size_t>(i)].type, AnimatorParameterType::Trigger) << t;
        }
    }
}

TEST_F(CustomerAnimationContent, EveryClipPathExistsOnTheCustomerHierarchy) {
    Customer customer = BuildCustomer(scene);
    for (const std::string& name : library.ClipNames()) {
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        if (name.rfind("stencil_", 0) == 0) continue;  // the stencils' own clips play on a stencil
        auto clip = library.FindClip(name);
        // Face clips play from the head; the others from the customer root.
        GameObject& from = name.rfind("face_", 0) == 0 ? *customer.head : *customer.root;
        for (const np::ClipCurve& curve : clip->curves()) {
            EXPECT_NE(np::FindByPath(from.transform(), curve.path), nullptr) << name << ": " << curve.path;
            if (curve.property == np::AnimatedProperty::BlendShape) {
                EXPECT_NE(std::find(std::begin(kShapes), std::end(kShapes), curve.blendShape), std::end(kShapes))
                    << name << ": " << curve.blendShape;
            }
        }
    }
    for (const char* c : {"CustomerBody", "CustomerParent", "CustomerFace"}) {
        for (const auto& state : Controller(c)->states()) {
            // A state may have no clip, in which case there is nothing to look up.
            if (state.clip) {
                EXPECT_TRUE(library.FindClip(state.clip->name)) << c << " " << state.name;
            }
        }
    }
}

// Stands for the chair sequences: offers the operations the clips call and answers the way the
// customer's behaviour does, on the two animators.
class Visit : public np::Component {
public:
    // Keeps references to both animators and to the log, so all three must outlive the component.
    // The operation names must match those in the clip events.
    Visit(Animator& parentAnimator, Animator& bodyAnimator, std::vector<std::string>& log)
        : parent(parentAnimator), body(bodyAnimator) {
        RegisterOperation("SitDownCharacter", [this, &log] {
            log.push_back("SitDownCharacter");
            body.SetBool("walk_in", false);
            body.SetBool("sit", true);
        });
        RegisterOperation("CustomerSatDown", [&log] { log.push_back("CustomerSatDown"); });
        RegisterOperation("StartCharacterWalkAway", [this, &log] {
            log.push_back("StartCharacterWalkAway");
            body.SetBool("thumbs_up", false);
            body.SetBool("walk_away", true);
        });
        RegisterOperation("WalkAwayParent", [this, &log] {
            log.push_back("WalkAwayParent");
            parent.SetBool("walk_away", true);
        });
        // This and TakePhoto are only logged. Neither is in the expected logs below, so a visit
        // that fired one would fail the comparison.
        RegisterOperation("MakeCustomerHappy", [&log] { log.push_back("MakeCustomerHappy"); });
        RegisterOperation("TakePhoto", [&log] { log.push_back("TakePhoto"); });
    }
    Animator& parent;
    Animator& body;
};

TEST_F(CustomerAnimationContent, AWholeVisitPlaysWithTheFrameEventsInOrder) {
    np::LogCapture warnings;
    Customer customer = BuildCustomer(scene);
    // Away from the origin, so a walk that ended at a fixed world position instead of at the chair
    // would be noticed.
    const glm::vec3 chair(4, 0, -2);
    customer.root->transform().SetPosition(chair);
    const glm::vec3 bodyRest(0, 9, 0);
    customer.parts["Body"]->transform().SetLocalPosition(bodyRest);
    Animator& parent = *customer.root->AddComponent<Animator>(Controller("CustomerParent"));
    Animator& body = *customer.root->AddComponent<Animator>(Controller("CustomerBody"));
    // Scales the clips' distances to this model: a seat drop of 0.42 becomes 4.2 units, taking the
    // body from its rest height of 9 to about 4.8.
    const float scale = 10.0f;  // a model built 10 units to the metre
    parent.SetPositionScale(scale);
    body.SetPositionScale(scale);
    std::vector<std::string> log;
    customer.root->AddComponent<Visit>(parent, body, log);
    // Adding a half rounds to the nearest whole number of 60 Hz frames, so a product just below a
    // whole number does not lose one.
    auto frames = [&](double seconds) { scene.Frames(static_cast<int>(seconds * 60.0 + 0.5), 1.0 / 60.0); };

    parent.SetBool("walk_in", true);
    body.SetBool("walk_in", true);
    frames(0.5);
    EXPECT_TRUE(body.IsInState("WalkIn"));
    EXPECT_GT(glm::distance(customer.root->transform().position(), chair), 1.0f) << "still on her way";
    frames(4.0);
    EXPECT_EQ(log, (std::vector<std::string>{"SitDownCharacter", "CustomerSatDown"}));
    EXPECT_LT(glm::distance(customer.root->transform().position(), chair), 1e-3f) << "arrived at the chair";
    EXPECT_TRUE(body.IsInState("Seated"));
    EXPECT_NEAR(customer.parts["Body"]->transform().localPosition().y, bodyRest.y - 0.42f * scale, 0.3f)
        << "sitting lowers the body by the seat drop";

    body.SetBool("sit", false);  // a fidget leaves the sit state, as the chair sequence does
    body.SetTrigger("cough");
    frames(0.5);
    EXPECT_TRUE(body.IsInState("Cough"));
    // Three seconds after the trigger she is back in Seated although sit is still false, so the
    // return does not depend on that parameter.
    frames(2.5);
    EXPECT_TRUE(body.IsInState("Seated")) << "a fidget settles back into the chair by itself";

    // A copy taken before the arms move, to compare with afterwards.
    const glm::quat lap = customer.parts["LeftUpperArm"]->transform().localRotation();
    body.SetBool("put_hands", true);
    frames(2.0);
    EXPECT_TRUE(body.IsInState("HandsOnTable"));
    // For unit quaternions the dot product is the cosine of half the angle between them, so below
    // 0.99 means a turn of more than about 16 degrees. The absolute value is needed because a
    // quaternion and its negative are the same rotation.
    EXPECT_LT(std::abs(glm::dot(lap, customer.parts["LeftUpperArm"]->transform().localRotation())), 0.99f)
        << "the arms reached for the table";

    body.SetBool("put_hands", false);
    body.SetBool("thumbs_up", true);
    frames(1.0);
    EXPECT_TRUE(body.IsInState("ThumbsUp"));
    // The test sets walk_away on the parent alone; the body gets it from the
    // StartCharacterWalkAway operation, which also clears thumbs_up.
    parent.SetBool("walk_away", true);
    frames(2.0);
    EXPECT_TRUE(body.IsInState("WalkAway"));
    frames(4.0);
    // The log covers the whole visit, so this also shows that the fidget and the hand poses fired
    // none of these events again.
    EXPECT_EQ(log, (std::vector<std::string>{"SitDownCharacter", "CustomerSatDown", "StartCharacterWalkAway",
                                             "WalkAwayParent"}));
    EXPECT_GT(glm::distance(customer.root->transform().position(), chair), 2.5f * scale) << "gone";

    // Told to be happy while walking off (the delayed happy sequence), she keeps walking.
    body.SetBool("walk_away", false);
    body.SetBool("happy", true);
    frames(0.5);
    EXPECT_TRUE(body.IsInState("WalkAway"));
    for (const auto& line : warnings.lines()) EXPECT_NE(line.level, np::LogLevel::Warning) << line.text;
}

TEST_F(CustomerAnimationContent, FaceTriggersCrossFadeToEachExpression) {
    Customer customer = BuildCustomer(scene);
    // Attached to the head, since face clip paths start there.
    Animator& face = *customer.head->AddComponent<Animator>(Controller("CustomerFace"));
    auto* renderer = customer.face->GetComponent<np::MeshRenderer>();
    auto weight = [&](const char* shape) {
        const int index = static_cast<int>(std::find(std::begin(kShapes), std::end(kShapes), std::string(shape)) -
                                           std::begin(kShapes));
        return renderer->GetBlendShapeWeight(index);
    };
    // The map is walked in alphabetical order: angry, excited, happy, neutral, upset. Neutral
    // therefore follows happy and has to clear its smile. Shapes not listed for an expression must
    // be at 0.
    const std::map<std::string, std::map<std::string, float>> expressions = {
        {"happy", {{"Smile", 100}, {"EyesWide", 30}}},
        {"excited", {{"Smile", 100}, {"MouthOpen", 70}, {"BrowsUp", 80}, {"EyesWide", 60}}},
        {"angry", {{"Frown", 80}, {"BrowsAngry", 100}}},
        {"upset", {{"Frown", 100}, {"BrowsUp", 40}, {"EyesClosed", 30}}},
        {"neutral", {}},
    };
    scene.Frames(6, 1.0 / 60.0);
    for (const auto& [trigger, weights] : expressions) {
        face.SetTrigger(trigger);
        // Three frames are 0.05 seconds, when the fade must still be running; with the 27 below it
        // makes half a second, by which time the weights must have settled.
        scene.Frames(3, 1.0 / 60.0);
        EXPECT_TRUE(face.isInTransition()) << trigger << ": a short cross-fade, not a cut";
        scene.Frames(27, 1.0 / 60.0);
        // Checks all shapes, not just the listed ones, to catch leftovers: going from angry to
        // excited, Frown must fall from 80 to 0 and BrowsAngry from 100 to 0.
        for (const char* shape : kShapes) {
            const auto it = weights.find(shape);
            EXPECT_NEAR(weight(shape), it == weights.end() ? 0.0f : it->second, 1e-3f) << trigger << " " << shape;
        }
    }
}

}  // namespace
