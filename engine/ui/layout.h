// Layout groups: place the active children of their object, in child order, every frame
// after the deferred destroys (runtime step 10). Switching a layout off (SetEnabled(false))
// leaves the children where they are.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// A child that a layout group leaves where it stands (placed by its own code), active or not.
class LayoutIgnored : public Component {};

class LayoutGroup : public Component {
 public:
  Padding padding;
  Vector2 spacing;  // x between columns, y between rows (horizontal/vertical use the one of their axis)
  // Where the block of children sits in the rectangle: (0,1) top-left, (0.5,0.5) centre ...
  Vector2 childAlignment{0.5f, 0.5f};
  virtual void Apply() = 0;
};

// Cells of `cellSize`, filled row by row from the top-left (or column by column with
// `fillColumnsFirst`). The count of columns (FixedColumnCount) or rows (FixedRowCount) can
// be fixed; Flexible fits as many columns as the width allows.
class GridLayout : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100.0f, 100.0f};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  bool fillColumnsFirst = false;
  void Apply() override;
};

// A row (left to right) or a column (top to bottom); children keep their own sizes unless
// `controlChildWidth` / `controlChildHeight` make them share the rectangle.
class HorizontalLayout : public LayoutGroup {
 public:
  bool controlChildWidth = false;
  bool controlChildHeight = false;
  void Apply() override;
};
class VerticalLayout : public LayoutGroup {
 public:
  bool controlChildWidth = false;
  bool controlChildHeight = false;
  void Apply() override;
};

// Runs every enabled layout of the scene (children's layouts after their parents').
void ApplyLayouts(class Scene& scene);

}  // namespace engine
