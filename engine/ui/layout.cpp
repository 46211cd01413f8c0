#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/safe_call.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Layout space: from the top-left corner of the group's rectangle, x to the right, y down,
// as a page is read. Padding and alignment are easiest to state there.
struct Box {
  float left, top, width, height;
};

std::vector<GameObject*> ActiveChildren(const GameObject& group) {
  std::vector<GameObject*> children;
  for (const auto& child : group.children()) {
    if (child->activeSelf() && !child->GetComponent<LayoutIgnored>()) children.push_back(child.get());
  }
  return children;
}

// Where a child's local position 0 puts its pivot, in the parent's local (pivot-origin) space:
// the anchor reference point inside the parent's rectangle.
Vector2 AnchorPoint(const GameObject& child, const GameObject& parent) {
  Rect area = parent.rect();
  Vector2 lo = child.anchorMin(), hi = child.anchorMax(), pivot = child.pivot();
  Vector2 anchor{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
  return area.min() + Vector2::Scale(anchor, area.size());
}

// Sizes the child (on the axes asked for) and moves it so that its rectangle covers `box`.
void Place(GameObject& child, const GameObject& parent, Box box, bool setWidth, bool setHeight) {
  if (setWidth || setHeight) {
    Vector2 stretched = child.size() - child.sizeDelta();  // the share that anchors add
    Vector2 delta = child.sizeDelta();
    if (setWidth) delta.x = box.width - stretched.x;
    if (setHeight) delta.y = box.height - stretched.y;
    child.SetSizeDelta(delta);
  }
  Rect area = parent.rect();
  Vector2 size = child.size();
  Vector2 min{area.xMin() + box.left, area.yMax() - box.top - box.height};
  Vector2 pivotAt = min + Vector2::Scale(child.pivot(), size);
  Vector2 local = pivotAt - AnchorPoint(child, parent);
  child.SetLocalPosition({local.x, local.y, child.localPosition().z});
}

// The free space along one side, less padding, shared by the alignment fraction.
float StartOffset(float padBefore, float available, float used, float alignment) {
  return padBefore + (available - used) * alignment;
}

// One row (axis 0) or column (axis 1) of children.
void LayOutLine(const LayoutGroup& group, int axis, bool controlMain, bool controlCross) {
  const GameObject& parent = group.gameObject();
  std::vector<GameObject*> children = ActiveChildren(parent);
  if (children.empty()) return;
  const int cross = 1 - axis;
  const Padding& pad = group.padding;
  Vector2 area = parent.size();
  float padBefore[2] = {pad.left, pad.top};
  float inner[2] = {area.x - pad.left - pad.right, area.y - pad.top - pad.bottom};
  // Alignment as a fraction from the left and from the top.
  float align[2] = {group.childAlignment.x, 1.0f - group.childAlignment.y};
  float spacing = axis == 0 ? group.spacing.x : group.spacing.y;
  float count = static_cast<float>(children.size());
  float shared = std::max(0.0f, (inner[axis] - spacing * (count - 1)) / count);

  auto sizeOf = [&](const GameObject& child) {
    Vector2 own = child.size();
    float s[2] = {own.x, own.y};
    if (controlMain) s[axis] = shared;
    if (controlCross) s[cross] = std::max(0.0f, inner[cross]);
    return Vector2(s[0], s[1]);
  };
  float used = spacing * (count - 1);
  for (GameObject* child : children) {
    Vector2 s = sizeOf(*child);
    used += axis == 0 ? s.x : s.y;
  }

  float cursor = StartOffset(padBefore[axis], inner[axis], used, align[axis]);
  for (GameObject* child : children) {
    Vector2 s = sizeOf(*child);
    float size[2] = {s.x, s.y};
    float start[2];
    start[axis] = cursor;
    start[cross] = StartOffset(padBefore[cross], inner[cross], size[cross], align[cross]);
    bool setWidth = axis == 0 ? controlMain : controlCross;
    bool setHeight = axis == 0 ? controlCross : controlMain;
    Place(*child, parent, {start[0], start[1], size[0], size[1]}, setWidth, setHeight);
    cursor += size[axis] + spacing;
  }
}

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

void GridLayout::Apply() {
  const GameObject& parent = gameObject();
  std::vector<GameObject*> children = ActiveChildren(parent);
  if (children.empty()) return;
  const int count = static_cast<int>(children.size());
  Vector2 area = parent.size();
  float innerWidth = area.x - padding.left - padding.right;
  float innerHeight = area.y - padding.top - padding.bottom;

  // The small epsilon lets cells that fit exactly fit despite rounding.
  auto fitting = [count](float space, float cell, float gap) {
    return std::clamp(static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))), 1, count);
  };
  int columns = 1;
  int rows = 1;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = std::clamp(constraintCount, 1, count);
      rows = CeilDiv(count, columns);
      break;
    case Constraint::FixedRowCount:
      rows = std::clamp(constraintCount, 1, count);
      columns = CeilDiv(count, rows);
      break;
    case Constraint::Flexible:
      if (fillColumnsFirst) {
        rows = fitting(innerHeight, cellSize.y, spacing.y);
        columns = CeilDiv(count, rows);
      } else {
        columns = fitting(innerWidth, cellSize.x, spacing.x);
        rows = CeilDiv(count, columns);
      }
      break;
  }

  float blockWidth = columns * cellSize.x + (columns - 1) * spacing.x;
  float blockHeight = rows * cellSize.y + (rows - 1) * spacing.y;
  float left = StartOffset(padding.left, innerWidth, blockWidth, childAlignment.x);
  float top = StartOffset(padding.top, innerHeight, blockHeight, 1.0f - childAlignment.y);

  for (int i = 0; i < count; ++i) {
    int column = fillColumnsFirst ? i / rows : i % columns;
    int row = fillColumnsFirst ? i % rows : i / columns;
    Box cell{left + column * (cellSize.x + spacing.x), top + row * (cellSize.y + spacing.y), cellSize.x,
             cellSize.y};
    Place(*children[i], parent, cell, true, true);
  }
}

void HorizontalLayout::Apply() { LayOutLine(*this, 0, controlChildWidth, controlChildHeight); }

void VerticalLayout::Apply() { LayOutLine(*this, 1, controlChildHeight, controlChildWidth); }

void ApplyLayouts(Scene& scene) {
  // Pre-order: a group is placed (and sized) by its parent's layout before it lays out its own children.
  scene.Visit(
      [](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        for (const auto& component : object.components()) {
          auto* layout = dynamic_cast<LayoutGroup*>(component.get());
          if (!layout || !layout->enabled()) continue;
          CallSafely("Layout of \"" + object.name() + "\"", [layout] { layout->Apply(); });
        }
      },
      false);
}

}  // namespace engine
