/*
 * Checks how scenes are registered, loaded, reloaded and unloaded through the engine's scene
 * loader. A scene is a name with a list of build steps; loading it runs the steps, wakes the new
 * objects and destroys the old scene, while objects in the persistent scene stay. A load call only
 * files a request, so the tests step a frame before they look for the result. Recorders made by
 * the build steps write to the shared log, which shows the order of hooks, and a counter tells how
 * many of the fixture's own steps have run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hook_recorder.h"
#include "platform/engine.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_loader.h"

namespace {

using np::GameObject;
using np::Ref;
using np::SceneLoader;
using np::testing::AddChild;
using np::testing::CountOf;
using np::testing::HookLog;
using np::testing::HookRecorder;

class SceneLoaderTest : public ::testing::Test {
protected:
    HookLog log;  // outlives the engine, whose shutdown still logs hooks
    np::Engine engine;
    int builds = 0;

    SceneLoader& scenes() { return engine.scenes(); }

    // A build step that makes one object named `name` carrying a recorder labelled the same.
    np::SceneBuildStep Spawn(const std::string& name) {
        // The name is captured by value because the step runs long after Spawn has returned. The
        // object goes to whichever scene is active, so the scene argument is not needed.
        return [this, name](np::Engine& e, np::Scene&) {
            e.CreateObject(name).AddComponent<HookRecorder>(log, name);
            ++builds;
        };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }
};

// The request is made in the middle of a frame opened by hand, so that the state before and after
// EndFrame can be compared.
TEST_F(SceneLoaderTest, LoadSceneReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    scenes().Register("MainMenu", {Spawn("Menu")});
    const int gameplayIndex = scenes().Register("Gameplay", {Spawn("Parlour")});
    ASSERT_TRUE(scenes().LoadScene("MainMenu"));
    // The first load also takes effect only when a frame ends, so one is needed before Menu can be
    // found.
    Frames(1);
    ASSERT_EQ(scenes().activeSceneName(), "MainMenu");
    Ref<GameObject> menu(engine.Find("Menu"));
    GameObject& survivor = engine.CreateObject("Survivor");
    survivor.AddComponent<HookRecorder>(log, "Survivor");
    engine.DontDestroyOnLoad(survivor);
    // Gives the survivor its first frame here. A Start logged after the switch would then mean
    // that it had been started twice.
    Frames(1);

    log.clear();
    engine.BeginFrame(0.02);
    ASSERT_TRUE(scenes().LoadScene("Gameplay"));
    EXPECT_EQ(scenes().activeSceneName(), "MainMenu") << "nothing changes before the end of the frame";
    EXPECT_TRUE(menu);
    EXPECT_EQ(CountOf(log, "Parlour.Awake"), 0);
    engine.EndFrame();

    EXPECT_EQ(scenes().activeSceneName(), "Gameplay");
    EXPECT_EQ(scenes().activeSceneIndex(), gameplayIndex);
    EXPECT_FALSE(menu);
    EXPECT_EQ(CountOf(log, "Menu.OnDestroy"), 1);
    EXPECT_EQ(CountOf(log, "Parlour.Awake"), 1);
    // Keeping an object across a load must not switch it off and on again.
    EXPECT_EQ(CountOf(log, "Survivor.OnDisable"), 0);
    // The order counts as well: the persistent scene comes first, then the active one, and the
    // replaced scene is no longer listed.
    EXPECT_EQ(engine.loadedScenes(), (std::vector<np::Scene*>{&engine.persistentScene(), &engine.activeScene()}));

    log.clear();
    Frames(1);
    EXPECT_EQ(CountOf(log, "Parlour.Start"), 1);
    EXPECT_EQ(CountOf(log, "Survivor.Update"), 1);
    EXPECT_EQ(CountOf(log, "Survivor.Start"), 0) << "survivors carry on where they were";
}

TEST_F(SceneLoaderTest, LoadByIndexAndUnknownScenesAreReported) {
    scenes().Register("Splash", {});
    const int gameplay = scenes().Register("Gameplay", {Spawn("Parlour")});
    // The same name gets its old index back and the count stays at 2, so indexes handed out
    // earlier remain valid.
    EXPECT_EQ(scenes().Register("Gameplay", {Spawn("Parlour")}), gameplay) << "registering again replaces";
    EXPECT_EQ(scenes().sceneCount(), 2);
    EXPECT_EQ(scenes().NameOf(gameplay), "Gameplay");

    std::string error;
    EXPECT_FALSE(scenes().LoadScene("Demo", &error));
    EXPECT_NE(error.find("\"Demo\""), std::string::npos) << error;
    // Two scenes are registered, so 5 is out of range. The text of the error has to contain the
    // value that was asked for.
    EXPECT_FALSE(scenes().LoadScene(5, &error));
    EXPECT_NE(error.find("5"), std::string::npos) << error;
    // A refused request must leave nothing pending for the end of the next frame.
    EXPECT_FALSE(scenes().isLoading());

    ASSERT_TRUE(scenes().LoadScene(gameplay));
    Frames(1);
    EXPECT_EQ(scenes().activeSceneName(), "Gameplay");
    EXPECT_NE(engine.Find("Parlour"), nullptr);
}

TEST_F(SceneLoaderTest, SceneObjectsWakeOnlyOnceEveryBuildStepHasRun) {
    scenes().Register("Gameplay", {Spawn("First"), [this](np::Engine& e, np::Scene& s) {
                                       log.push_back("second step");
                                       EXPECT_EQ(&e.activeScene(), &s) << "new objects go to the scene being built";
                                       // Spawn only returns a step, so it is called at once here
                                       // with this step's own arguments.
                                       Spawn("Second")(e, s);
                                   }});
    scenes().LoadScene("Gameplay");
    Frames(1);
    // Comparing the whole log fixes the order: "second step" comes before First.Awake although
    // First was created earlier. Each object then gets Awake and OnEnable together, in creation
    // order.
    EXPECT_EQ(log, (HookLog{"second step", "First.Awake", "First.OnEnable", "Second.Awake", "Second.OnEnable"}));
}

// Three steps need three frames. After frames 1 and 2 progress must have risen but stay below 1,
// and the old scene is still there; frame 3 runs the last step, wakes the new objects and makes
// the switch.
TEST_F(SceneLoaderTest, AsyncLoadBuildsOneStepPerFrameAndWakesTheSceneWhenDone) {
    scenes().Register("Gameplay", {Spawn("A"), Spawn("B"), Spawn("C")});
    // Made in the scene that is active before any load, to show when that scene goes.
    Ref<GameObject> untitled(&engine.CreateObject("Old"));
    const std::shared_ptr<np::SceneOperation> op = scenes().LoadSceneAsync("Gameplay");
    ASSERT_TRUE(op);
    EXPECT_EQ(op->progress, 0.0f);
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(scenes().isLoading());

    float last = 0.0f;
    for (int frame = 1; frame <= 2; ++frame) {
        Frames(1);
        EXPECT_EQ(builds, frame) << "one build step per frame";
        EXPECT_GT(op->progress, last) << "frame " << frame;
        EXPECT_LT(op->progress, 1.0f) << "frame " << frame;
        EXPECT_FALSE(op->isDone);
        last = op->progress;
        // The message is evaluated only if the check fails, so log.front() is reached only when
        // the log has an entry.
        EXPECT_TRUE(log.empty()) << "frame " << frame << ": half-built scenes get no hooks, got " << log.front();
        EXPECT_TRUE(untitled) << "the old scene lives until the new one is complete";
    }
    Frames(1);
    EXPECT_EQ(builds, 3);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_FALSE(scenes().isLoading());
    EXPECT_FALSE(untitled);
    EXPECT_EQ(scenes().activeSceneName(), "Gameplay");
    EXPECT_EQ(log, (HookLog{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"}));

    log.clear();
    Frames(1);
    // Hooks run phase by phase across the objects, not object by object, and every Start comes
    // before the first FixedUpdate. A frame of 0.02 s brings one FixedUpdate here.
    EXPECT_EQ(log, (HookLog{"A.Start", "B.Start", "C.Start", "A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate",
                            "A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
    // A finished load must not run its steps again on later frames.
    EXPECT_EQ(builds, 3);
}

TEST_F(SceneLoaderTest, ReloadActiveSceneBuildsItAfresh) {
    scenes().Register("Splash", {Spawn("Logo")});
    scenes().Register("Gameplay", {Spawn("Parlour")});
    scenes().LoadScene("Gameplay");
    Frames(1);
    Ref<GameObject> first(engine.Find("Parlour"));
    ASSERT_TRUE(first);

    scenes().ReloadActiveScene();
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(scenes().activeSceneName(), "Gameplay");
    // One build for the load and one for the reload. Splash was registered first but never built,
    // so the reload went by the active scene and not by the first index.
    EXPECT_EQ(builds, 2);
    ASSERT_NE(engine.Find("Parlour"), nullptr);
    // Exactly one recorder remains, so the old Parlour did not stay on beside the new one.
    EXPECT_EQ(engine.FindObjectsOfType<HookRecorder>().size(), 1u);
}

TEST_F(SceneLoaderTest, ObjectsMadeWhileASceneUnloadsGoWithIt) {
    // A hook that asks for a scene-wide single instance while the scene goes makes a new object.
    Ref<HookRecorder> late;
    // The lambdas hold the test's locals by reference, while the engine belongs to the fixture and
    // lives longer. Gameplay therefore has to be unloaded before the test body ends, or its hooks
    // would run on locals that are gone.
    scenes().Register("Gameplay", {[&](np::Engine& e, np::Scene&) {
                          auto* r = e.CreateObject("Manager").AddComponent<HookRecorder>(log, "Manager");
                          r->actions["OnDestroy"] = [&](HookRecorder&) {
                              late = engine.CreateObject("Late").AddComponent<HookRecorder>(log, "Late");
                          };
                      }});
    scenes().Register("MainMenu", {Spawn("Menu")});
    scenes().LoadScene("Gameplay");
    Frames(1);
    scenes().LoadScene("MainMenu");
    Frames(1);
    // Late wakes in the middle of the unload and must then be destroyed by that same unload, not
    // carried into MainMenu.
    EXPECT_EQ(CountOf(log, "Late.Awake"), 1);
    EXPECT_EQ(CountOf(log, "Late.OnDestroy"), 1);
    EXPECT_FALSE(late);
    EXPECT_EQ(engine.Find("Late"), nullptr);
    Frames(2);
    EXPECT_EQ(CountOf(log, "Late.Update"), 0);
}

TEST_F(SceneLoaderTest, HooksThatKeepMakingObjectsCannotHoldUpAnUnload) {
    // Each object makes a successor when it goes, as two single instances asking for each
    // other in OnDisable would. The chain gives up after a while so that a failure cannot hang.
    int made = 0;
    // A named std::function lets the lambda refer to itself and hand itself on to the next object.
    // It is captured by reference, so it must outlive the objects that use it.
    std::function<void(HookRecorder&)> makeSuccessor = [&](HookRecorder&) {
        // The counter goes up before the test, so the twenty-first call is the first to make
        // nothing.
        if (++made > 20) return;
        engine.CreateObject("Echo").AddComponent<HookRecorder>(log, "Echo")->actions["OnDestroy"] = makeSuccessor;
    };
    scenes().Register("Gameplay", {[&](np::Engine& e, np::Scene&) {
                          e.CreateObject("Manager").AddComponent<HookRecorder>(log, "Manager")->actions["OnDestroy"] =
                              makeSuccessor;
                      }});
    scenes().Register("MainMenu", {});
    scenes().LoadScene("Gameplay");
    Frames(1);
    scenes().LoadScene("MainMenu");
    Frames(1);
    EXPECT_EQ(scenes().activeSceneName(), "MainMenu");
    EXPECT_EQ(engine.Find("Echo"), nullptr);
    EXPECT_EQ(CountOf(log, "Echo.Awake"), 1) << "only the first successor wakes";
    EXPECT_EQ(CountOf(log, "Echo.OnDestroy"), 1);
    // Manager's OnDestroy brings the count to 1 and makes an Echo that wakes. That Echo's
    // OnDestroy brings it to 2, and the object it makes never wakes, so it logs no hooks and makes
    // no successor.
    EXPECT_LE(made, 2);
    Frames(1);
    EXPECT_TRUE(engine.FindObjectsOfType<HookRecorder>(true).empty());
}

TEST_F(SceneLoaderTest, ObjectParentedUnderASurvivorSurvivesWithIt) {
    scenes().Register("Gameplay", {Spawn("Coin")});
    scenes().Register("MainMenu", {});
    scenes().LoadScene("Gameplay");
    Frames(1);
    GameObject& canvas = engine.CreateObject("Canvas");
    engine.DontDestroyOnLoad(canvas);
    GameObject& coin = *engine.Find("Coin");
    // Coin was built in Gameplay; taking a parent in the persistent scene moves it out of the
    // scene that is about to go.
    coin.transform().SetParent(&canvas.transform());
    EXPECT_EQ(&coin.scene(), &engine.persistentScene()) << "a child lives in its parent's scene";
    Ref<GameObject> coinRef(&coin);

    scenes().LoadScene("MainMenu");
    Frames(1);
    // Stops the test if Coin has gone, because the plain reference to it is used again further
    // down.
    ASSERT_TRUE(coinRef);
    EXPECT_EQ(canvas.transform().childCount(), 1);
    log.clear();
    Frames(1);
    EXPECT_EQ(CountOf(log, "Coin.Update"), 1);

    // The other way round: a survivor put under a scene object goes with that scene.
    scenes().Register("Gameplay", {Spawn("Chair")});
    scenes().LoadScene("Gameplay");
    Frames(1);
    coin.transform().SetParent(&engine.Find("Chair")->transform());
    EXPECT_EQ(&coin.scene(), &engine.activeScene());
    scenes().LoadScene("MainMenu");
    Frames(1);
    EXPECT_FALSE(coinRef);
    // Coin had already left the canvas when it was put under Chair, so the surviving canvas keeps
    // no trace of it.
    EXPECT_EQ(canvas.transform().childCount(), 0);
}

}  // namespace
