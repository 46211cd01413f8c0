// The grown-ups' language setting: a button in the page's corner named in the language in
// use, which opens a card of every language, each named in itself. A tap on one applies it
// at once (the page is drawn again in it) and keeps it.
#pragma once

namespace engine {
class GameObject;
}

namespace wumblers {

class LanguagePicker {
 public:
  static void Add(engine::GameObject& page, engine::GameObject& canvas);
};

}  // namespace wumblers
