// Money: the coins and notes of the child's currency. At levels 1 and 2 the child counts the
// money on the table and answers with number tiles; at 3 and 4 pays the price on the card by
// dragging coins and notes from the tray into the purse; at 5 gives the change of a price
// paid with a coin or note. The purse is judged as soon as it holds the amount or more: the
// amount is right, more is wrong and the purse is emptied. Five questions make a set.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "src/activities/drills/money/money_pieces.h"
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

class MoneySetup : public ActivityController<MoneySetup> {
 public:
  static constexpr const char* kActivity = "Money";
  static constexpr int kQuestions = 5;
  static constexpr auto kReader = ReadData::ReadMoneyFile;
  static constexpr bool kSpeaks = true;
  static constexpr int kMostToCount = 8;  // pieces on the table
  static constexpr float kBeforeNextQuestion = 2.0f;

  // Survive scene loads.
  static inline engine::Ref<MoneySetup> instance;
  static inline int ques_lvl = 0;
  static inline int quest_no = 1;

  // Set up with the scene.
  std::string path;
  engine::Ref<engine::GameObject> table;  // the money counted
  engine::Ref<engine::GameObject> purse;  // where money is paid; its "Coins" hold what is in it
  engine::Ref<engine::GameObject> tray;   // the money paid with
  engine::Ref<engine::GameObject> priceCard;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::GameObject> paid;  // the coin or note a price was paid with (level 5)
  engine::Vector2 cardAlone;             // where the price card stands alone, and beside `paid`
  engine::Vector2 cardBesidePaid;
  std::vector<engine::Ref<engine::GameObject>> tileEntry;  // the slots and the palette
  float pieceScale = 1.0f;                                 // the tray's pieces: at least a finger's size
  float tableScale = 1.3f;                                 // the money counted, drawn large
  float trayRoom = 1200.0f;                                // the widest the tray may be
  engine::Ref<engine::GameObject> winPanel;
  engine::Ref<engine::GameObject> questionParent;        // the table
  std::vector<std::shared_ptr<engine::AudioClip>> clip;  // [0] button click, [1] win
  engine::Ref<engine::AudioSource> s;                    // the voice

  // Set by the code.
  ClipQueue clipQueue;
  std::vector<ReadData::Row3> query;
  enum class Asks { kCount, kPay, kChange };
  Asks asks = Asks::kCount;
  int amount = 1;   // counted, paid, or the price
  int largest = 1;  // the largest piece (level 5: the one paid with)
  MoneyPieces::Currency currency = MoneyPieces::Currency::kPound;
  std::vector<int> inPurse;

  // How tile answers are judged in "Money", and the gestures that answer rightly.
  static AnswerCheck Check();
  static std::vector<Gesture> RightAnswer();
  static void ResetStatics() { quest_no = 1; }
  // The sum counted, while it is asked.
  static std::optional<int> Asked(const MoneySetup& money);
  // What the purse must hold: the price, or the change.
  int Due() const { return asks == Asks::kChange ? largest - amount : amount; }
  int InPurse() const;
  // A piece worth `value` let go over the purse.
  void Pay(int value);
  // The pieces the tray offers.
  std::vector<int> TrayValues() const;

  void BuildLevel(int lvl);
  void NextTurn();
  engine::Routine wait();
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);
  void DestroyAllChilds();
  void LoadResetMenu();

 private:
  void ShowTable(const std::vector<int>& values);
  void ShowPurse();
  void ShowTray();
  engine::Routine EmptyPurse();

  bool emptying_ = false;  // too much was paid: the purse empties, taking nothing meanwhile
};

}  // namespace wumblers
