#include "src/shell/instructions.h"

#include <array>

#include "src/shell/voice_paths.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

struct Entry {
  Instruction instruction;
  std::string_view id;     // the clip's name
  std::string_view msgid;  // the English sentence
};

// The sentences stay here, out of the header, so that a new one recompiles this file and the
// activities that name it only.
constexpr std::array kAll = {
#define INSTRUCTION(id, text) Entry{Instruction::id, #id, text},
#include "src/shell/instructions.def"
#undef INSTRUCTION
};

}  // namespace

std::vector<Instruction> Instructions::All() {
  std::vector<Instruction> all;
  for (const Entry& entry : kAll) all.push_back(entry.instruction);
  return all;
}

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
