// Share: cookies on a plate shared fairly among a row of monsters. The child drags the cookies
// to the monsters until each has the same (a monster offered more than its fair share gives
// the cookie back); then, by level, answers how many each has, and how many are left on the
// plate, with number tiles, each a step of the question; at level 5 the division is written
// beside the picture and answered with tiles, the cookies there to share as a help. Five
// questions make a set.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/prefab.h"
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

class ShareSetup : public ActivityController<ShareSetup> {
 public:
  static constexpr const char* kActivity = "Share";
  static constexpr int kQuestions = 5;
  static constexpr auto kReader = ReadData::ReadShareFile;
  static constexpr bool kSpeaks = true;
  static constexpr int kMostMonsters = 5;
  static constexpr float kBeforeNextStep = 0.6f;  // a step's answer written in, then the next is asked
  static constexpr float kBeforeNextQuestion = 2.0f;
  static constexpr float kPartsApart = 150.0f;       // how many each and how many are left, on the card
  static constexpr float kDivisionAnswerX = 120.0f;  // the division's answer, after its "="
  static constexpr float kDivisionAnswerDrop = -21.0f;

  // Survive scene loads.
  static inline engine::Ref<ShareSetup> instance;
  static inline int ques_lvl = 0;
  static inline int quest_no = 1;

  // Set up with the scene.
  std::string path;
  engine::Ref<engine::GameObject> plate;                 // the cookies on the plate
  engine::Ref<engine::GameObject> carried;               // a cookie lifted off the plate
  std::vector<engine::Ref<engine::GameObject>> monster;  // "Monster1" to "Monster5", each with its "Cookies"
  engine::Prefab cookie;
  engine::Ref<engine::Text> division;  // "12 ÷ 3 =" at level 5
  engine::Ref<engine::GameObject> eachPart;
  engine::Ref<engine::Text> eachText;  // how many each: "?" until answered
  engine::Ref<engine::GameObject> leftPart;
  engine::Ref<engine::Text> leftText;                      // how many are left: "?" until answered
  engine::Ref<engine::GameObject> card;                    // on show while a number is asked
  std::vector<engine::Ref<engine::GameObject>> tileEntry;  // the slots and the palette, hidden while sharing
  engine::Ref<engine::GameObject> winPanel;
  engine::Ref<engine::GameObject> questionParent;        // the plate
  engine::Vector2 plateAt;                               // beside the card and the slots
  engine::Vector2 plateAlone;                            // where nothing is answered with tiles
  std::vector<std::shared_ptr<engine::AudioClip>> clip;  // [0] button click, [1] win
  engine::Ref<engine::AudioSource> s;                    // the voice

  // Set by the code.
  ClipQueue clipQueue;
  std::vector<ReadData::Row4> query;
  enum class Asks { kShare, kEach, kLeft, kDivide };
  Asks asks = Asks::kShare;
  int monsters = 2;
  int each = 1;
  int left = 0;

  // How tile answers are judged in "Share", and the gestures that answer the step asked.
  static AnswerCheck Check();
  static std::vector<Gesture> RightAnswer();
  // The statics' start values: a set begins at its first question.
  static void ResetStatics() { quest_no = 1; }
  // The value the step asked expects with tiles (how many each, then how many are left); none
  // while the cookies are being shared or nothing is asked.
  static std::optional<int> Asked(const ShareSetup& share);

  // The cookies shared out are still asked for.
  bool Sharing() const;
  // The cookie let go at `screen` (pixels): the monster there takes it if it has fewer than its
  // fair share; false when no monster takes it (it goes back to the plate).
  bool Offer(engine::GameObject& cookie, engine::Vector2 screen);
  // The cookies a monster holds (from 0).
  int Holds(int monsterIndex) const;

  void BuildLevel(int lvl);
  void NextTurn();
  engine::Routine wait();
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);
  void DestroyAllChilds();
  void LoadResetMenu();

 private:
  engine::GameObject* Pile(int monsterIndex) const;
  int MonsterAt(engine::Vector2 screen) const;
  bool Fair() const;
  // Shows the card for what is asked: the division, how many each, how many are left.
  void ShowCard(bool eachKnown, bool leftKnown);
  void ShowTileEntry(bool shown);
  engine::Routine AskNextStep();
};

}  // namespace wumblers
