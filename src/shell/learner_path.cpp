#include "src/shell/learner_path.h"

#include <ctime>

#include "engine/core/scene.h"
#include "engine/storage/key_value_store.h"
#include "src/shell/children.h"
#include "src/shell/progress_store.h"
#include "src/shell/settings.h"

namespace wumblers {

namespace {

using Store = engine::KeyValueStore;

std::string LevelKey(std::int64_t child, const std::string& scene) {
  return Children::Key(child, "path.level." + scene);
}
std::string PoorKey(std::int64_t child, const std::string& scene) {
  return Children::Key(child, "path.poor." + scene);
}

std::string LastPlayedKey(std::int64_t child) { return Children::Key(child, "path.lastPlayed"); }

}  // namespace

std::int64_t LearnerPath::Now() {
  return static_cast<std::int64_t>(std::time(nullptr)) + static_cast<std::int64_t>(daysAhead) * 86400;
}

bool LearnerPath::SuggestionsOn() { return Settings::Flag(Settings::kSuggestions); }

int LearnerPath::Suggested(const std::string& scene) { return Suggested(Children::Current(), scene); }

int LearnerPath::Suggested(std::int64_t child, const std::string& scene) {
  return Store::GetInt(LevelKey(child, scene), 0);
}

std::vector<std::string> LearnerPath::Keys(std::int64_t child, const std::vector<std::string>& scenes) {
  std::vector<std::string> keys = {LastPlayedKey(child)};
  for (const std::string& scene : scenes) {
    keys.push_back(LevelKey(child, scene));
    keys.push_back(PoorKey(child, scene));
  }
  return keys;
}

std::string LearnerPath::LastPlayed() {
  const int index = Store::GetInt(LastPlayedKey(Children::Current()), -1);
  const auto& scenes = engine::SceneManager::sceneList();
  if (index < 0 || index >= static_cast<int>(scenes.size())) return "";
  return scenes[static_cast<std::size_t>(index)].name;
}

void LearnerPath::SetEnded(const std::string& scene, const LearningPath::Set& set) {
  const std::int64_t child = Children::Current();
  const LearningPath::Level kept{Store::GetInt(LevelKey(child, scene), 0),
                                 Store::GetInt(PoorKey(child, scene), 0)};
  const LearningPath::Level next = LearningPath::After(kept, set);
  // Practice has no levels of its own.
  if (scene != kPracticeScene) {
    Store::SetInt(LevelKey(child, scene), next.suggested);
    Store::SetInt(PoorKey(child, scene), next.poorSets);
    const int index = engine::SceneManager::IndexOf(scene);
    if (index >= 0) Store::SetInt(LastPlayedKey(child), index);
  }
}

std::vector<LearningPath::Fact> LearnerPath::PracticeList() { return PracticeList(Children::Current()); }

std::vector<LearningPath::Fact> LearnerPath::PracticeList(std::int64_t child) {
  std::vector<LearningPath::Answer> answers;
  for (const ProgressStore::Answer& a : ProgressStore::FactAnswers(child))
    answers.push_back({a.at, a.activity, a.fact, a.firstTry});
  return LearningPath::PracticeList(answers);
}

bool LearnerPath::PracticeDue() { return !LearningPath::Due(PracticeList(), Now()).empty(); }

std::vector<std::string> LearnerPath::PracticeSet() {
  return LearningPath::PracticeSet(PracticeList(), Now());
}

void LearnerPath::Question(const std::string& scene, const std::string& fact) {
  questionScene_ = scene;
  question_ = fact;
}

std::string LearnerPath::TakeQuestion(const std::string& scene) {
  std::string fact = scene == questionScene_ ? question_ : "";
  question_.clear();
  questionScene_.clear();
  return fact;
}

}  // namespace wumblers
