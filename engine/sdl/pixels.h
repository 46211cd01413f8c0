// A copy of drawn pixels, RGBA, rows from the top.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine::sdl {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<Color32> data;

  bool empty() const { return data.empty(); }
  Color32 at(int x, int y) const { return data[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace engine::sdl
