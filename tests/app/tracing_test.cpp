// The logo's hop to the menu, the back key and the menu's exit dialog, on the app's own
// scene list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/scene.h"
#include "engine/storage/key_value_store.h"
#include "engine/testing/harness.h"
#include "src/app/scene_list.h"
#include "src/connectivity/connection_manager.h"
#include "src/navigation/exit_dialog.h"
#include "src/shell/monster_manager.h"

namespace {

using engine::SceneManager;

// Drives the app's scene list inside the test process through the harness, which moves game time
// on only when a test steps it. The scene list, store and connection settings are shared by the
// process, so SetUp sets them before any scene is loaded.
class TracingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wumblers::SceneList::Install();
    // A store of the test's own, with a monster built (the builder would open first), and no
    // online check.
    engine::KeyValueStore::Close();
    // The store is closed first so that the new directory takes effect, and the process id in its
    // name keeps parallel runs apart.
    engine::KeyValueStore::SetDirectory(std::filesystem::temp_directory_path() /
                                        ("wumblers-tracing-" + std::to_string(getpid())));
    engine::KeyValueStore::SetInt(wumblers::MonsterManager::kSelectedKey, 1);
    wumblers::ConnectionManager::settings().enabled = false;
  }
  void TearDown() override {
    engine::KeyValueStore::Close();
    // The parent of the store's file is the directory made for this test, so the whole of it can
    // go. Were SetDirectory dropped from SetUp, this would delete some other directory.
    std::filesystem::remove_all(engine::KeyValueStore::filePath().parent_path());
  }

  // The lookup also finds the dialog while it is switched off, which the tests need in order to
  // see it closed. It is repeated at each call, so no reference is kept across a scene load.
  engine::GameObject& Dialog() {
    auto* dialog = h_.Find("Canvas/ExitDialog");
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  void OpenMenu() {
    h_.Load("Menu");
    h_.Step();
  }

  engine::testing::Harness h_;
};

TEST_F(TracingTest, LogoHopsToTheMenuAfterTwoSeconds) {
  h_.Load("Logo");
  // Together the two waits bracket the hop: still on the logo at 1.9 seconds, on the menu by about
  // 2.1.
  h_.StepSeconds(1.9);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Logo");
  EXPECT_TRUE(h_.StepUntil([] { return SceneManager::ActiveSceneName() == "Menu"; }, 0.2));
}

TEST_F(TracingTest, BackKeyInAnActivityLoadsTheMenu) {
  h_.Load("Cookies");
  h_.Step();
  h_.BackKey();
  // The load may take some frames after the key, so the test waits up to half a second for it.
  EXPECT_TRUE(h_.StepUntil([] { return SceneManager::ActiveSceneName() == "Menu"; }, 0.5));
}

TEST_F(TracingTest, BackKeyOnTheMenuTogglesTheExitDialog) {
  OpenMenu();
  EXPECT_FALSE(Dialog().activeSelf());
  // One key both opens and closes the dialog, so pressing it twice must leave the child on the
  // menu with no quit asked for.
  h_.BackKey();
  EXPECT_TRUE(Dialog().activeSelf());
  h_.BackKey();
  EXPECT_FALSE(Dialog().activeSelf());
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  EXPECT_FALSE(h_.runtime().quitRequested());
}

TEST_F(TracingTest, NoClosesTheDialogAndYesQuits) {
  bool quitHandlerRan = false;
  h_.runtime().AddQuitHandler([&] { quitHandlerRan = true; });
  OpenMenu();
  h_.BackKey();
  h_.StepSeconds(0.3);  // the card has popped in
  h_.Tap(*h_.Find("Canvas/ExitDialog/Card/No"));
  EXPECT_FALSE(Dialog().activeSelf());
  EXPECT_FALSE(h_.runtime().quitRequested());

  // Answering No left the menu running, so the dialog can be opened again in the same scene for
  // the other answer.
  h_.BackKey();
  h_.StepSeconds(0.3);
  h_.Tap(*h_.Find("Canvas/ExitDialog/Card/Yes"));
  EXPECT_TRUE(h_.runtime().quitRequested());
  EXPECT_TRUE(quitHandlerRan);
}

TEST_F(TracingTest, EveryReservedSceneHasItsIndexAndBuilds) {
  // The constants must match the scenes' places in the installed list, so inserting a scene ahead
  // of one of these breaks the match.
  EXPECT_EQ(SceneManager::IndexOf("Menu"), wumblers::SceneList::kMenu);
  EXPECT_EQ(SceneManager::IndexOf("Logo"), wumblers::SceneList::kLogo);
  EXPECT_EQ(SceneManager::IndexOf("Cookies"), wumblers::SceneList::kCookies);
  EXPECT_EQ(SceneManager::IndexOf("NumberLine"), wumblers::SceneList::kNumberLine);
  // Each scene is loaded straight after the one before it and run for a step, so this also covers
  // leaving every scene but the last.
  for (const auto& info : SceneManager::sceneList()) {
    h_.Load(info.name);
    h_.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), info.name);
  }
}

}  // namespace
