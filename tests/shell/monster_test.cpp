// The monster avatar builder on the menu, and the group selection of its panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "src/shell/button_selection.h"
#include "src/shell/monster_manager.h"
#include "src/shell/ui_kit.h"
#include "tests/shell/shell_fixture.h"

namespace wumblers {
namespace {

using engine::KeyValueStore;

// Checks the monster builder by loading the Menu scene headlessly, calling its manager or tapping
// its buttons, then reading back which child objects are active. Choices pass from the copy in
// progress through the key-value store to the finished copy, so a test that prepares stored values
// does so before OpenMenu loads the scene. The inherited SetUp leaves a store saying that a
// monster exists already. A second fixture builds a small panel of its own to time the automatic
// press of its first button.
class MonsterTest : public testing::ShellFixture {
 protected:
  MonsterManager& OpenMenu() {
    h_.Load("Menu");
    h_.Step();
    return *MonsterManager::Instance();
  }
  // The index of the shown variant of each group of a copy ("MyMonster" or the one in progress).
  std::vector<int> Shown(const std::string& copy) {
    std::vector<int> shown;
    // Results follow the order of kKeys, so entry 2 is the same group that SelectElement(2)
    // chooses, the eyes.
    for (const char* key : MonsterManager::kKeys) {
      // Stays -1 when no child of the group is active; with several active, the last one's index
      // wins.
      int index = -1;
      auto& group = Get(copy + "/" + key);
      for (int i = 0; i < group.childCount(); ++i)
        if (group.GetChild(i).activeSelf()) index = i;
      shown.push_back(index);
    }
    return shown;
  }
  static constexpr const char* kInProgress = "Canvas/MonstersPanel/Card/MyMonsterInProgress";
};

TEST_F(MonsterTest, AFirstRunOpensTheBuilderWithoutAWayOutAndNoFinishedMonster) {
  // SetUp stored 1 under this key, which would keep the builder closed.
  KeyValueStore::DeleteKey(MonsterManager::kSelectedKey);
  OpenMenu();
  EXPECT_TRUE(Get("Canvas/MonstersPanel").activeSelf());
  EXPECT_FALSE(Get("Canvas/MyMonster").activeSelf());
  EXPECT_FALSE(Get("Canvas/MonstersPanel/Card/CloseButton").activeSelf());
}

TEST_F(MonsterTest, TheBuilderCoversEverythingElseOnTheMenu) {
  KeyValueStore::DeleteKey(MonsterManager::kSelectedKey);
  OpenMenu();
  const int builder = Get("Canvas/MonstersPanel").GetSiblingIndex();
  for (const char* other : {"Canvas/ConnectionPanel", "Canvas/GrownUps", "Canvas/MyMonster", "Canvas/Mascot"})
    EXPECT_LT(Get(other).GetSiblingIndex(), builder) << other << " over the builder";
}

TEST_F(MonsterTest, BrowsingStopsAtTheFirstAndTheLastVariant) {
  MonsterManager& m = OpenMenu();
  m.SelectElement(2);
  m.PreviousElement();
  EXPECT_EQ(m.current, 0) << "no wrap-around at the first";
  // Ten steps must be enough to reach the last variant, since the next check expects the end; a
  // group with more than eleven variants would need more.
  for (int i = 0; i < 10; ++i) m.NextElement();
  EXPECT_EQ(m.current, m.MaxElements(Get(std::string(kInProgress) + "/Eyes")));
  EXPECT_EQ(Shown(kInProgress)[2], m.current) << "one variant shown, the last";
  m.NextElement();
  EXPECT_EQ(Shown(kInProgress)[2], m.current);
}

TEST_F(MonsterTest, ChoosingAGroupStartsAtItsShownVariant) {
  MonsterManager& m = OpenMenu();
  m.SelectElement(2);
  m.NextElement();
  m.NextElement();
  m.SelectElement(0);
  m.NextElement();
  // The eyes stood at 2, so a position carried over between groups would give 3 here; group 0
  // starts from its own 0 and gives 1.
  EXPECT_EQ(m.current, 1);
  m.SelectElement(2);
  EXPECT_EQ(m.current, 2) << "the eyes shown, not 0";
}

TEST_F(MonsterTest, SelectMonsterStoresTheShownVariantsAndBothCopiesShowThem) {
  MonsterManager& m = OpenMenu();
  for (int group = 0; group < MonsterManager::kGroups; ++group) {
    m.SelectElement(group);
    // Group g is moved g steps from 0, so group 0 stays at 0 and group 5 ends at 5. The values all
    // differ, so a choice stored under another group's key would show.
    for (int i = 0; i < group; ++i) m.NextElement();
  }
  m.SelectMonster();
  EXPECT_EQ(KeyValueStore::GetInt(MonsterManager::kSelectedKey), 1);
  for (int group = 0; group < MonsterManager::kGroups; ++group)
    EXPECT_EQ(KeyValueStore::GetInt(MonsterManager::kKeys[group]), group);

  KeyValueStore::Close();  // as after a restart: read back from the file
  OpenMenu();
  std::vector<int> expected = {0, 1, 2, 3, 4, 5};
  EXPECT_EQ(Shown("Canvas/MyMonster"), expected);
  EXPECT_EQ(Shown(kInProgress), expected);
  EXPECT_TRUE(Get("Canvas/MyMonster").activeSelf());
  EXPECT_FALSE(Get("Canvas/MonstersPanel").activeSelf()) << "the builder stays closed";
}

TEST_F(MonsterTest, AStoredIndexBeyondTheVariantsLeavesItsGroupHidden) {
  KeyValueStore::SetInt("Eyes", 40);
  OpenMenu();
  // An index past the end is not clamped to the last variant: no child is active, and the other
  // groups are unaffected.
  EXPECT_EQ(Shown("Canvas/MyMonster")[2], -1);
  EXPECT_EQ(Shown("Canvas/MyMonster")[0], 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(MonsterTest, ACorruptStoreOpensTheBuilderAgain) {
  // The store is closed before its file is overwritten, so that the next access has to open the
  // damaged file.
  KeyValueStore::Close();
  std::ofstream(KeyValueStore::filePath(), std::ios::binary | std::ios::trunc) << "not a database at all";
  OpenMenu();
  EXPECT_TRUE(Get("Canvas/MonstersPanel").activeSelf());
  h_.Tap(Get("Canvas/MonstersPanel/Card/Done"));
  // The 1 from SetUp went with the old contents, so this 1 comes from the tap on Done and shows
  // that the store takes writes again.
  EXPECT_EQ(KeyValueStore::GetInt(MonsterManager::kSelectedKey), 1);
}

TEST_F(MonsterTest, TheBuilderIsPlayedWithItsButtons) {
  KeyValueStore::DeleteKey(MonsterManager::kSelectedKey);
  OpenMenu();
  // Lets the panel's automatic first press pass before the taps; coming after the tap on Gloves,
  // it could change the chosen group and Next would move the wrong one.
  h_.StepSeconds(ButtonSelection::kDelay + 0.05);
  h_.Tap(Get("Canvas/MonstersPanel/Card/Groups/Gloves"));
  h_.Tap(Get("Canvas/MonstersPanel/Card/Next"));
  h_.Tap(Get("Canvas/MonstersPanel/Card/Done"));
  EXPECT_FALSE(Get("Canvas/MonstersPanel").activeSelf());
  EXPECT_TRUE(Get("Canvas/MyMonster").activeSelf());
  EXPECT_EQ(KeyValueStore::GetInt("Gloves"), 1);
  h_.Tap(Get("Canvas/MonsterButton"));
  EXPECT_TRUE(Get("Canvas/MonstersPanel").activeSelf()) << "a tap on the monster opens the builder";
  h_.Tap(Get("Canvas/MonstersPanel/Card/CloseButton"));
  EXPECT_FALSE(Get("Canvas/MonstersPanel").activeSelf());
}

// A panel of three buttons, the first of them hidden when `firstHidden`.
class ButtonSelectionTest : public testing::ShellFixture {
 protected:
  ButtonSelection& Build(bool firstHidden) {
    h_.Load("Panel", [this, firstHidden](engine::Scene& scene) {
      auto& canvas = engine::Canvas::Create(scene);
      auto& panel = canvas.CreateChild("Panel");
      for (int i = 0; i < 3; ++i) {
        auto& button = UiKit::PictureButton(panel, "B" + std::to_string(i), "sprites/ui/button_round",
                                            {100.0f, 100.0f}, {i * 120.0f, 0.0f});
        // The index is captured by value, so each button reports its own number after the loop has
        // ended.
        button.AddListener([this, i] { presses_.push_back(i); });
      }
      panel.GetChild(0).SetActive(!firstHidden);
      panel.AddComponent<ButtonSelection>();
      // The panel starts inactive so that the test decides when it opens, and with that when the
      // delay begins.
      panel.SetActive(false);
    });
    return *Get("Canvas/Panel").GetComponent<ButtonSelection>();
  }
  std::vector<int> presses_;
};

TEST_F(ButtonSelectionTest, OpeningThePanelPressesItsFirstActiveButtonOnceAfterTheDelay) {
  for (bool firstHidden : {false, true}) {
    SCOPED_TRACE(firstHidden);
    // Both rounds share one fixture, so the presses of the first would otherwise count in the
    // second.
    presses_.clear();
    Build(firstHidden);
    Get("Canvas/Panel").SetActive(true);
    // The two steps bracket the delay: nothing yet at 0.03 s before it, one press by 0.02 s after
    // it.
    h_.StepSeconds(ButtonSelection::kDelay - 0.03);
    EXPECT_TRUE(presses_.empty());
    h_.StepSeconds(0.05);
    int first = firstHidden ? 1 : 0;
    EXPECT_EQ(presses_, std::vector<int>{first});
    EXPECT_EQ(engine::EventSystem::currentSelectedGameObject(),
              &Get("Canvas/Panel/B" + std::to_string(first)));
    // A further second shows that the press does not repeat while the panel stays open.
    h_.StepSeconds(1.0);
    EXPECT_EQ(presses_.size(), 1u);
  }
}

TEST_F(ButtonSelectionTest, TwoStartsWithinTheDelayPressTwice) {
  Build(false);
  Get("Canvas/Panel").SetActive(true);
  // Opening the panel has already started one countdown; this call starts another without
  // cancelling it, so button 0 is pressed twice.
  Get("Canvas/Panel").GetComponent<ButtonSelection>()->SelectFirstButton();
  h_.StepSeconds(0.2);
  EXPECT_EQ(presses_, (std::vector<int>{0, 0}));
}

}  // namespace
}  // namespace wumblers
