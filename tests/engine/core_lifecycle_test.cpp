/*
 * Pins down the order in which components are created, enabled, started, updated, disabled and
 * destroyed, and what happens when one of these calls throws. Recorder components write lines such
 * as "a:create" into a shared Journal, and the tests compare it after loading a scene, stepping
 * frames or switching objects on and off. Creating and enabling happen at once on a live object,
 * while starting waits for a frame. Destroying waits for the end of the frame when called inside
 * one and acts at once outside.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/testing/harness.h"
#include "recorder.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine_test::Journal;
using engine_test::Recorder;
using Calls = std::vector<std::string>;

// Journal and Log are shared by the whole program, so entries from an earlier test would upset the
// comparisons unless both are emptied first.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    engine::Log::Clear();
  }
  engine::testing::Harness harness;
};

// A parent with two children; the second child is inactive.
void BuildFamily(Scene& scene) {
  auto& parent = scene.CreateObject("parent");
  parent.AddComponent<Recorder>();
  parent.CreateChild("a").AddComponent<Recorder>();
  auto& b = parent.CreateChild("b");
  b.AddComponent<Recorder>();
  // Switched off while the scene is still being built, so b has neither been created nor enabled
  // when the scene goes live.
  b.SetActive(false);
}

TEST_F(LifecycleTest, LoadCreatesAndEnablesActiveObjectsInTreeOrderAndStartsThemNextFrame) {
  harness.Load("family", BuildFamily);
  // Each object is created and enabled before its child gets its turn; b is inactive and leaves no
  // entry.
  EXPECT_EQ(Journal(), (Calls{"parent:create", "parent:enable", "a:create", "a:enable"}));
  Journal().clear();
  harness.Step();
  EXPECT_EQ(Journal(), (Calls{"parent:start", "a:start"}));
  // Start and the first Update fall in the same frame.
  EXPECT_EQ(harness.Find("a")->GetComponent<Recorder>()->updates, 1);
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnItsFirstActivationAndEnabledOnEach) {
  harness.Load("family", BuildFamily);
  harness.Step();
  GameObject& b = *harness.Find("b");
  EXPECT_FALSE(b.GetComponent<Recorder>()->created());
  Journal().clear();
  b.SetActive(true);
  b.SetActive(false);
  b.SetActive(true);
  // Creation happens once, enabling at each activation. The step that follows adds a single start,
  // although b was enabled twice.
  EXPECT_EQ(Journal(), (Calls{"b:create", "b:enable", "b:disable", "b:enable"}));
  Journal().clear();
  harness.Step();
  EXPECT_EQ(Journal(), (Calls{"b:start"}));
}

TEST_F(LifecycleTest, PrefabCopyIsCreatedAtOnceAndStartsBeforeItsFirstUpdate) {
  harness.Load("empty", [](Scene&) {});
  // The prefab holds a function that builds a new tree outside any scene; its calls to
  // AddComponent must not reach the Journal before Instantiate puts the copy into the scene.
  engine::Prefab prefab([] {
    auto root = GameObject::Create("copy");
    root->AddComponent<Recorder>();
    root->CreateChild("inner").AddComponent<Recorder>();
    return root;
  });
  GameObject* copy = engine::Instantiate(prefab);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Journal(), (Calls{"copy:create", "copy:enable", "inner:create", "inner:enable"}));
  EXPECT_EQ(copy->GetComponent<Recorder>()->updates, 0);
  harness.Step();
  EXPECT_EQ(Journal().back(), "inner:start");
  EXPECT_EQ(copy->GetComponent<Recorder>()->updates, 1);
}

// Copies made inside an Update join the scene at once but start on the next frame.
class Spawner : public engine::Behaviour {
 public:
  engine::Prefab prefab;
  GameObject* spawned = nullptr;
  void Update() override {
    // The guard keeps it to one copy; without it every further frame would spawn another.
    if (!spawned) spawned = engine::Instantiate(prefab);
  }
};

TEST_F(LifecycleTest, ObjectMadeDuringAFrameStartsAtTheNextFrame) {
  Spawner* spawner = nullptr;
  harness.Load("spawn", [&](Scene& scene) {
    spawner = &scene.CreateObject("spawner").AddComponent<Spawner>();
    spawner->prefab = engine::Prefab([] {
      auto o = GameObject::Create("child");
      o->AddComponent<Recorder>();
      return o;
    });
  });
  harness.Step();  // the spawner starts, then updates and spawns
  ASSERT_NE(spawner->spawned, nullptr);
  EXPECT_EQ(Journal(), (Calls{"child:create", "child:enable"}));
  EXPECT_EQ(spawner->spawned->GetComponent<Recorder>()->updates, 0);
  // The child was made after this spawner's first frame had begun its updates, so its start and
  // first Update both come now, one frame later.
  harness.Step();
  EXPECT_EQ(Journal().back(), "child:start");
  EXPECT_EQ(spawner->spawned->GetComponent<Recorder>()->updates, 1);
}

TEST_F(LifecycleTest, AddComponentOnLiveObjectCreatesAndEnablesAtOnce) {
  harness.Load("empty", [](Scene& scene) { scene.CreateObject("host"); });
  harness.Find("host")->AddComponent<Recorder>();
  EXPECT_EQ(Journal(), (Calls{"host:create", "host:enable"}));
}

TEST_F(LifecycleTest, SwitchingABehaviourOffAndOnDisablesAndEnablesIt) {
  harness.Load("family", BuildFamily);
  harness.Step();
  auto* recorder = harness.Find("a")->GetComponent<Recorder>();
  Journal().clear();
  recorder->SetEnabled(false);
  harness.Step();
  // The one Update is from the step before the switch; the step while off adds none. Switching on
  // again does not bring a second start either.
  EXPECT_EQ(recorder->updates, 1);  // no Update while off
  recorder->SetEnabled(true);
  EXPECT_EQ(Journal(), (Calls{"a:disable", "a:enable"}));
}

class SelfDestroyer : public engine::Behaviour {
 public:
  // Destroys the object whose Update is running, so an immediate removal would pull the component
  // away under its own call.
  void Update() override { engine::Destroy(gameObject()); }
};

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  harness.Load("destroy", [&](Scene& scene) {
    auto& victim = scene.CreateObject("parent").CreateChild("victim");
    victim.AddComponent<Recorder>();
    victim.AddComponent<SelfDestroyer>();
  });
  // A Ref turns false when its object goes, where a plain pointer would be left dangling and could
  // not be tested.
  engine::Ref<GameObject> victim(harness.Find("victim"));
  Journal().clear();
  harness.Step();  // Start, Update (destroys), end of frame removes
  EXPECT_FALSE(victim);
  EXPECT_EQ(harness.Find("parent")->childCount(), 0);
  // Load has already created and enabled the victim, so a start comes first: it still starts and
  // updates in the frame that removes it.
  EXPECT_EQ(Journal(), (Calls{"victim:start", "victim:disable", "victim:destroy"}));
}

TEST_F(LifecycleTest, DestroyedObjectStillCountsAsAChildUntilTheFrameEnds) {
  // The value -1 means the probe has not run yet; the probe also uses it to do its work once.
  int countInFrame = -1;
  bool flagInFrame = false;
  class Probe : public engine::Behaviour {
   public:
    std::function<void()> onUpdate;
    void Update() override { onUpdate(); }
  };
  harness.Load("destroy", [&](Scene& scene) {
    auto& parent = scene.CreateObject("parent");
    parent.CreateChild("victim");
    parent.AddComponent<Probe>().onUpdate = [&parent, &countInFrame, &flagInFrame] {
      // Later updates must not destroy or count again, and GetChild(0) needs a child to be there.
      if (parent.childCount() == 0 || countInFrame >= 0) return;
      engine::Destroy(parent.GetChild(0));
      countInFrame = parent.childCount();
      flagInFrame = parent.GetChild(0).isDestroyed();
    };
  });
  harness.Step();
  EXPECT_EQ(countInFrame, 1);
  EXPECT_TRUE(flagInFrame);
  EXPECT_EQ(harness.Find("parent")->childCount(), 0);
}

TEST_F(LifecycleTest, DestroyOutsideAFrameRemovesAtOnce) {
  harness.Load("family", BuildFamily);
  engine::Destroy(harness.Find("a"));
  // The parent had two children, and the inactive b still counts, so one is left.
  EXPECT_EQ(harness.Find("parent")->childCount(), 1);
  EXPECT_EQ(Journal().back(), "a:destroy");
}

TEST_F(LifecycleTest, DestroyInASceneBuilderRemovesBeforeTheSceneGoesLive) {
  harness.Load("builder", [](Scene& scene) {
    auto& parent = scene.CreateObject("parent");
    // The scene is not live yet, so the object goes at once and the Recorder is neither created
    // nor destroyed as far as the Journal shows.
    engine::Destroy(parent.CreateChild("scrap").AddComponent<Recorder>().gameObject());
    EXPECT_EQ(parent.childCount(), 0);
  });
  EXPECT_TRUE(Journal().empty());
}

class Thrower : public engine::Behaviour {
 public:
  void Start() override { throw std::out_of_range("index 7 beyond the list"); }
  void Update() override {
    // Counted before the throw, so the failing call is included.
    ++updates;
    if (updates == 1) throw std::invalid_argument("not a number");
  }
  int updates = 0;
};

TEST_F(LifecycleTest, AThrowingCallIsLoggedAndEndsThatCallOnly) {
  harness.Load("errors", [](Scene& scene) {
    scene.CreateObject("thrower").AddComponent<Thrower>();
    scene.CreateObject("after").AddComponent<Recorder>();
  });
  // In the first frame Start throws, Update still runs and throws at a count of 1; in the second
  // Update ends normally at 2. The Recorder behind it gets both of its updates as well.
  harness.Step(2);
  EXPECT_TRUE(engine::Log::Contains("index 7 beyond the list", engine::LogLevel::Error));
  EXPECT_TRUE(engine::Log::Contains("not a number", engine::LogLevel::Error));
  EXPECT_EQ(harness.Find("thrower")->GetComponent<Thrower>()->updates, 2);
  EXPECT_EQ(harness.Find("after")->GetComponent<Recorder>()->updates, 2);
}

// A controller that reaches through a Ref to a piece that is gone: the step ends with a
// logged error instead of a crash, and the next frame runs.
class Reacher : public engine::Behaviour {
 public:
  engine::Ref<GameObject> piece;
  int reached = 0;
  void Update() override {
    // Going through a Ref whose object is gone throws, so the count below is not reached.
    piece->SetActive(true);
    ++reached;
  }
};

TEST_F(LifecycleTest, ReachingThroughARefToADestroyedObjectEndsTheStepWithALoggedError) {
  harness.Load("refs", [](Scene& scene) {
    auto& reacher = scene.CreateObject("reacher").AddComponent<Reacher>();
    reacher.piece = &scene.CreateObject("piece");
  });
  harness.Step();
  auto* reacher = harness.Find("reacher")->GetComponent<Reacher>();
  EXPECT_EQ(reacher->reached, 1);
  // Called between frames, so the piece is gone before the next step. Both further steps fail at
  // the Ref, and the count stays at 1 from the first frame.
  engine::Destroy(*harness.Find("piece"));
  harness.Step(2);
  EXPECT_EQ(reacher->reached, 1);
  // get() returns null for a lost object, while the arrow operator ends the call with an error.
  EXPECT_EQ(reacher->piece.get(), nullptr) << "get() is the unchecked way";
  EXPECT_TRUE(engine::Log::Contains("destroyed or was never set", engine::LogLevel::Error));
}

}  // namespace
