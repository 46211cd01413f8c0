// A one-line field for a name typed on the device's keyboard (on a tablet, the one on the
// screen shows while the field is on screen): letters are added, the erase key takes the
// last one off, the return key submits. At most maxLetters letters.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace wumblers {

class NameField : public engine::Behaviour {
 public:
  static constexpr std::size_t kMaxLetters = 20;

  std::size_t maxLetters = kMaxLetters;  // a longer text (an address) may take more
  engine::Ref<engine::Text> label;       // shows the name, with a cursor after it
  std::function<void()> submitted;       // the return key

  const std::string& name() const { return name_; }
  void SetName(std::string name);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Show();
  std::string name_;
};

}  // namespace wumblers
