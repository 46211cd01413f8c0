// Train order: tiles put in order by size. The first two questions ask for the smallest and
// the largest tile on the two ends of a flatcar (a mouse marks the small end, an elephant the
// large one); from the third on, every tile goes into the wagons of a train in rising (mouse)
// or falling (elephant) order. At level 1 the tiles are one shape in three sizes. Six
// questions make a set.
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
#include "src/shell/gesture.h"

namespace engine {
struct AudioClip;
struct Sprite;
}  // namespace engine

namespace wumblers {

class CircusSlot;

class CircusSetup : public ActivityController<CircusSetup> {
 public:
  static constexpr const char* kActivity = "Train order";
  static constexpr int kQuestions = 6;
  static constexpr auto kReader = ReadData::ReadCircusTrainFile;
  static constexpr bool kSpeaks = false;
  static constexpr float kBlocksDelay = 1.0f;
  static constexpr float kRollOut = 1.0f;  // then the question is cleared
  static constexpr float kBeforeNext = 1.0f;
  static constexpr float kRackY = 40.0f;  // the tiles' row in the rack
  // The rack's places: x = kFirstPlace + PlacePitch() * k, kPlacePitch apart unless a finger's
  // tiles need more (a phone held upright).
  static constexpr float kFirstPlace = -300.0f;
  static constexpr float kPlacePitch = 200.0f;
  static constexpr float kTileWidth = 160.0f;
  static constexpr float kTileGap = 12.0f;
  static float PlacePitch();

  // Survive scene loads.
  static inline engine::Ref<CircusSetup> instance;
  static inline int type = 0;
  static inline int ques_lvl = 0;
  static inline int quest_no = 1;

  using Sprite = std::shared_ptr<engine::Sprite>;

  // Set up with the scene.
  std::vector<Sprite> shapeSprites;                              // level 1: the shapes
  std::array<engine::Ref<engine::GameObject>, 2> questionTypes;  // [0] the flatcar, [1] the train
  engine::Prefab number;                                         // a number tile; child 0 its label
  std::array<engine::Prefab, 3> shapeTypes;                      // small, middle, large (tags 0, 1, 4)
  engine::Ref<engine::GameObject> numberParent;                  // the rack "Numbers"
  std::array<Sprite, 6> animal;  // elephant, its wrong and right faces; mouse, its wrong and right faces
  std::string path;
  engine::Ref<engine::GameObject> winPanel;
  engine::Ref<engine::GameObject> train;
  engine::Ref<engine::GameObject> blocks;                // the check button, once the train stands
  std::vector<std::shared_ptr<engine::AudioClip>> clip;  // [0] click, [1] win, [2] new question, [3] right
  // The checking slot of each question object: the mouse-or-elephant end of the flatcar, and
  // the wagon behind the engine. The check button calls the one on show.
  std::array<engine::Ref<CircusSlot>, 2> checkingSlot;

  // Set by the code.
  std::vector<ReadData::Row4> query;

  // The drags that put a tile in every empty place, the right one where it is still in the
  // rack, then the tap on the check button.
  static std::vector<Gesture> RightAnswer();
  // The statics' start values: a set begins at its first question.
  static void ResetStatics() { quest_no = 1; }

  // The first question is built as soon as the controller is created, not at its start.
  void OnCreate() override;
  void Start() override {}

  void BuildLevel(int lvl);
  void NextTurn();
  void AnimalSpriteSwap(const Sprite& elephant, const Sprite& mouse);
  void BlocksActive();
  void TrainPos(engine::Vector3 trainPos, engine::Vector3 checkPos);
  static void rand_MultiplOf(int min, int max, int multipleOf, std::vector<int>& a);
  engine::Routine wait();
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);
  void DestroyAllChilds();
  void LoadResetMenu();
  // The check button: the checking slot of the question on show judges the order.
  void Check();

  // The slots of the question on show, the checking slot first.
  std::vector<engine::GameObject*> ShownSlots() const;
  // The tags the tiles must carry in ShownSlots(), in order.
  static std::vector<int> RightTags(int questionType, int level);
  // The place k of the rack.
  static engine::Vector3 RackPlace(int k) {
    return {kFirstPlace + PlacePitch() * static_cast<float>(k), kRackY, 0.0f};
  }

 private:
  void ShowType();
  void BuildShapes();
  void BuildNumbers(const ReadData::Row4& row);
  void SwapPlaces(int count);
  void SetRankTags();
  engine::GameObject& NewTile(engine::Vector3 position);
};

}  // namespace wumblers
