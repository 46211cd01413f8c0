/*
 * Keeps the help table and the object finder in function-local statics, made on first use. Install
 * replaces both; until then lookups meet an empty table and Find returns null.
 */
#include "src/shell/activity_help.h"

namespace wumblers {

ActivityHelps::Table& ActivityHelps::table() {
  static Table helps;
  return helps;
}

ActivityHelps::Finder& ActivityHelps::finder() {
  static Finder find;
  return find;
}

void ActivityHelps::Install(Table helps, Finder find) {
  table() = std::move(helps);
  finder() = std::move(find);
}

// The result points into the table, so it must not be kept across another Install.
const ActivityHelp* ActivityHelps::For(std::string_view sceneName) {
  for (const auto& [scene, help] : table())
    if (scene == sceneName) return &help;
  return nullptr;
}

std::vector<std::string> ActivityHelps::Scenes() {
  std::vector<std::string> scenes;
  for (const auto& entry : table()) scenes.push_back(entry.first);
  return scenes;
}

engine::GameObject* ActivityHelps::Find(std::string_view path) { return finder() ? finder()(path) : nullptr; }

std::optional<Instruction> ActivityHelps::Current(std::string_view sceneName) {
  const ActivityHelp* help = For(sceneName);
  if (!help) return std::nullopt;
  // A variant that returns no value falls through to the scene's own instruction.
  if (help->variant) {
    if (std::optional<Instruction> variant = help->variant()) return variant;
  }
  return help->instruction;
}

}  // namespace wumblers
