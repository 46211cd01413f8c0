// Where the tracing activity stands; reset when its scene is left.
#pragma once

namespace wumblers {

class TracingProgress {
 public:
  // The shape (letter or number) the tracing activity shows next.
  static inline int currentShape = 0;
};

}  // namespace wumblers
