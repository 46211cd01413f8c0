// Clock: telling the time from a clock face with an hour and a minute hand. The child
// answers the hour with number tiles (whole, half and quarter hours), and from level 4 the
// hour and then the minutes, each a step of the question; at level 5 the child may also set
// the hands to a time written on the card and tap the tick. Five questions make a set.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "src/leveldata/read_data.h"
#include "src/shell/activity_controller.h"
#include "src/shell/answer_check.h"
#include "src/shell/clip_queue.h"
#include "src/shell/gesture.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
struct AudioClip;
}  // namespace engine

namespace wumblers {

class ClockHands;

class ClockSetup : public ActivityController<ClockSetup> {
 public:
  static constexpr const char* kActivity = "Clock";
  static constexpr int kQuestions = 5;
  static constexpr auto kReader = ReadData::ReadClockFile;
  static constexpr bool kSpeaks = true;
  static constexpr float kBeforeMinutes = 0.6f;  // the hour written in, then the minutes are asked
  static constexpr float kBeforeNextQuestion = 2.0f;

  // Survive scene loads.
  static inline engine::Ref<ClockSetup> instance;
  static inline int ques_lvl = 0;
  static inline int quest_no = 1;

  // Set up with the scene.
  std::string path;
  engine::Ref<ClockHands> hands;
  engine::Ref<engine::GameObject> checkButton;             // on show while the hands are set
  std::vector<engine::Ref<engine::GameObject>> tileEntry;  // the slots and the palette, hidden then
  engine::Ref<engine::Text> hourText;  // the time written under the clock, "?" where asked
  engine::Ref<engine::Text> minuteText;
  engine::Ref<engine::GameObject> winPanel;
  engine::Ref<engine::GameObject> questionParent;        // the clock face
  std::vector<std::shared_ptr<engine::AudioClip>> clip;  // [0] button click, [1] win
  engine::Ref<engine::AudioSource> s;                    // the voice

  // Set by the code.
  ClipQueue clipQueue;
  std::vector<ReadData::Row3> query;
  int hour = 12;
  int minutes = 0;
  enum class Asks { kHour, kTime, kHands };
  Asks asks = Asks::kHour;  // the hour; the hour, then the minutes; or the hands set to the time

  // How tile answers are judged in "Clock", and the tiles that answer the step asked.
  static AnswerCheck Check();
  static std::vector<Gesture> RightAnswer();
  // The statics' start values: a set begins at its first question.
  static void ResetStatics() { quest_no = 1; }
  // The value the step asked expects (the hour, then the minutes); none while nothing is asked
  // with tiles.
  static std::optional<int> Asked(const ClockSetup& clock);
  // The tick: judges the time the hands were set to.
  void CheckHands();

  void BuildLevel(int lvl);
  void NextTurn();
  engine::Routine wait();
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);
  void DestroyAllChilds();
  void LoadResetMenu();

 private:
  void ShowTime(bool hourKnown, bool minutesKnown);
  // The drags that set the hands to the time asked, and the tap on the tick.
  std::vector<Gesture> SetHands() const;
  engine::Routine AskMinutes();
};

}  // namespace wumblers
