// The spoken instructions of the activities, listed once in instructions.def: an id (the
// name of its clip) and the English sentence, the text catalogue's message id.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace wumblers {

// The enumerators are the ids of instructions.def, spelled as the clips are named.
enum class Instruction {
#define INSTRUCTION(id, text) id,
#include "src/shell/instructions.def"
#undef INSTRUCTION
};

class Instructions {
 public:
  struct Entry {
    Instruction instruction;
    std::string_view id;     // the clip's name
    std::string_view msgid;  // the English sentence
  };

  static constexpr std::array kAll = {
#define INSTRUCTION(id, text) Entry{Instruction::id, #id, text},
#include "src/shell/instructions.def"
#undef INSTRUCTION
  };

  static std::string_view Id(Instruction instruction);
  static std::optional<Instruction> FromId(std::string_view id);
  // The sentence in the language chosen (through the text catalogue).
  static std::string Text(Instruction instruction);
  // The resource path of its clip, spoken by the adult voice of the language chosen
  // (".../AdultVoice/<language>.lproj/instructions/<id>").
  static std::string ClipPath(Instruction instruction);
};

}  // namespace wumblers
