/*
 * Looks up the entries of kAll by instruction or by id, and makes from them the translated
 * sentence and the clip path.
 */
#include "src/shell/instructions.h"

#include "src/shell/voice_paths.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

std::string_view Instructions::Id(Instruction instruction) {
  // The enum and kAll expand the same list in the same order, so an enumerator's value is its
  // index.
  return kAll[static_cast<std::size_t>(instruction)].id;
}

std::optional<Instruction> Instructions::FromId(std::string_view id) {
  for (const Entry& entry : kAll)
    if (entry.id == id) return entry.instruction;
  return std::nullopt;
}

std::string Instructions::Text(Instruction instruction) {
  return Tr(kAll[static_cast<std::size_t>(instruction)].msgid);
}

std::string Instructions::ClipPath(Instruction instruction) {
  return VoicePaths::Adult() + "instructions/" + std::string(Id(instruction));
}

}  // namespace wumblers
