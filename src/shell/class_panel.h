// The grown-ups' way into a teacher's class: the server's address and the class's code typed
// with the device's keyboard, joined for the child chosen on the page or for every child of
// the device, how far the sending got (or, in words, why the server turned the code down), and
// leaving the class.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

namespace wumblers {

class ClassPanel {
 public:
  static constexpr const char* kName = "ClassPanel";
  static constexpr std::size_t kLongestAddress = 120;

  // The panel over `canvas`, hidden; the button that opens it on `page`.
  static void Build(engine::GameObject& canvas, engine::GameObject& page);
  // The line the page shows for `child`'s class; empty when they are in none.
  static std::string Describe(std::int64_t child);
};

}  // namespace wumblers
