// A pointer gesture on a scene's objects, named by their paths from the scene's root
// ("Canvas/Numbers/7"): what the automation console and the tests perform to answer.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace wumblers {

struct Gesture {
  std::string from;  // pressed here
  std::string to;    // dragged here and released; empty: a tap on `from`
  // For the "show me" hand, which only demonstrates and sends no event: a label whose text the
  // gesture changes (a key tapped writes a digit on the answer line), and the text it shows
  // once the gesture is made. Empty: nothing to show beyond the gesture.
  std::string shows = {};
  std::string showsText = {};
};

// The gestures that answer the question on show in the active scene rightly; empty when
// there is nothing to answer yet (a question still being shown, a pause between questions).
using RightAnswer = std::function<std::vector<Gesture>()>;

}  // namespace wumblers
