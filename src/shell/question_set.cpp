#include "src/shell/question_set.h"

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/game_controller.h"
#include "src/shell/progress_recorder.h"
#include "src/shell/question_round.h"

namespace wumblers {

namespace {

// How often each scene's set has started afresh.
std::map<std::string, int, std::less<>>& Starts() {
  static std::map<std::string, int, std::less<>> starts;
  return starts;
}

// How often every set has started afresh at once.
int& AllStarts() {
  static int starts = 0;
  return starts;
}

}  // namespace

QuestionSet::SetKey QuestionSet::CurrentSet(const std::string& what, std::string source) {
  const std::string scene = engine::SceneManager::ActiveSceneName();
  const auto found = Starts().find(scene);
  return {scene + "\n" + what, std::move(source), GameController::Level,
          AllStarts() + (found == Starts().end() ? 0 : found->second)};
}

std::optional<std::string> QuestionSet::LevelText(const std::string& activity, const std::string& path) {
  std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) engine::Log::Error(activity + ": no level data at \"" + path + "\"");
  return text;
}

void QuestionSet::StartAllAfresh() { AllStarts() += 1; }

void QuestionSet::StartAfresh(std::string_view scene) {
  auto found = Starts().find(scene);
  if (found == Starts().end()) found = Starts().emplace(std::string(scene), 0).first;
  found->second += 1;
}

std::vector<int> QuestionSet::Drawn(const std::string& what, const std::function<std::vector<int>()>& draw) {
  auto& kept = KeptRows<std::vector<int>>();
  const SetKey set = CurrentSet(what);
  if (auto found = kept.find(set.name); found != kept.end() && found->second.first == set)
    return found->second.second;
  std::vector<int> numbers = draw();
  kept[set.name] = {set, numbers};
  return numbers;
}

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
  QuestionRound::Win();
  StartAfresh(engine::SceneManager::ActiveSceneName());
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
  ProgressRecorder::SetLeft();
  AnimationSounds::c_star = 0;
  StartAfresh(engine::SceneManager::ActiveSceneName());
  engine::SceneManager::LoadScene(0);
}

}  // namespace wumblers
