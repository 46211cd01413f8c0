// Counting: fruit pictures to count, loose or packed in groups of ten and of a hundred, laid
// out in a grid. The child may tap loose pictures to count them and tap a group to see how
// many it holds, and answers with number tiles. Ten questions make a set.
#pragma once

#include <array>
#include <memory>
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
struct AudioClip;
struct Sprite;
}  // namespace engine

namespace wumblers {

class CountingSetup : public ActivityController<CountingSetup> {
 public:
  static constexpr const char* kActivity = "Counting";
  static constexpr int kQuestions = 10;
  static constexpr auto kReader = ReadData::ReadCountFile;
  static constexpr bool kSpeaks = true;
  static constexpr int kFruitKinds = 3;
  static constexpr float kBeforeNextQuestion = 2.0f;
  static constexpr engine::Vector2 kGroupCell{350.0f, 200.0f};  // a tray of ten or of a hundred

  // Survive scene loads.
  static inline engine::Ref<CountingSetup> instance;
  static inline int total = 0;    // the pictures of the question on show: the expected answer
  static inline int counter = 0;  // the pictures tapped in the question on show
  static inline int ques_lvl = 0;
  static inline int quest_no = 1;

  // Set up with the scene.
  std::array<engine::Prefab, 3> question;          // one picture, a group of ten, a group of a hundred
  engine::Ref<engine::GameObject> questionParent;  // a grid layout
  engine::Ref<engine::GameObject> mainSlot;        // the answer slots
  std::string path;
  // Kind k in 0..2: [k] the picture, [k + 3] its look once counted, [k + 6] while pressed.
  std::vector<std::shared_ptr<engine::Sprite>> fruits;
  engine::Ref<engine::GameObject> winPanel;
  std::vector<std::shared_ptr<engine::AudioClip>> clip;  // [0] button click, [1] win
  engine::Ref<engine::AudioSource> s;                    // the voice
  // The room the grid may fill (canvas units); the grid is scaled to fit it, up to
  // `maxGridScale` for a few big pictures.
  engine::Vector2 questionArea{730.0f, 720.0f};
  float maxGridScale = 1.4f;
  float maxGroupScale = 2.0f;  // groups of ten and of a hundred grow larger where there is room

  // Set by the code.
  ClipQueue clipQueue;
  std::vector<ReadData::Row3> query;

  // How tile answers are judged in "Counting", and the tiles that answer rightly.
  static AnswerCheck Check();
  static std::vector<Gesture> RightAnswer();
  // The statics' start values: a set begins at its first question, with nothing to count.
  static void ResetStatics() {
    total = 0;
    quest_no = 1;
  }

  void BuildLevel(int lvl);
  void SelectSprite();
  void InstantiateQuestion(const engine::Prefab& g, float d, float amount);
  // The count of columns that shows the grid's groups largest in `questionArea`.
  int RoomiestColumns(engine::Vector2 cellSize, float maxScale) const;
  void PlayNumber(int ans);
  void NextTurn();
  engine::Routine wait();
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);
  void DestroyAllChilds();
  void LoadResetMenu();
  // Hides the answer slots (the set is being left).
  void HideMainSlot();

 private:
  // Sets the grid's cells and fixed column count, and scales it into `questionArea`.
  void ArrangeGrid(engine::Vector2 cellSize, int columns, float maxScale);
  int GridCells() const;
  engine::Vector2 GridBlock(engine::Vector2 cellSize, int columns) const;  // unscaled
  float GridScale(engine::Vector2 block, float maxScale) const;
  void ShowFruit(engine::GameObject& picture, int kind) const;
  static void ActivateWithChildren(engine::GameObject& object, int children);

  int kind_ = 0;  // the fruit of the question on show: every group of it shows the same
};

}  // namespace wumblers
