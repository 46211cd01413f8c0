// Left by the back key and entered again, an activity shows the question it showed: the same
// numbers, drawn once for the set.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/ui/graphic.h"
#include "src/activities/drills/counting/counting_setup.h"
#include "src/shell/ui_manager.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers {
namespace {

class ResumeTest : public testing::ActivityFixture {
 protected:
  // The numbers of the question on show: every text shown, in order, and how many pictures
  // each group of pictures holds.
  std::string Question(const std::string& root) {
    std::vector<std::string> texts;
    Collect(Get(root), texts);
    std::sort(texts.begin(), texts.end());
    std::string all;
    for (const std::string& t : texts) all += t + "|";
    return all;
  }
  static void Collect(const engine::GameObject& object, std::vector<std::string>& texts) {
    if (!object.activeInHierarchy() || object.isDestroyed()) return;
    if (const auto* text = object.GetComponent<engine::Text>(); text && !text->text().empty())
      texts.push_back(text->text());
    int images = 0;
    for (const auto& child : object.children()) {
      if (child->activeInHierarchy() && !child->isDestroyed() && child->GetComponent<engine::Image>())
        ++images;
      Collect(*child, texts);
    }
    // A count of fruit or of pictures has no number on screen.
    const std::string& name = object.name();
    if (images > 0 && (name == "Fruits" || name == "Ten" || name == "Hundred" || name == "Pictures"))
      texts.push_back(name + "#" + std::to_string(images));
  }
};

// Multi-digit, as its own rule has it, begins again at the level's first row, keeping the
// stars won: that first question too shows the numbers it showed.
TEST_F(ResumeTest, EnteredAgainByTheBackKeyAnActivityShowsTheQuestionItShowed) {
  const struct {
    const char* scene;
    int level;
    const char* question;  // what shows the question's numbers
    bool fromTheFirstRow;
  } cases[] = {
      {"Counting", 2, "Canvas", false},   {"MultiDigit", 2, "Canvas", true},
      {"Compare", 2, "Canvas", false},    {"TrainOrder", 3, "Canvas", false},
      {"TrainOrder", 4, "Canvas", false}, {"FroggyHop", 2, "Canvas/QuestionCard", false},
      {"NumberLine", 3, "Canvas", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " at level " + std::to_string(c.level));
    engine::Random::Seed(7);
    EnterScene(c.scene, c.level);
    h_.StepSeconds(4.0);
    const std::string first = Question(c.question);
    for (int answered = 0; answered < 2; ++answered) {
      const std::string before = Question(c.question);
      h_.BackKey();
      StepUntilScene("Menu");
      h_.Tap(Get("Canvas/Levels/Level" + std::to_string(c.level)));
      TapActivity(c.scene);
      StepUntilScene(c.scene);
      h_.StepSeconds(4.0);
      EXPECT_EQ(Question(c.question), c.fromTheFirstRow ? first : before)
          << (answered ? "after a right answer" : "the set's first question");
      ASSERT_TRUE(AnswerRightly());
      h_.StepSeconds(8.0);
    }
  }
}

// A set that starts afresh draws its rows again: after the activity's reset by its menu
// button, after a win, and at another level.
TEST_F(ResumeTest, ASetThatStartsAfreshDrawsItsNumbersAgain) {
  auto enter = [this](int level) {
    h_.Tap(Get("Canvas/Levels/Level" + std::to_string(level)));
    h_.Tap(Get("Canvas/Activities/Counting"));
    StepUntilScene("Counting");
    h_.StepSeconds(4.0);
  };
  const struct {
    const char* how;
    std::function<void()> leave;
  } ways[] = {
      {"the menu button", [this] { h_.Tap(Get("Canvas/MenuButton")); }},
      {"a win",
       [this] {
         CountingSetup::quest_no = CountingSetup::kQuestions;
         EnterScene("Counting", 2);
         h_.StepSeconds(4.0);
         ASSERT_TRUE(AnswerRightly());
         h_.StepSeconds(8.0);
         ASSERT_TRUE(Get("Canvas/WinPanel").activeSelf());
         h_.BackKey();
       }},
      {"another level between",
       [&] {
         h_.BackKey();
         StepUntilScene("Menu");
         enter(3);
         h_.BackKey();
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    UIManager::ResetAll();
    engine::Random::Seed(7);
    EnterScene("Counting", 2);
    h_.StepSeconds(4.0);
    const auto before = engine::FindObjectOfType<CountingSetup>()->query;
    way.leave();
    StepUntilScene("Menu");
    engine::Random::Seed(8);  // the draws of a fresh set differ from the first
    enter(2);
    EXPECT_EQ(CountingSetup::quest_no, 1);
    EXPECT_NE(engine::FindObjectOfType<CountingSetup>()->query, before) << "the rows drawn again";
  }
}

}  // namespace
}  // namespace wumblers
