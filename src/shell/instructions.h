// The spoken instructions of the activities, listed once in instructions.def: an id (the
// name of its clip) and the English sentence, the text catalogue's message id.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wumblers {

// The enumerators are the ids of instructions.def, spelled as the clips are named. Headers
// that only hold one declare it as `enum class Instruction : int;`.
enum class Instruction : int {
#define INSTRUCTION(id, text) id,
#include "src/shell/instructions.def"
#undef INSTRUCTION
};

class Instructions {
 public:
  // Every instruction, in the order of instructions.def.
  static std::vector<Instruction> All();
  static std::string_view Id(Instruction instruction);
  static std::optional<Instruction> FromId(std::string_view id);
  // The sentence in the language chosen (through the text catalogue).
  static std::string Text(Instruction instruction);
  // The resource path of its clip, spoken by the adult voice of the language chosen
  // (".../AdultVoice/<language>.lproj/instructions/<id>").
  static std::string ClipPath(Instruction instruction);
};

}  // namespace wumblers
