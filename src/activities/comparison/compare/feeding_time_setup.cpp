#include "src/activities/comparison/compare/feeding_time_setup.h"

#include <tuple>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "src/activities/comparison/compare/feeding_answer.h"
#include "src/activities/comparison/compare/reptile_setup.h"
#include "src/shell/game_controller.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"

namespace wumblers {

std::vector<Gesture> FeedingTimeSetup::RightAnswer() {
  auto* setup = engine::FindObjectOfType<FeedingTimeSetup>();
  auto* answer = engine::FindObjectOfType<FeedingAnswer>();
  engine::GameObject* buttons = setup ? setup->Answers.get() : nullptr;
  // No gesture is offered while the buttons are hidden between the reward and the next question.
  if (!answer || !buttons || !buttons->activeInHierarchy() || !QuestionRound::Asking()) return {};
  try {
    int a = FeedingAnswer::CheckMultiply(leftAns);
    int b = FeedingAnswer::CheckMultiply(rightAns);
    // With "7" on the left and "2x5" on the right, 7 < 10 gives "RightAns".
    const char* button = a > b ? "LeftAns" : a < b ? "RightAns" : "EqualAns";
    return {{"Canvas/" + buttons->name() + "/" + button, ""}};
  } catch (const std::exception&) {
    return {};  // a quantity that is no number: nothing can be answered
  }
}

void FeedingTimeSetup::BuildLevel(int lvl) {
  const ReadData::Row4& row = query.at(static_cast<std::size_t>(lvl));
  const auto& [note, left, kind, right] = row;
  (void)note;
  // A row that fails to build leaves no quantities to judge, not the previous question's.
  leftAns.clear();
  rightAns.clear();
  if (auto* reptile = engine::FindObjectOfType<ReptileSetup>()) reptile->SetReptile();
  if (GameController::Level <= kLastPictureLevel) {
    // Drawn once, so that two groups of pictures show the same thing and differ just in number.
    int k = engine::Random::Range(0, kPictureKinds);
    ShowPictures(*questionParent[0], NumberText::Parse(left), k);
    if (kind == kObject) {
      ShowPictures(*questionParent[1], NumberText::Parse(right), k);
    } else {
      ShowText(*questionParent[1], right);
    }
  } else {
    ShowText(*questionParent[0], left);
    ShowText(*questionParent[1], right);
  }
  // Stored as written in the row, with the letter 'x' that CheckMultiply looks for, and before Ask
  // lets taps be judged.
  leftAns = left;
  rightAns = right;
  QuestionRound::Ask();
}

void FeedingTimeSetup::ShowPictures(engine::GameObject& side, int count, int kind) {
  engine::GameObject* group = engine::Instantiate(question[0], &side);
  if (!group) return;
  const std::shared_ptr<engine::Sprite>& sprite = objSprite.at(static_cast<std::size_t>(kind));
  // The row's count has to fit the places in the group.
  for (int i = 0; i < count; ++i) {
    engine::GameObject& place = group->GetChild(i);
    place.GetComponent<engine::Image>()->SetSprite(sprite);
    place.SetActive(true);
  }
}

void FeedingTimeSetup::ShowText(engine::GameObject& side, const std::string& text) {
  engine::GameObject* label = engine::Instantiate(question[1], &side);
  if (!label) return;
  label->GetComponent<engine::Text>()->SetText(NumberText::Shown(text));
}

void FeedingTimeSetup::NextTurn() { StartRoutine(wait()); }

engine::Routine FeedingTimeSetup::wait() {
  // The reward comes 1.5 s after the tap and the next question 2 s later, a second after the
  // reveal has brought back the sign.
  co_await engine::WaitForSeconds(kBeforeReward);
  Answers->SetActive(false);
  QuestionSet::Reward(instance.get(), quest_no);
  quest_no += 1;
  co_await engine::WaitForSeconds(kBeforeNextQuestion);
  Answers->SetActive(true);
  showAns->SetActive(false);
  // quest_no has already moved on: after the fifth question it is 6, which ends the set.
  if (quest_no > kQuestions) {
    QuestionSet::Win(*this, clip, winPanel.get());
  } else {
    // quest_no counts from 1 and rows from 0: with ques_lvl 10, question 2 is row 11.
    BuildLevel(quest_no + ques_lvl - 1);
  }
}

void FeedingTimeSetup::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) {
  QuestionSet::PlaySFX(*this, c);
}

}  // namespace wumblers
