/*
 * Runs a set of sequence questions: it reads the level's rows, builds four boxes per question and
 * moves on when the empty one is filled. The static `no` links the steps: CheckQ_A points it at
 * the empty box, and Update watches that box. Slot reports a right number by switching its drop
 * area off; Update then clears `no`, gives the reward and starts the timed sticker and next turn.
 */
#include "src/activities/sequence/missing_numbers/level_setup.h"

#include <tuple>

#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "src/activities/sequence/missing_numbers/drag_object.h"
#include "src/activities/sequence/missing_numbers/slot.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/game_controller.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"

namespace wumblers {

namespace {

// Columns count from 1: 1 to 4 are the boxes, and anything else gives the fifth column, the
// missing number.
const std::string& Item(const ReadData::Row5& row, int k) {
  switch (k) {
    case 1:
      return std::get<0>(row);
    case 2:
      return std::get<1>(row);
    case 3:
      return std::get<2>(row);
    case 4:
      return std::get<3>(row);
    default:
      return std::get<4>(row);
  }
}

std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

}  // namespace

// Levels and questions both count from 1, five rows to a level: level 1, question 1 is row 0, and
// level 2, question 3 is 10 + 3 - 6 = 7.
int LevelSetup::Row(int x) { return 5 * GameController::Level + x - 6; }

const std::string& LevelSetup::Missing() const {
  return std::get<4>(query.at(static_cast<std::size_t>(Row(quest_no))));
}

std::vector<Gesture> LevelSetup::RightAnswer() {
  LevelSetup* setup = instance.get();
  if (!setup || !QuestionRound::Asking() || no < 0 || no >= static_cast<int>(quest.size()) || !quest[no])
    return {};
  engine::GameObject& area = quest[no]->GetChild(0);
  auto* slot = area.GetComponent<Slot>();
  if (!area.activeSelf() || !slot) return {};
  // One drag for each digit still to be placed: for 42 with the 4 already in its place, only the
  // drag of key 2 is returned.
  std::string digits = std::to_string(NumberText::Parse(setup->Missing()));
  std::vector<Gesture> drags;
  for (std::size_t i = 0; i < digits.size() && i < slot->slots.size(); ++i) {
    engine::GameObject* place = slot->slots[i].get();
    if (!place || !place->activeSelf()) break;
    // Positions fill from the left: the digits a child placed stay (a wrong number is
    // cleared by the check), the rest follow.
    if (place->childCount() > 0) continue;
    drags.push_back({std::string("Canvas/") + DragObject::kPaletteName + "/" + digits[i], PathOf(area)});
  }
  return drags;
}

void LevelSetup::OnCreate() {
  instance = this;
  // The static list may still name boxes of an earlier scene.
  quest = {};
  QuestionSet::RestartIfWon(quest_no, 1, quest_no >= kQuestions && AnimationSounds::c_star >= kQuestions);
  QuestionSet::LoadRows("Missing numbers", path, ReadData::ReadTSVFile, query);
  BuildLevel(quest_no);
}

void LevelSetup::BuildLevel(int x) {
  // A box left waiting in an earlier visit names nothing in the new question.
  no = -1;
  const ReadData::Row5& row = query.at(static_cast<std::size_t>(Row(x)));
  for (int k = 1; k <= 4; ++k) {
    engine::GameObject* box = engine::Instantiate(question, questionParent.get());
    box->SetName("Box" + std::to_string(k));
    // Added before CheckQ_A, which takes the last index of quest as this box's: a "?" in column 3
    // sets `no` to 2.
    quest.push_back(box);
    CheckQ_A(*box, Item(row, k));
  }
  QuestionRound::Ask();
}

void LevelSetup::CheckQ_A(engine::GameObject& q, const std::string& entry) {
  if (entry != "?") {
    engine::GameObject& label = q.GetChild(q.childCount() - 1);
    label.GetComponent<engine::Text>()->SetText(entry);
    label.SetActive(true);
  } else {
    no = static_cast<int>(quest.size()) - 1;
    // Activating the drop area runs Slot::OnEnable, which reads instance and Missing(), so
    // instance, query and quest_no must already be right for this question.
    q.GetChild(0).SetActive(true);
  }
}

void LevelSetup::Update() {
  if (no == -1 || no >= static_cast<int>(quest.size())) return;
  engine::GameObject* box = quest[no].get();
  // An active drop area means the number is still being filled in.
  if (!box || box->GetChild(0).activeSelf()) return;
  anim = &box->GetChild(1);
  // Cleared at once, or the next frame would reward the same box again. The sticker is kept in
  // anim because the index is lost here.
  no = -1;
  QuestionSet::Reward(instance.get(), quest_no);
  StartRoutine(waitForNextAnim());
  // Both waits start together: the sticker appears after 2 s and stays about 2 s more before the
  // boxes are replaced.
  StartRoutine(waitForNextTurn());
}

engine::Routine LevelSetup::waitForNextAnim() {
  co_await engine::WaitForSeconds(kBeforeSticker);
  if (engine::GameObject* sticker = anim.get()) sticker->SetActive(true);
}

engine::Routine LevelSetup::waitForNextTurn() {
  co_await engine::WaitForSeconds(kBeforeNextQuestion);
  // quest_no is still the question just solved, so 5 ends the set and 4 leads to the last
  // question.
  if (quest_no > 4) {
    QuestionSet::Win(*this, a, winPanel.get());
  } else {
    NextTurn();
  }
}

void LevelSetup::NextTurn() {
  // Raised before BuildLevel, because Slot sizes itself from the row of quest_no while the new
  // boxes are being built.
  quest_no += 1;
  DestroyAllChild();
  // Emptied so that the new boxes take indexes 0 to 3 again.
  quest.clear();
  instance->BuildLevel(quest_no);
}

void LevelSetup::DestroyAllChild() {
  LevelSetup* setup = instance.get();
  engine::GameObject* parent = setup ? setup->questionParent.get() : nullptr;
  if (!parent) return;
  std::vector<engine::GameObjectPtr> boxes = parent->children();  // outside a frame they go at once
  for (const auto& box : boxes) engine::Destroy(*box);
}

void LevelSetup::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) { QuestionSet::PlaySFX(*this, c); }

void LevelSetup::LoadResetMenu() {
  ResetStatics();
  QuestionSet::BackToMenu(*this, a);
}

}  // namespace wumblers
