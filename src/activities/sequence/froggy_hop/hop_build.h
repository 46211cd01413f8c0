// Froggy hop: the frog hops to the product of a multiplication. Each question shows two
// factors, speaks them, and puts numbers on the pads of the rows before the frog: one row
// carries the product, every other row two larger wrong numbers. Ten questions make a set.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "src/leveldata/read_data.h"
#include "src/shell/activity_controller.h"
#include "src/shell/clip_queue.h"
#include "src/shell/gesture.h"

namespace engine {
class AudioSource;
class Text;
struct AudioClip;
}  // namespace engine

namespace wumblers {

class HopBuild : public ActivityController<HopBuild> {
 public:
  static constexpr const char* kActivity = "Froggy hop";
  static constexpr int kQuestions = 10;
  static constexpr auto kReader = ReadData::ReadHopFile;
  static constexpr bool kSpeaks = true;
  static constexpr float kBeforeReward = 1.9f;
  static constexpr float kBeforeNextQuestion = 3.0f;
  static constexpr float kBeforeWinPanel = 2.0f;

  // Survive scene loads.
  static inline engine::Ref<HopBuild> instance;
  static inline int ques_lvl = 0;
  static inline int quest_no = 1;
  static inline int ans = 0;

  // Set up with the scene.
  std::string path;
  engine::Ref<engine::Text> q1;
  engine::Ref<engine::Text> q2;
  engine::Ref<engine::GameObject> winPanel;
  engine::Ref<engine::GameObject> startPoint;
  engine::Ref<engine::GameObject> ansParent;             // the rows; the last one carries the frog
  std::vector<std::shared_ptr<engine::AudioClip>> clip;  // [0] button click, [1] win
  engine::Ref<engine::AudioSource> s;                    // the voice

  // Set by the code.
  ClipQueue clipQueue;
  std::vector<ReadData::Row2> query;

  // The tap on the pad of the product; none while the question is not open.
  static std::vector<Gesture> RightAnswer();
  // The statics' start values: a set begins at its first question.
  static void ResetStatics() { quest_no = 1; }

  // `instance` is this controller from its creation on: the pads built with it reach it.
  void OnCreate() override;

  void BuildLevel(int lvl);
  void NextTurn();
  engine::Routine wait();
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);
  void LoadResetMenu();
};

}  // namespace wumblers
