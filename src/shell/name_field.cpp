#include "src/shell/name_field.h"

#include "engine/input/input.h"
#include "engine/ui/graphic.h"

namespace wumblers {

namespace {

bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

std::size_t Letters(const std::string& text) {
  std::size_t letters = 0;
  for (char c : text) letters += Continues(c) ? 0 : 1;
  return letters;
}

}  // namespace

void NameField::SetName(std::string name) {
  name_ = std::move(name);
  Show();
}

void NameField::OnEnable() {
  engine::Input::StartTextInput();
  Show();
}

void NameField::OnDisable() {
  engine::Input::StopTextInput();
  Show();
}

void NameField::Update() {
  const std::string& typed = engine::Input::inputString();
  if (typed.empty()) return;
  bool submit = false;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (c == '\b') {
      while (!name_.empty() && Continues(name_.back())) name_.pop_back();
      if (!name_.empty()) name_.pop_back();
    } else if (c == '\n') {
      submit = true;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      // other control characters are no part of a name
    } else if (Continues(c) ? !name_.empty() : Letters(name_) < maxLetters) {
      if (!(name_.empty() && c == ' ')) name_ += c;
    } else {
      // a letter beyond the longest name: its continuation bytes go with it
      while (i + 1 < typed.size() && Continues(typed[i + 1])) ++i;
    }
  }
  Show();
  if (submit && submitted) submitted();
}

void NameField::Show() {
  // The cursor stands in the field the keyboard types in.
  if (engine::Text* text = label.get()) text->SetText(name_ + (enabled() ? "|" : ""));
}

}  // namespace wumblers
