// Missing numbers: four boxes of a number sequence, one of them empty. The child fills the
// empty box digit by digit with tiles from the number palette; a right number lights a star
// and the next sequence follows. Five questions make a set.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "src/leveldata/read_data.h"
#include "src/shell/gesture.h"

namespace engine {
struct AudioClip;
}

namespace wumblers {

class LevelSetup : public engine::Behaviour {
 public:
  static constexpr int kQuestions = 5;
  static constexpr float kBeforeSticker = 2.0f;
  static constexpr float kBeforeNextQuestion = 4.0f;

  // Survive scene loads.
  static inline engine::Ref<LevelSetup> instance;
  static inline std::vector<engine::Ref<engine::GameObject>> quest;  // the boxes on show
  static inline int quest_no = 1;
  static inline int no = -1;  // the box to fill in `quest`; -1: none waits

  // Set up with the scene.
  engine::Prefab question;  // a box: child 0 the drop area, child 1 the sticker, last the number
  engine::Ref<engine::GameObject> questionParent;
  std::vector<std::shared_ptr<engine::AudioClip>> a;  // [0] button click, [1] win
  std::string path;
  engine::Ref<engine::GameObject> winPanel;

  // Set by the code.
  engine::Ref<engine::GameObject> anim;
  std::vector<ReadData::Row5> query;

  // The drags from the palette that write the missing number into the empty box.
  static std::vector<Gesture> RightAnswer();
  // The statics' start values: a set begins at its first question with no box waiting.
  static void ResetStatics() {
    quest_no = 1;
    no = -1;
    quest.clear();
  }

  void OnCreate() override;
  void Update() override;

  void BuildLevel(int x);
  void CheckQ_A(engine::GameObject& q, const std::string& entry);
  static void NextTurn();
  static void DestroyAllChild();
  engine::Routine waitForNextAnim();
  engine::Routine waitForNextTurn();
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);
  void LoadResetMenu();

  // The row of question `x` at the selected level.
  static int Row(int x);
  // The missing number of the question on show, as written in the level data.
  const std::string& Missing() const;
};

}  // namespace wumblers
