/*
 * Shared steps that the controllers call in turn: Reward after a right answer, Win or ShowWinPanel
 * at the end, ToMenu on the way out. The state they touch lies elsewhere: the star count in
 * AnimationSounds, the phase in QuestionRound and the level in GameController.
 */
#include "src/shell/question_set.h"

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/game_controller.h"
#include "src/shell/progress_recorder.h"
#include "src/shell/question_round.h"

namespace wumblers {

int QuestionSet::FirstRow(int questionsPerSet) {
  // With 10 questions a set, level 1 starts at row 0 and level 3 at 30 - 10 = 20.
  return GameController::Level * questionsPerSet - questionsPerSet;
}

void QuestionSet::RestartIfWon(int& quest_no, int start, bool won) {
  if (!won) return;
  quest_no = start;
  AnimationSounds::c_star = 0;
}

void QuestionSet::Reward(engine::Behaviour* instance, int questNo) {
  auto* sounds = engine::FindObjectOfType<AnimationSounds>();
  if (!sounds) return;
  // The last star of the row is the set's last answer.
  sounds->Animations(sounds->total_stars > 0 && questNo >= sounds->total_stars);
  if (instance) instance->StartRoutine(sounds->StarIncrease(questNo));
}

void QuestionSet::PlaySFX(engine::Behaviour& self, const std::shared_ptr<engine::AudioClip>& c) {
  if (auto* source = self.GetComponent<engine::AudioSource>()) source->PlayOneShot(c);
}

void QuestionSet::Win(engine::Behaviour& self, const Clips& clip, engine::GameObject* winPanel) {
  PlaySFX(self, clip.at(1));
  ShowWinPanel(winPanel);
}

void QuestionSet::ShowWinPanel(engine::GameObject* winPanel) {
  // Both calls come before the null check, so a win without a panel still ends the round and
  // reaches the recorder.
  QuestionRound::Win();
  ProgressRecorder::SetWon();
  if (!winPanel) return;
  winPanel->SetAsLastSibling();  // over everything the scene built after it, the palette's tiles too
  winPanel->SetActive(true);
}

void QuestionSet::BackToMenu(engine::Behaviour& self, const Clips& clip) {
  PlaySFX(self, clip.at(0));
  ToMenu();
}

void QuestionSet::ToMenu() {
  AnimationSounds::c_star = 0;
  engine::SceneManager::LoadScene(0);
}

}  // namespace wumblers
