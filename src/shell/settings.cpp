#include "src/shell/settings.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/audio.h"
#include "engine/storage/key_value_store.h"
#include "src/connectivity/connection_manager.h"
#include "src/shell/children.h"
#include "src/shell/progress_store.h"

namespace wumblers {

namespace {

bool OnByDefault(const char* key) {
  for (const char* on :
       {Settings::kOnlineCheck, Settings::kInstructions, Settings::kFirstPlayDemo, Settings::kSuggestions})
    if (std::strcmp(key, on) == 0) return true;
  return false;
}

}  // namespace

int Settings::Volume(const char* key) {
  // A stored 15 reads as 10 and a stored -3 as 0.
  return std::clamp(engine::KeyValueStore::GetInt(key, kSteps), 0, kSteps);
}

void Settings::SetVolume(const char* key, int steps) {
  engine::KeyValueStore::SetInt(key, std::clamp(steps, 0, kSteps));
  Apply();
}

bool Settings::Flag(const char* key) {
  return engine::KeyValueStore::GetInt(key, OnByDefault(key) ? 1 : 0) != 0;
}

void Settings::SetFlag(const char* key, bool on) {
  // Compared before SetInt overwrites the old value; afterwards Flag(key) would already equal
  // `on`.
  bool changedScreen = std::strcmp(key, kFullScreen) == 0 && on != Flag(key);
  engine::KeyValueStore::SetInt(key, on ? 1 : 0);
  Apply();
  if (changedScreen && setFullScreen) setFullScreen(on);
}

int Settings::Choice(const char* key, int choices) {
  const int choice = engine::KeyValueStore::GetInt(key, 0);
  return choice >= 0 && choice < choices ? choice : 0;
}

void Settings::SetChoice(const char* key, int choice) { engine::KeyValueStore::SetInt(key, choice); }

void Settings::Apply() {
  // The cast comes before the division: 7 steps give 0.7, where integer division would give 0.
  engine::AudioMix::effects = static_cast<float>(Volume(kEffects)) / kSteps;
  engine::AudioMix::voice = static_cast<float>(Volume(kVoice)) / kSteps;
  engine::AudioMix::muted = Flag(kMuted);
  // networkAllowed overrules the stored flag without changing it.
  ConnectionManager::settings().enabled = networkAllowed && Flag(kOnlineCheck);
}

void Settings::StartOver(bool everyone) {
  if (!everyone) {
    Children::StartOver(Children::Current());
    return;
  }
  for (const ProgressStore::Child& child : ProgressStore::Children()) Children::StartOver(child.id);
  ProgressStore::Clear();
}

}  // namespace wumblers
