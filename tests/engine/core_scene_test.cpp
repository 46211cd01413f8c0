/*
 * Checks how scenes are loaded, replaced and searched, and how quitting is announced. The fixture
 * registers two scenes and empties the log and the journal before each test, as both are shared by
 * all tests of the process. A test then loads a scene directly between frames, or lets a Loader
 * behaviour ask for it inside a frame that the harness steps. Results are read from the active
 * scene's name, from the journal and from the static Counter::created.
 */
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/testing/harness.h"
#include "recorder.h"

namespace {

using engine::Scene;
using engine::SceneManager;
using engine_test::Journal;
using engine_test::Recorder;

// A class static, as the activities keep their question numbers.
class Counter : public engine::Behaviour {
 public:
  // Counts over the whole process; SetUp leaves it alone, so a test that reads it must set it to
  // zero first.
  static int created;
  void OnCreate() override { ++created; }
};
int Counter::created = 0;

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Clear();
    Journal().clear();
    // The position in this list is the build index, so LoadScene(1) and LoadScene("Cookies") mean
    // the same scene.
    SceneManager::SetSceneList({
        {"Menu", [](Scene& s) { s.CreateObject("menu").AddComponent<Recorder>(); }},
        {"Cookies", [](Scene& s) { s.CreateObject("cookies").AddComponent<Counter>(); }},
    });
  }
  engine::testing::Harness harness;
};

TEST_F(SceneTest, LoadOutsideAFrameHappensAtOnceByIndexAndByName) {
  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Cookies");
  EXPECT_EQ(SceneManager::activeScene()->buildIndex(), 1);
  SceneManager::LoadScene("Menu");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  EXPECT_EQ(harness.loadedScenes(), (std::vector<std::string>{"Cookies", "Menu"}));
}

TEST_F(SceneTest, UnknownSceneLogsAndLoadsNothing) {
  harness.Load("Menu");
  // Only indexes 0 and 1 are registered, so 7 is out of range.
  SceneManager::LoadScene(7);
  SceneManager::LoadScene("Nowhere");
  auto handle = SceneManager::LoadSceneAsync("Nowhere");
  harness.Step(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  // An unknown name still gives a handle that can be read, but its isDone stays false: code that
  // waits for it alone would not go on.
  EXPECT_FALSE(handle->isDone);
  EXPECT_TRUE(engine::Log::Contains("Nowhere", engine::LogLevel::Error));
}

// Loads asked for by the scene's own code during a frame.
class Loader : public engine::Behaviour {
 public:
  // Shared, so that a test can keep the handle after this behaviour has gone with its scene.
  std::shared_ptr<engine::AsyncLoad> handle;
  // Set in the scene's builder, which runs before Start reads it. Either way the target is
  // Cookies, by index or by name.
  bool async = false;
  void Start() override {
    if (async)
      handle = SceneManager::LoadSceneAsync(1);
    else
      SceneManager::LoadScene("Cookies");
  }
};

TEST_F(SceneTest, LoadDuringAFrameReplacesTheSceneAtItsEndAndUnloadsTheOld) {
  harness.Load("start", [](Scene& s) {
    s.CreateObject("menu").AddComponent<Recorder>();
    s.CreateObject("loader").AddComponent<Loader>();
  });
  // Drops anything written during the load, so that the list below holds this one frame only.
  Journal().clear();
  harness.Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Cookies");
  // Although the load is asked for in a Start, the old scene stays until the frame ends; its
  // objects are then disabled before they are destroyed.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"menu:start", "menu:disable", "menu:destroy"}));
}

TEST_F(SceneTest, BackgroundLoadReplacesTheSceneAtTheEndOfALaterFrameThenReportsDone) {
  std::shared_ptr<engine::AsyncLoad> handle;
  harness.Load("start", [](Scene& s) { s.CreateObject("loader").AddComponent<Loader>().async = true; });
  harness.Step();  // Start asks for the load
  auto* loader = harness.Find("loader")->GetComponent<Loader>();
  // Copied out before the next step, because that step replaces the scene that owns the loader and
  // leaves the raw pointer dangling.
  handle = loader->handle;
  ASSERT_TRUE(handle);
  EXPECT_FALSE(handle->isDone);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "start");
  harness.Step();
  EXPECT_TRUE(handle->isDone);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Cookies");
}

TEST_F(SceneTest, StaticsSurviveAReload) {
  Counter::created = 0;
  harness.Load("Cookies");
  harness.Load("Menu");
  harness.Load("Cookies");
  // Of the three loads two are of Cookies, each creating one new Counter, so the count goes 0, 1,
  // 1, 2.
  EXPECT_EQ(Counter::created, 2);
}

TEST_F(SceneTest, BuilderSetsFieldsBeforeOnCreate) {
  class Reader : public engine::Behaviour {
   public:
    int field = 0;
    // Starts at -1 to tell "OnCreate never ran" from "OnCreate ran before the field was set",
    // which would give 0.
    int seenAtCreate = -1;
    void OnCreate() override { seenAtCreate = field; }
  };
  Reader* reader = nullptr;
  harness.Load("fields", [&](Scene& s) {
    // OnCreate waits until the builder has finished. If AddComponent ran it at once, the
    // assignment of 42 below would come too late.
    reader = &s.CreateObject("reader").AddComponent<Reader>();
    reader->field = 42;
  });
  EXPECT_EQ(reader->seenAtCreate, 42);
}

TEST_F(SceneTest, FindByNameAndByClassWithAndWithoutInactive) {
  harness.Load("find", [](Scene& s) {
    auto& root = s.CreateObject("root");
    auto& hidden = root.CreateChild("hidden");
    hidden.AddComponent<Counter>();
    hidden.CreateChild("deep");
    // Also makes "deep" inactive in the hierarchy, although its own switch is untouched.
    hidden.SetActive(false);
    root.CreateChild("shown").AddComponent<Recorder>();
  });
  Scene& scene = harness.scene();
  EXPECT_EQ(engine::FindObject("hidden"), nullptr);
  EXPECT_NE(scene.Find("hidden", true), nullptr);
  EXPECT_NE(engine::FindObject("shown"), nullptr);
  EXPECT_NE(scene.Find("root/hidden/deep", true), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<Counter>(), nullptr);
  EXPECT_NE(engine::FindObjectOfType<Counter>(true), nullptr);
  // The base class matches every derived behaviour: the Counter on "hidden" and the Recorder on
  // "shown" make two.
  EXPECT_EQ(engine::FindObjectsOfType<engine::Behaviour>(true).size(), 2u);
  auto* root = scene.Find("root");
  // FindChild looks below the direct children and, unlike Scene::Find, includes inactive objects
  // unless told otherwise.
  EXPECT_EQ(root->FindChild("deep")->name(), "deep");
  EXPECT_EQ(root->FindChild("deep", false), nullptr);
  EXPECT_EQ(root->FindChild("hidden/deep")->name(), "deep");
  EXPECT_EQ(root->GetComponentInChildren<Counter>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Counter>(true), nullptr);
  auto* deep = scene.Find("deep", true);
  // The search upwards skips inactive objects too, so the Counter on "hidden" is found only when
  // they are asked for.
  EXPECT_EQ(deep->GetComponentInParent<Counter>(), nullptr);
  EXPECT_NE(deep->GetComponentInParent<Counter>(true), nullptr);
}

TEST_F(SceneTest, QuitRunsEveryBehavioursQuitThenTheHandlersOnce) {
  class Quitter : public engine::Behaviour {
   public:
    void OnApplicationQuit() override { Journal().push_back("behaviour"); }
  };
  harness.Load("quit", [](Scene& s) { s.CreateObject("q").AddComponent<Quitter>(); });
  harness.runtime().AddQuitHandler([] { Journal().push_back("handler"); });
  harness.runtime().Quit();
  // The second call must add nothing to the journal: code that saves or closes on quit runs once.
  harness.runtime().Quit();
  EXPECT_TRUE(harness.runtime().quitRequested());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"behaviour", "handler"}));
}

}  // namespace
