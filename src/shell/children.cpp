#include "src/shell/children.h"

#include <algorithm>
#include <vector>

#include "engine/storage/key_value_store.h"
#include "src/shell/activity_help.h"
#include "src/shell/learner_path.h"
#include "src/shell/monster_manager.h"
#include "src/shell/progress_store.h"
#include "src/shell/show_me_hand.h"

namespace wumblers {

namespace {

bool Exists(std::int64_t child) {
  const std::vector<ProgressStore::Child> children = ProgressStore::Children();
  return std::any_of(children.begin(), children.end(),
                     [child](const ProgressStore::Child& c) { return c.id == child; });
}

// The keys of what a child makes: the monster, the record of the first plays shown and the
// levels of their path.
std::vector<std::string> KeysOf(std::int64_t child) {
  std::vector<std::string> keys = {Children::Key(child, MonsterManager::kSelectedKey)};
  for (const char* key : MonsterManager::kKeys) keys.push_back(Children::Key(child, key));
  for (const std::string& scene : ActivityHelps::Scenes())
    keys.push_back(Children::Key(child, ShowMeHand::ShownKey(scene)));
  for (std::string& key : LearnerPath::Keys(child, ActivityHelps::Scenes())) keys.push_back(std::move(key));
  return keys;
}

void ForgetMadeBy(std::int64_t child) {
  for (const std::string& key : KeysOf(child)) engine::KeyValueStore::DeleteKey(key);
  if (Children::forgetLearnedDigits) Children::forgetLearnedDigits(child);
}

}  // namespace

std::int64_t Children::Current() {
  if (current_ == 0) current_ = ProgressStore::Children().front().id;
  return current_;
}

void Children::Choose(std::int64_t child) {
  if (!Exists(child)) return;
  chosen_ = true;
  if (child == Current()) return;
  current_ = child;
  if (changed) changed();
}

int Children::Count() { return static_cast<int>(ProgressStore::Children().size()); }

std::string Children::Key(std::string_view name) { return Key(Current(), name); }

std::string Children::Key(std::int64_t child, std::string_view name) {
  if (child == ProgressStore::kFirstChild) return std::string(name);
  return "child" + std::to_string(child) + "." + std::string(name);
}

std::optional<std::int64_t> Children::Add(const std::string& name) {
  std::optional<std::int64_t> child = ProgressStore::AddChild(name);
  if (child) Choose(*child);
  return child;
}

bool Children::Remove(std::int64_t child) {
  if (!ProgressStore::RemoveChild(child)) return false;
  ForgetMadeBy(child);
  if (current_ == child) {
    current_ = 0;
    if (changed) changed();
  }
  return true;
}

void Children::StartOver(std::int64_t child) {
  ProgressStore::Clear(child);
  ForgetMadeBy(child);
}

void Children::ForgetChoice() {
  current_ = 0;
  chosen_ = false;
}

}  // namespace wumblers
