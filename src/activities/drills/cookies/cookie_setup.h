// Cookies: adding and taking away, acted out with cookies on a plate. A paw puts the cookies
// of the first number on the plate one by one while the voice counts them; a second paw
// brings the second group, or takes cookies away. Five questions make a set.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "src/leveldata/read_data.h"
#include "src/shell/activity_controller.h"
#include "src/shell/answer_check.h"
#include "src/shell/clip_queue.h"
#include "src/shell/gesture.h"

namespace engine {
class Animator;
class AudioSource;
class Text;
struct AudioClip;
struct Sprite;
}  // namespace engine

namespace wumblers {

class CookieSetup : public ActivityController<CookieSetup> {
 public:
  using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;

  static constexpr const char* kActivity = "Cookies";
  static constexpr int kQuestions = 5;
  static constexpr auto kReader = ReadData::ReadCookieFile;
  static constexpr bool kSpeaks = true;
  static constexpr float kPawTravel = 0.4f;     // from the paw's trigger to the cookie on the plate
  static constexpr float kCookieSettle = 0.2f;  // before the next cookie
  static constexpr float kBeforeSecondGroup = 0.5f;
  static constexpr float kBeforeNextQuestion = 2.0f;

  // Survive scene loads.
  static inline engine::Ref<CookieSetup> instance;
  static inline int ques_lvl = 0;
  static inline int quest_no = 1;
  static inline int ans = 0;

  // Set up with the scene.
  std::string path;
  engine::Ref<engine::Text> q1;
  engine::Ref<engine::Text> op;
  engine::Ref<engine::Text> q2;
  Sprites cookiesDown;
  Sprites cookiesUp;
  Sprites missingCookies;
  engine::Ref<engine::GameObject> winPanel;
  engine::Ref<engine::GameObject> questionParent;  // the cookies on the plate
  engine::Ref<engine::GameObject> qBG;             // the result display; its last child shows the result
  engine::Prefab cookie;
  engine::Ref<engine::Animator> pawDown;
  engine::Ref<engine::Animator> pawUp;
  std::vector<std::shared_ptr<engine::AudioClip>> clip;  // [0] button click, [1] win
  engine::Ref<engine::AudioSource> s;                    // the voice

  // Set by the code.
  bool isDone = false;
  ClipQueue clipQueue;
  std::vector<ReadData::Row3> query;

  // How tile answers are judged in "Cookies", and the tiles that answer rightly.
  static AnswerCheck Check();
  static std::vector<Gesture> RightAnswer();
  // The statics' start values: a set begins at its first question.
  static void ResetStatics() { quest_no = 1; }

  void BuildLevel(int lvl);
  engine::Routine InstantiateCookie(int x, Sprites cookies, int rand, engine::Ref<engine::Animator> paw);
  engine::Routine TakingCookies(int x, int rand, engine::Ref<engine::Animator> paw);
  void PlayNumber(const std::string& number);
  void NextTurn();
  engine::Routine wait();
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);
  void DestroyAllChilds();
  void LoadResetMenu();
  // The cookies of the question on show are still coming onto (or going off) the plate.
  bool Counting() const;

 private:
  // Starts a group of cookies as the routine of the question on show.
  void StartGroup(engine::Routine group);
  // The cookie routine still running (the first or the second group).
  engine::RoutineHandle cookieRoutine_;
};

}  // namespace wumblers
