// Contact and trigger callbacks: enter once, stay every step, exit; what a callback carries;
// listeners that destroy or disable things while callbacks are going out.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/collision.h"
#include "platform/physics/physics_scene.h"

namespace {

using np::Collision;
using np::testing::PhysicsScene;

// Writes down every callback its object receives.
class Recorder : public np::Component, public np::CollisionListener {
public:
    // Holds copies of what a callback offered, so an entry can still be read after the other
    // object is destroyed. The trigger callbacks fill in just the first two fields, so there a
    // layer of -1 means "not recorded".
    struct Entry {
        std::string what;
        std::string other;  // "" when the other side reads as none
        int layer = -1;
        int contacts = 0;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        bool transformMatches = false;
    };
    std::vector<Entry> log;
    // Both hooks run after the entry has been logged, so a callback is counted even when its hook
    // destroys the object that sent it. An empty hook is skipped, because calling an empty
    // std::function throws.
    std::function<void(const Collision&)> onEnter;
    std::function<void(np::Collider&)> onTriggerEnter;

    // Compares the whole string, so "enter" does not count "trigger enter".
    int Count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : log) n += e.what == what ? 1 : 0;
        return n;
    }

    void OnCollisionEnter(const Collision& c) override {
        Add("enter", c);
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay(const Collision& c) override { Add("stay", c); }
    void OnCollisionExit(const Collision& c) override { Add("exit", c); }
    void OnTriggerEnter(np::Collider& other) override {
        log.push_back({"trigger enter", other.gameObject().name()});
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(np::Collider& other) override { log.push_back({"trigger stay", other.gameObject().name()}); }
    void OnTriggerExit(np::Collider& other) override { log.push_back({"trigger exit", other.gameObject().name()}); }

private:
    // Copes with a collision whose object reads as none, which logs "", and with one that has no
    // contact points, which leaves point and normal at zero. GetContact(0) is asked for only after
    // the count has been checked.
    void Add(const char* what, const Collision& c) {
        Entry e;
        e.what = what;
        e.other = c.gameObject() ? c.gameObject()->name() : "";
        e.layer = c.layer();
        e.contacts = c.contactCount();
        if (c.contactCount() > 0) {
            e.point = c.GetContact(0).point;
            e.normal = c.GetContact(0).normal;
        }
        // The null check comes first and guards the dereferences after it. The flag is true when
        // the transform, collider and game object handed over all belong to the same object.
        e.transformMatches = c.gameObject() && c.transform() == &c.gameObject()->transform() &&
                             c.collider() && &c.collider()->gameObject() == c.gameObject();
        // Growing the vector can move its entries, so a reference into the log must not be used
        // after another callback has arrived.
        log.push_back(e);
    }
};

// The floor's top is at 0.5 and the ball's lowest point starts at 1.2 - 0.5 = 0.7, so the ball
// falls 0.2 before it lands. The raw pointers refer to components of objects in the scene; once a
// test destroys the floor, `floor` and `floorLog` must not be used.
struct BallOnFloor {
    PhysicsScene scene;
    np::BoxCollider* floor = nullptr;
    np::SphereCollider* ball = nullptr;
    Recorder* floorLog = nullptr;
    Recorder* ballLog = nullptr;

    // The ball is enabled first when `ballFirst`: its callbacks then go out first.
    explicit BallOnFloor(bool ballFirst = false) {
        if (ballFirst) AddBall();
        floor = &scene.Box("floor", {0, 0, 0}, {4, 1, 4});
        floor->gameObject().SetLayer(7);
        floorLog = floor->gameObject().AddComponent<Recorder>();
        if (!ballFirst) AddBall();
    }
    void AddBall() {
        ball = &scene.Sphere("ball", {0, 1.2f, 0}, 0.5f);
        ball->gameObject().AddComponent<np::Rigidbody>();
        ballLog = ball->gameObject().AddComponent<Recorder>();
    }
    // Steps until the ball has landed; false if it never does.
    bool Land() {
        // Gives up after 100 steps. The test for landing is an "enter" in the ball's own log, so a
        // ball whose Recorder is switched off gives false even when it does come to rest.
        for (int i = 0; i < 100; ++i) {
            scene.Steps(1);
            if (ballLog->Count("enter") > 0) return true;
        }
        return false;
    }
};

TEST(PhysicsContacts, EnterOnceStayEveryStepExitWhenLifted) {
    BallOnFloor s;
    ASSERT_TRUE(s.Land());
    EXPECT_EQ(s.floorLog->Count("enter"), 1);
    // The landing step logged the "enter" and no "stay", so 50 more steps give exactly 50 stays on
    // both sides.
    s.scene.Steps(50);
    EXPECT_EQ(s.ballLog->Count("enter"), 1);
    EXPECT_EQ(s.ballLog->Count("stay"), 50);
    EXPECT_EQ(s.floorLog->Count("stay"), 50);
    EXPECT_EQ(s.ballLog->Count("exit"), 0);
    EXPECT_NEAR(s.ball->transform().position().y, 1.0f, 0.02f) << "resting on the floor's top at 0.5";
    EXPECT_LT(glm::length(s.ball->attachedBody()->velocity()), 0.05f);

    // What each side hears about the other.
    const Recorder::Entry& ballSees = s.ballLog->log.back();
    // `ballSees` points into the log, so these checks have to come before the next step adds
    // entries.
    EXPECT_EQ(ballSees.other, "floor");
    EXPECT_EQ(ballSees.layer, 7);
    EXPECT_TRUE(ballSees.transformMatches);
    EXPECT_GE(ballSees.contacts, 1);
    EXPECT_NEAR(ballSees.point.y, 0.5f, 0.02f);
    EXPECT_NEAR(ballSees.normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
    const Recorder::Entry& floorSees = s.floorLog->log.back();
    EXPECT_EQ(floorSees.other, "ball");
    // The ball was given no layer, so it reads as layer 0.
    EXPECT_EQ(floorSees.layer, 0);
    EXPECT_NEAR(floorSees.normal.y, -1.0f, 1e-3f) << "from the ball towards the floor";

    // Puts the ball's lowest point at 2.5, two units above the floor, so the very next step finds
    // the pair apart.
    s.ball->transform().SetPosition({0, 3, 0});
    s.scene.Steps(1);
    EXPECT_EQ(s.ballLog->Count("exit"), 1);
    EXPECT_EQ(s.floorLog->Count("exit"), 1);
    EXPECT_EQ(s.ballLog->log.back().other, "floor");
    // An exit carries no contact points.
    EXPECT_EQ(s.ballLog->log.back().contacts, 0);
    s.scene.Steps(5);
    // While the ball is falling again neither count may move: still the 50 stays and the one enter
    // from before the lift.
    EXPECT_EQ(s.ballLog->Count("stay"), 50);
    EXPECT_EQ(s.ballLog->Count("enter"), 1);
}

TEST(PhysicsContacts, TriggersReportOverlapsAndStopNothing) {
    PhysicsScene scene;
    auto& gate = scene.Box("gate", {0, 0, 0}, {1, 1, 1});
    gate.SetTrigger(true);
    auto* gateLog = gate.gameObject().AddComponent<Recorder>();
    // A kinematic tool swept through by its transform.
    auto& tool = scene.Box("tool", {-2, 0, 0}, glm::vec3(0.2f));
    tool.gameObject().AddComponent<np::Rigidbody>()->SetKinematic(true);
    auto* toolLog = tool.gameObject().AddComponent<Recorder>();
    for (int i = 0; i <= 40; ++i) {
        // The gate reaches 0.5 from its centre and the tool 0.1, so they overlap while the tool's
        // x is within 0.6 of zero. In steps of 0.1 from -2 to 2 that is about eleven positions,
        // well above the five stays asked for below.
        tool.transform().SetPosition({-2.0f + 0.1f * static_cast<float>(i), 0, 0});
        scene.Steps(1);
    }
    EXPECT_EQ(gateLog->Count("trigger enter"), 1);
    EXPECT_EQ(gateLog->Count("trigger exit"), 1);
    EXPECT_EQ(toolLog->Count("trigger enter"), 1);
    EXPECT_EQ(toolLog->Count("trigger exit"), 1);
    EXPECT_GE(toolLog->Count("trigger stay"), 5);
    // A pair with a trigger in it reports through the trigger callbacks alone, so the three
    // collision counts add up to zero.
    EXPECT_EQ(toolLog->Count("enter") + toolLog->Count("stay") + toolLog->Count("exit"), 0);
    // Must be an ASSERT, since front() on an empty log is undefined.
    ASSERT_FALSE(toolLog->log.empty());
    EXPECT_EQ(toolLog->log.front().other, "gate");
    EXPECT_EQ(gateLog->log.front().other, "tool");

    // A falling body goes straight through a trigger.
    auto& drop = scene.Sphere("drop", {0, 3, 0}, 0.2f);
    drop.gameObject().AddComponent<np::Rigidbody>();
    scene.Steps(60);
    // The gate's underside is at -0.5, so a ball below -2 has passed right through it. The tool
    // stopped at x = 2, clear of the gate, which makes the second "trigger enter" below the
    // ball's.
    EXPECT_LT(drop.transform().position().y, -2.0f);
    EXPECT_EQ(gateLog->Count("trigger enter"), 2);

    // Two colliders without a body never report, touching or not.
    auto& still = scene.Box("still", {0, 0, 0}, glm::vec3(0.5f));
    auto* stillLog = still.gameObject().AddComponent<Recorder>();
    // The box lies wholly inside the gate, so silence here cannot come from the two being apart.
    scene.Steps(5);
    EXPECT_TRUE(stillLog->log.empty());
}

TEST(PhysicsContacts, DisablingAColliderEndsItsContacts) {
    BallOnFloor s;
    ASSERT_TRUE(s.Land());
    // Switches off the collider component only. The Recorder on the same object stays enabled,
    // which is why the floor can still log its exit.
    s.floor->SetEnabled(false);
    s.scene.Steps(1);
    EXPECT_EQ(s.ballLog->Count("exit"), 1);
    EXPECT_EQ(s.ballLog->log.back().other, "floor");
    EXPECT_EQ(s.floorLog->Count("exit"), 1) << "the disabled side hears it too";
    s.scene.Steps(30);
    EXPECT_LT(s.ball->transform().position().y, 0.5f) << "nothing holds the ball any more";
    EXPECT_EQ(s.ballLog->Count("enter"), 1);
}

TEST(PhysicsContacts, AListenerMayDestroyTheOtherObjectDuringEnter) {
    BallOnFloor s(true);
    bool otherGone = false;
    // With the ball enabled first, this hook runs while the floor's own callback for the same
    // contact is still to come, so the step has to cope with a receiver that has just been
    // destroyed.
    s.ballLog->onEnter = [&](const Collision& c) {
        s.scene.engine.Destroy(c.gameObject());
        otherGone = c.gameObject() == nullptr && c.collider() == nullptr && c.transform() == nullptr;
    };
    ASSERT_TRUE(s.Land());
    EXPECT_TRUE(otherGone) << "the collision's references read as none at once";
    s.scene.Steps(40);  // frames go by: the floor's memory is released, nothing may touch it
    EXPECT_EQ(s.ballLog->Count("exit"), 0) << "a contact with a destroyed collider ends without a callback";
    EXPECT_EQ(s.ballLog->Count("stay"), 0);
    // The floor filled -0.5 to 0.5, so a ball below 0 is falling through the space it held.
    EXPECT_LT(s.ball->transform().position().y, 0.0f);
}

TEST(PhysicsContacts, AListenerMayDestroyItsOwnObjectOrDisableColliders) {
    {
        BallOnFloor s;  // the floor hears first and destroys itself
        // The running lambda is stored in the Recorder of the object being destroyed, so that
        // Recorder has to outlive the call.
        s.floorLog->onEnter = [&](const Collision&) { s.scene.engine.Destroy(&s.floor->gameObject()); };
        // Land reads the ball's log, so success also shows that the ball heard its "enter"
        // although the floor had destroyed itself first.
        ASSERT_TRUE(s.Land());
        s.scene.Steps(5);
        EXPECT_EQ(s.ballLog->Count("exit"), 0);
    }
    {
        BallOnFloor s;  // the floor hears first and switches the ball's collider off
        s.floorLog->onEnter = [&](const Collision& c) { c.collider()->SetEnabled(false); };
        // Waits on the floor's log instead of calling Land, which would wait on the ball's
        // callback, the very thing checked below.
        for (int i = 0; i < 100 && s.floorLog->Count("enter") == 0; ++i) s.scene.Steps(1);
        ASSERT_EQ(s.floorLog->Count("enter"), 1);
        EXPECT_EQ(s.ballLog->Count("enter"), 1) << "callbacks already due still go out";
        s.scene.Steps(1);
        EXPECT_EQ(s.floorLog->Count("exit"), 1);
        EXPECT_EQ(s.ballLog->Count("exit"), 1);
    }
}

TEST(PhysicsContacts, DisabledListenersHearNothing) {
    BallOnFloor s;
    s.ballLog->SetEnabled(false);
    // Runs through all 100 steps, because the ball's log stays empty. The floor's single "enter"
    // shows that the contact itself did happen.
    ASSERT_FALSE(s.Land());
    EXPECT_EQ(s.floorLog->Count("enter"), 1);
    EXPECT_TRUE(s.ballLog->log.empty());
}

TEST(PhysicsContacts, AKinematicToolFilingADeformingMeshStaysInContact) {
    PhysicsScene scene;
    // Has to follow the scene's construction, because that constructor resets the layer names.
    np::PhysicsLayers::SetName(8, "NailInteractablePart");
    auto nailMesh = np::testing::GridMesh(8, 2.0f);
    auto& nail = *scene.Object("nail").AddComponent<np::MeshCollider>(nailMesh);
    nail.gameObject().SetLayer(np::LayerMask::NameToLayer("NailInteractablePart"));
    // The underside starts at 0.3 - 0.1 = 0.2. Moving down 0.01 per step, it reaches the flat mesh
    // at y = 0 around step 20, which leaves about twenty steps of contact.
    auto& file = scene.Box("file", {0, 0.3f, 0}, {0.4f, 0.2f, 0.4f});
    auto* body = file.gameObject().AddComponent<np::Rigidbody>();
    body->SetKinematic(true);
    auto* fileLog = file.gameObject().AddComponent<Recorder>();

    // Push the file into the nail and wear the vertex nearest the contact down every step, as the
    // filer does with the mesh deformer.
    int worn = 0;
    for (int step = 0; step < 40; ++step) {
        body->MovePosition({0, 0.3f - 0.01f * static_cast<float>(step), 0});
        scene.Steps(1);
        // Skips the steps before first contact and any step after an exit. The empty check must
        // come first, since back() needs an entry.
        if (fileLog->log.empty() || fileLog->log.back().what == "exit") continue;
        const glm::vec3 contact = fileLog->log.back().point;
        std::vector<glm::vec3> v = nailMesh->vertices();
        size_t nearest = 0;
        for (size_t i = 1; i < v.size(); ++i) {
            // Compares mesh vertices with a world-space point directly. That works because the
            // nail sits at the origin, unrotated and unscaled. On a tie the lower index is kept.
            if (glm::distance(v[i], contact) < glm::distance(v[nearest], contact)) nearest = i;
        }
        v[nearest].y -= 0.002f;
        nailMesh->SetVertices(v);
        nailMesh->RecalculateNormals();
        // Clears the mesh and gives it back between two steps, which must not look like an exit
        // followed by a new enter.
        nail.SetMesh(nullptr);
        nail.SetMesh(nailMesh);
        ++worn;
    }
    ASSERT_GT(worn, 10);
    EXPECT_EQ(fileLog->Count("enter"), 1);
    EXPECT_EQ(fileLog->Count("exit"), 0);
    // The steps that wear the mesh are the steps that logged a contact: one "enter", then stays.
    // With 20 worn steps that makes 19 stays.
    EXPECT_EQ(fileLog->Count("stay"), worn - 1);
    EXPECT_EQ(fileLog->log.back().layer, 8);
    EXPECT_EQ(fileLog->log.back().other, "nail");
    // Wear is 0.002 per step, so even twenty steps on one vertex lower it by 0.04, inside the
    // tolerance.
    EXPECT_NEAR(fileLog->log.back().point.y, 0.0f, 0.05f);
    EXPECT_EQ(nail.cookStats().rebuilds, 1) << "vertex wear only ever refits";
    // The last edit comes after the last step, so it need not have been refitted yet; hence one
    // less than `worn`.
    EXPECT_GE(nail.cookStats().refits, worn - 1);
}

}  // namespace
