// Fair balance: a balance scale with a sum or difference on each pan, written in three marks
// (number, sign, number). The child drags tiles from the tray into the empty marks; once all
// six marks hold tiles the scale weighs both sides: level lights the lamp and wins the
// question, otherwise the beam tips towards the heavier side and both equations show. Ten
// questions make a set.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "src/leveldata/read_data.h"
#include "src/shell/gesture.h"

namespace engine {
class Animator;
class Text;
struct AudioClip;
}  // namespace engine

namespace wumblers {

class BalanceSetup : public engine::Behaviour {
 public:
  static constexpr int kQuestions = 10;
  static constexpr float kFirstCheck = 1.0f;  // after a question is built
  static constexpr float kBeforeClearing = 1.0f;
  static constexpr float kBeforeNextQuestion = 1.0f;
  static constexpr const char* kNumberTag = "Number";
  static constexpr const char* kOperatorTag = "OP";
  static constexpr const char* kMarkName = "Mark(Clone)";
  static constexpr const char* kPlusName = "Plus(Clone)";
  static constexpr const char* kMinusName = "Subtract(Clone)";

  // Survive scene loads.
  static inline engine::Ref<BalanceSetup> instance;
  static inline int ques_lvl = 0;
  static inline int quest_no = 1;

  // Set up with the scene.
  engine::Prefab question;  // a mark: child 0 its frame, a tile placed in it its child 1
  std::array<engine::Ref<engine::GameObject>, 2> questionParent;  // the left and the right pan
  std::array<engine::Prefab, 3> numberTypes;                      // below 10, 10 to 99, 100 up
  std::array<engine::Prefab, 2> operatorTypes;                    // plus, minus
  engine::Ref<engine::GameObject> ansParent;                      // the tray; children 0 to 5 its slots
  engine::Ref<engine::Animator> num;  // the beam; children 0 and 1 the pans' anchors
  // The marks' distances from the middle in world units, outer to inner (the scene spreads
  // them on a narrow screen so that a finger's tiles do not overlap).
  std::array<float, 3> markX{6.43f, 4.81f, 3.37f};
  engine::Ref<engine::Text> eq1;
  engine::Ref<engine::Text> eq2;
  std::string path;
  engine::Ref<engine::GameObject> winPanel;
  engine::Ref<engine::GameObject> light;
  std::vector<std::shared_ptr<engine::AudioClip>> clip;  // [0] button click, [1] win

  // Set by the code.
  bool trig = false;
  std::string c_state = "E";
  std::vector<engine::Ref<engine::GameObject>> q;  // the left pan's marks, then the right pan's
  engine::Vector3 LMark_77, LMark_265, LMark_420, RMark_77, RMark_265, RMark_420;
  std::array<engine::Color, 11> color;
  std::vector<ReadData::Row6> query;
  std::vector<ReadData::Row6> ans;
  std::vector<std::tuple<std::string>> com;

  // The drags that level the scale on show: each empty mark filled from the tray.
  static std::vector<Gesture> RightAnswer();

  // The statics' start values: a set begins at its first question.
  static void ResetStatics() { quest_no = 1; }

  void OnCreate() override;
  void Start() override;
  void LateUpdate() override;

  void BuildLevel(int lvl);
  void InstantiateMark(engine::GameObject& q, const std::string& quest, engine::Vector3 posMark, bool b,
                       const std::string& tag);
  void questionChildSet(engine::GameObject& g, const std::string& s, bool b);
  void CheckAns();
  void NextTurn();
  engine::Routine wait();
  void DestroyAllChilds();
  void LoadResetMenu();
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);

  // The resting height of a tile in its place: operators a little lower than numbers.
  static float RestingY(const engine::GameObject& tile);
  // The colour of a number's leading digit.
  engine::Color LeadingDigitColour(int n) const;

 private:
  void ShowEquations(const std::string& left, int a, const std::string& right, int r);
  void Tip(const std::string& position);
};

}  // namespace wumblers
