// The activity scenes' manager: shows the selected level, and is the way out of an activity
// that first resets the statics of the activity being left.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace wumblers {

class UIManager : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> lvl;  // may be absent

  void OnCreate() override;
  void OnApplicationQuit() override;

  // ResetAll, then the scene at `index` of the scene list replaces this one.
  void LoadScene(int index);
  // Resets the statics of the active scene's activity (ResetTable) and the stars.
  static void ResetAll();
};

}  // namespace wumblers
