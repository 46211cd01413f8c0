// The rows of the activities that activities.def lists, in menu order.
#pragma once

#include <string_view>
#include <vector>

#include "src/shell/activity.h"

namespace wumblers {

class Activities {
 public:
  static const std::vector<Activity>& All();
  // The row that owns the scene `sceneName`; none for the menu, the logo and unbuilt scenes.
  static const Activity* Of(std::string_view sceneName);
};

}  // namespace wumblers
