/*
 * Runs the set of questions. BuildLevel reads two factors, queues their voice clips, spreads
 * numbers over the pads and opens the question; the frog's right hop calls NextTurn, whose
 * coroutine rewards, counts on and builds again or ends the set. Progress lives in statics, so it
 * has to be reset before a new set starts.
 */
#include "src/activities/sequence/froggy_hop/hop_build.h"

#include <tuple>

#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "src/activities/sequence/froggy_hop/frog.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"
#include "src/shell/voice_paths.h"

namespace wumblers {

namespace {

constexpr int kPadsPerRow = 4;

void ShowPad(engine::GameObject& row, int k, int number) {
  engine::GameObject& pad = row.GetChild(k);
  pad.SetActive(true);
  Frog::PadLabel(pad)->SetText(std::to_string(number));
}

}  // namespace

std::vector<Gesture> HopBuild::RightAnswer() {
  HopBuild* hop = instance.get();
  if (!hop || !QuestionRound::Asking() || !hop->ansParent) return {};
  engine::GameObject& rows = *hop->ansParent;
  for (int i = 0; i + 1 < rows.childCount(); ++i) {
    engine::GameObject& row = rows.GetChild(i);
    for (int k = 0; k < row.childCount(); ++k) {
      engine::GameObject& pad = row.GetChild(k);
      engine::Text* label = Frog::PadLabel(pad);
      // Hidden pads keep numbers from earlier questions, so the text alone doesn't prove a match.
      if (pad.activeSelf() && label && label->text() == std::to_string(ans)) {
        return {{"Canvas/" + rows.name() + "/" + row.name() + "/" + pad.name(), ""}};
      }
    }
  }
  return {};
}

void HopBuild::OnCreate() {
  instance = this;
  BeginSet();
}

void HopBuild::BuildLevel(int lvl) {
  // Throws if the level data has no such row.
  const ReadData::Row2& row = query.at(static_cast<std::size_t>(lvl));
  q1->SetText(std::get<0>(row));
  q2->SetText(std::get<1>(row));
  int first = NumberText::Parse(q1->text());
  int second = NumberText::Parse(q2->text());
  clipQueue.Enqueue(VoicePaths::AdultNumber(first));
  clipQueue.Enqueue(VoicePaths::Times());
  clipQueue.Enqueue(VoicePaths::AdultNumber(second));
  ans = first * second;

  // The upper bound is exclusive, giving rows 0 to 2; the last row stays out because the frog
  // rests there.
  int r = engine::Random::Range(0, 3);
  int v = ans;
  engine::GameObject& rows = *ansParent;
  for (int i = 0; i <= rows.childCount() - 2; ++i) {
    engine::GameObject& answerRow = rows.GetChild(i);
    int k = engine::Random::Range(0, kPadsPerRow);
    if (i == r) {
      ShowPad(answerRow, k, ans);
    } else {
      // Never equal to k: 0, 1, 2 and 3 give 1, 2, 0 and 1.
      int k2 = (k + 1) % 3;
      ShowPad(answerRow, k, v + 1);
      ShowPad(answerRow, k2, v + 2);
      // Keeps wrong numbers distinct across rows. With product 24 in row 1, row 0 shows 25 and 26
      // and row 2 shows 27 and 28.
      v += 2;
    }
  }
  QuestionRound::Ask();
}

void HopBuild::NextTurn() {
  // An answer that isn't accepted starts no second timer.
  if (!QuestionRound::Answer()) return;
  clipQueue.Enqueue(VoicePaths::AdultNumber(ans));
  StartRoutine(wait());
}

engine::Routine HopBuild::wait() {
  co_await engine::WaitForSeconds(kBeforeReward);
  QuestionSet::Reward(instance.get(), quest_no);
  // The next question comes 4.9 seconds after the answer, later than the 3.9 seconds the frog
  // needs to ride down and hide the equation.
  co_await engine::WaitForSeconds(kBeforeNextQuestion);
  quest_no += 1;
  if (quest_no <= kQuestions) {
    if (engine::GameObject* start = startPoint.get(); start && start->activeSelf()) start->SetActive(false);
    // quest_no counts from 1 and rows from 0: with ques_lvl 0, question 3 uses row 2.
    BuildLevel(ques_lvl + quest_no - 1);
    co_return;
  }
  co_await engine::WaitForSeconds(kBeforeWinPanel);
  QuestionSet::Win(*this, clip, winPanel.get());
}

void HopBuild::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) { QuestionSet::PlaySFX(*this, c); }

void HopBuild::LoadResetMenu() {
  ResetStatics();
  QuestionSet::BackToMenu(*this, clip);
}

}  // namespace wumblers
