// Compare (feeding time): two quantities side by side and the crocodile between them. At
// levels 1 to 3 the left side is a group of pictures and the right one pictures or a number;
// from level 4 both are numbers or small sums, differences and products. The child taps
// greater than, less than or equal to; five questions make a set.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "src/leveldata/read_data.h"
#include "src/shell/activity_controller.h"
#include "src/shell/gesture.h"

namespace engine {
struct AudioClip;
struct Sprite;
}  // namespace engine

namespace wumblers {

class FeedingTimeSetup : public ActivityController<FeedingTimeSetup> {
 public:
  static constexpr const char* kActivity = "Compare";
  static constexpr int kQuestions = 5;
  static constexpr auto kReader = ReadData::ReadFeedingFile;
  static constexpr bool kSpeaks = false;
  static constexpr int kLastPictureLevel = 3;
  static constexpr int kPictureKinds = 10;
  static constexpr float kBeforeReward = 1.5f;        // from the right tap
  static constexpr float kBeforeNextQuestion = 2.0f;  // after the reward
  static constexpr const char* kObject = "object";

  // Survive scene loads.
  static inline engine::Ref<FeedingTimeSetup> instance;
  static inline int ques_lvl = 0;
  static inline int quest_no = 1;
  static inline std::string leftAns;
  static inline std::string rightAns;

  // Set up with the scene.
  std::array<engine::Prefab, 2> question;  // [0] a group of picture places, [1] a text label
  std::array<engine::Ref<engine::GameObject>, 2> questionParent;  // the left and the right side
  std::vector<std::shared_ptr<engine::Sprite>> objSprite;         // the picture kinds
  engine::Ref<engine::GameObject> Answers;
  engine::Ref<engine::GameObject> showAns;  // children: left value, right value, sign
  engine::Ref<engine::GameObject> winPanel;
  std::string path;
  std::vector<std::shared_ptr<engine::AudioClip>> clip;  // [0] button click, [1] win

  // Set by the code.
  std::vector<ReadData::Row4> query;

  // The tap of the button that answers the question on show.
  static std::vector<Gesture> RightAnswer();
  // The statics' start values: a set begins at its first question.
  static void ResetStatics() { quest_no = 1; }

  void BuildLevel(int lvl);
  void NextTurn();
  engine::Routine wait();
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);

 private:
  void ShowPictures(engine::GameObject& side, int count, int kind);
  void ShowText(engine::GameObject& side, const std::string& text);
};

}  // namespace wumblers
