// The pause after a right answer, in every activity through its row: the same right gestures
// again, while the round is answered, light no second star and move nothing on.
#include "src/shell/question_round.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/app/object_path.h"
#include "src/shell/animation_sounds.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers::testing {
namespace {

std::vector<std::string> AnsweredScenes() {
  std::vector<std::string> scenes;
  for (const Activity& activity : Activities::All()) {
    if (!activity.rightAnswer) continue;
    for (const Activity::Scene& scene : activity.scenes) scenes.push_back(scene.name);
  }
  return scenes;
}

class QuestionRoundTest : public ActivityFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  const Activity& Row() { return *Activities::Of(GetParam()); }
  std::vector<Gesture> RightGestures() { return Row().rightAnswer(); }
  void Perform(const std::vector<Gesture>& gestures) {
    for (const Gesture& g : gestures) {
      engine::Scene& scene = *engine::SceneManager::activeScene();
      engine::GameObject* from = ObjectPath::Find(scene, g.from);
      engine::GameObject* to = g.to.empty() ? nullptr : ObjectPath::Find(scene, g.to);
      if (!from || (!g.to.empty() && !to)) continue;  // gone with the answered question
      if (to) {
        h_.Drag(*from, *to);  // straight, as the console drags
      } else {
        h_.Tap(*from);
      }
    }
  }
};

TEST_P(QuestionRoundTest, ASecondRightAnswerInThePauseIsIgnored) {
  Row().reset();
  AnimationSounds::c_star = 0;
  EnterScene(GetParam(), 1);
  auto asking = [] { return QuestionRound::Current() == QuestionRound::Phase::kAsking; };
  std::vector<Gesture> gestures;
  // Answer until a right answer leaves the round answered: Quick facts asks its next card at
  // once and pauses after the screen's last; the farm's first gesture starts the turn.
  for (int tries = 0; tries < 10; ++tries) {
    ASSERT_TRUE(h_.StepUntil([&] { return !RightGestures().empty(); }, 30.0)) << "nothing to answer";
    const bool wasAsking = asking();
    gestures = RightGestures();
    Perform(gestures);
    if (wasAsking && h_.StepUntil([&] { return !asking(); }, 1.0)) break;
  }
  ASSERT_FALSE(asking());
  EXPECT_TRUE(RightGestures().empty()) << "the pause offers an answer";
  const int answers = QuestionRound::Active()->answers();

  Perform(gestures);
  h_.StepSeconds(0.2);
  EXPECT_EQ(QuestionRound::Active()->answers(), answers);
  h_.StepSeconds(4.3);  // every star of the answers taken is lit by now
  EXPECT_EQ(AnimationSounds::c_star, answers) << "a star for the second answer";
}

INSTANTIATE_TEST_SUITE_P(EveryActivity, QuestionRoundTest, ::testing::ValuesIn(AnsweredScenes()),
                         [](const auto& testInfo) { return testInfo.param; });

// A set resumed by the back key is the same level's set: the child who goes back and picks
// another level meets that level's first question with no star lit.
class LevelChangeTest : public QuestionRoundTest {
 protected:
  // Right answers until a star counts.
  void AnswerOne() {
    const int stars = AnimationSounds::c_star;
    for (int tries = 0; tries < 10 && AnimationSounds::c_star == stars; ++tries) {
      ASSERT_TRUE(h_.StepUntil([&] { return !RightGestures().empty(); }, 30.0)) << "nothing to answer";
      Perform(RightGestures());
      h_.StepUntil([&] { return AnimationSounds::c_star > stars; }, 3.0);
    }
    ASSERT_GT(AnimationSounds::c_star, stars);
  }
  void BackAndEnterAt(int level) {
    h_.BackKey();
    StepUntilScene("Menu");
    EnterScene(GetParam(), level);
    h_.Step();
  }
};

TEST_P(LevelChangeTest, AnotherLevelStartsItsOwnSet) {
  Row().reset();
  AnimationSounds::c_star = 0;
  EnterScene(GetParam(), 3);
  ASSERT_NO_FATAL_FAILURE(AnswerOne());
  BackAndEnterAt(4);
  EXPECT_EQ(AnimationSounds::c_star, 0) << "the stars of level 3";
  EXPECT_EQ(LitStars(), std::vector<bool>(LitStars().size(), false));

  // Back at the same level, the set goes on where it was (the farm's set lives in one scene).
  if (GetParam() == "MagicFarm") return;
  ASSERT_NO_FATAL_FAILURE(AnswerOne());
  const int stars = AnimationSounds::c_star;
  BackAndEnterAt(4);
  EXPECT_EQ(AnimationSounds::c_star, stars);
}

INSTANTIATE_TEST_SUITE_P(EveryActivity, LevelChangeTest, ::testing::ValuesIn(AnsweredScenes()),
                         [](const auto& testInfo) { return testInfo.param; });

}  // namespace
}  // namespace wumblers::testing
