// The quick facts drills: a screen of six arithmetic facts shown at once as a column of
// cards, the card being asked highlighted, answered one after another with number tiles.
// A level is two screens: after the sixth answer the scene reloads itself with the second
// screen, and after the sixth answer of the second screen the win panel opens.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "src/leveldata/read_data.h"
#include "src/shell/answer_check.h"
#include "src/shell/gesture.h"

namespace engine {
struct AudioClip;
struct Sprite;
}  // namespace engine

namespace wumblers {

class LevelBuild : public engine::Behaviour {
 public:
  static constexpr int kCardsPerScreen = 6;  // a screen ends after this many answers
  static constexpr int kScreens = 2;
  static constexpr int kAnswersPerLevel = kCardsPerScreen * kScreens;
  static constexpr float kBeforeNextScreen = 2.0f;
  static constexpr const char* kQuestionBackground = "Wumblers/Wumblers__layerbg_question";
  static constexpr const char* kAnswerBackground = "Wumblers/Wumblers__layerbg_answer";
  // The row below which the level file's neighbouring rows with equal keys merge, per drill.
  static std::size_t MergeLimit(const std::string& sceneName);

  // Survive scene loads.
  static inline engine::Ref<LevelBuild> instance;
  static inline int no = -1;       // the card being asked, 0 to 5; -1 while none is
  static inline int ques_lvl = 1;  // the screen of the level, 1 or 2
  static inline std::vector<engine::Ref<engine::GameObject>> quest;  // the cards of the screen
  static inline int quest_no = 0;                                    // right answers in the level so far
  // The questions of the screen on show, its drill, level and screen, kept so that a screen
  // left by the back key comes back as it was: the same cards, the answered ones answered.
  static inline std::vector<std::string> keptCards;
  static inline std::string keptScene;
  static inline int keptLevel = 0;
  static inline int keptScreen = 0;
  // A practice set is the drill's screen fed the facts the child missed ("7+8", "3x4"): one
  // screen that wins the set.
  static bool Practising();
  static std::vector<std::string> PracticeQuestions();
  // The screens of the set on show, and its answers.
  static int Screens() { return Practising() ? 1 : kScreens; }
  static int AnswersPerSet() { return Screens() * kCardsPerScreen; }

  // Set up with the scene.
  // A card: its image is the background; child 0 the question label, child 1 the answer
  // label, child 2 the mark shown once answered (hidden in the template).
  engine::Prefab question;
  engine::Ref<engine::GameObject> questionParent;
  engine::Ref<engine::GameObject> mainSlot;  // the answer slots
  std::string path;
  engine::Ref<engine::GameObject> winPanel;
  std::vector<std::shared_ptr<engine::AudioClip>> clip;  // [0] button click, [1] win
  int noOfquestion = kCardsPerScreen;

  // Set by the code.
  std::vector<ReadData::Row3> query;

  // The value of a question ("7-2", "3x4"): a product of the numbers on both sides of the
  // first "x", or else a sum or difference of two integers; none for anything else.
  static std::optional<int> QuickFactsExpected(const std::string& question);
  // The value the card being asked expects; none while no card is asked.
  static std::optional<int> AskedValue();
  // A card's question as the level file writes it (the times sign as "x").
  static std::string Written(const std::string& shown);
  // How tile answers are judged in the four drill scenes, and the tiles that answer rightly.
  static AnswerCheck Check();
  static std::vector<Gesture> RightAnswer();
  // The statics' start values: a level begins at its first screen with no right answers.
  static void ResetStatics() {
    ques_lvl = 1;
    quest_no = 0;
    quest.clear();
    keptCards.clear();
    keptScene.clear();
  }

  void OnCreate() override;
  void Start() override;
  // The answer slots stand on the card being asked, where its answer goes: placed once each
  // time another card is asked.
  void LateUpdate() override;

  void BuildLevel(int lvl);
  // Starts the screen (no card asked yet) or moves the highlight on.
  static void NextTurn();
  // The reaction to the right answer `ans` of the card being asked.
  static void NextTurn(int ans);
  engine::Routine wait();
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);
  void LoadResetMenu();
  // Hides the answer slots (the level is being left).
  void HideMainSlot();

 private:
  static engine::GameObject& Card(int index);
  // The level's place on coming back: another drill starts its own set, a won level starts
  // afresh, a screen finished while away gives way to the next.
  static void Resume(const std::string& scene);
  // The kept cards of this screen in place of the new draw, with the answered ones marked;
  // or, for a new screen, its cards kept.
  void KeepScreen();
  static void Ask(engine::GameObject& card);
  static void MarkAnswered(engine::GameObject& card, int ans);
  static void SetBackground(engine::GameObject& card, const char* sprite);

  int slotsOn_ = -1;  // the card the slots were last placed on
};

}  // namespace wumblers
