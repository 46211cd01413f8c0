#include "src/activities/sequence/number_line/answer_setup.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/ui/graphic.h"
#include "src/activities/sequence/number_line/draggable_answer.h"
#include "src/activities/sequence/number_line/light_setup.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

void AnswerSetup::Start() {
  questSprite = false;
  AnswerSelect();
}

void AnswerSetup::AnswerSelect() {
  const int r = engine::Random::Range(0, kBars);
  for (int i = 0; i < kBars; ++i) {
    engine::GameObject& bar = gameObject().GetChild(i);
    if (i == r && Light_Setup::ans != 0) {
      InitiateFace(bar, Light_Setup::ans, i);
    } else {
      int x = 0;
      // The draw ends because at most two of a place's three numbers are barred: for place 0 with
      // answer 2, 0 and 2 are rejected and 1 remains. Shuffling waits until after the loop, as
      // GetChild(i) must still mean build place i.
      do {
        x = engine::Random::Range(3 * i, 3 * i + 3);
      } while (Repeat(i, x));
      InitiateFace(bar, x, i);
    }
  }
  RandomizePos();
}

engine::Vector2 AnswerSetup::Reach(int blocks, float zoom) {
  const float step = Light_Setup::kStep;
  return {UiKit::Finger(step * static_cast<float>(blocks) * zoom) / zoom, UiKit::Finger(step * zoom) / zoom};
}

float AnswerSetup::RowPitch(float zoom) { return std::max(kRowPitch, Reach(1, zoom).y + kRowGap); }

void AnswerSetup::InitiateFace(engine::GameObject& c, int x, int g) {
  const float step = Light_Setup::kStep;
  c.SetSizeDelta(Reach(x, zoom));
  // The drop is felt by the blocks alone.
  if (auto* area = c.GetComponent<engine::BoxTrigger>()) {
    area->size = {step * static_cast<float>(x), step};
    area->offset = {(area->size.x - c.sizeDelta().x) / 2.0f, 0.0f};
  }
  auto* question = engine::FindObjectOfType<Light_Setup>(true);
  if ((question && g == question->g) || questSprite) {
    questSprite = true;
    g += 1;
  }
  if (x <= 0) return;
  Sprites sprites = SetSprite(g);
  for (int k = 0; k < x; ++k) {
    engine::GameObject* copy = engine::Instantiate(block, &c, false);
    if (!copy) return;
    const bool light = k < 5;
    copy->SetName(FindName(g) + (light ? "Light" : "Dark"));
    if (auto* image = copy->GetComponent<engine::Image>(); image && sprites.size() > 1)
      image->SetSprite(sprites.at(light ? 0 : 1));
  }
}

bool AnswerSetup::Repeat(int i, int x) const {
  if (x == 0 || x == Light_Setup::ans) return true;
  for (int other = 0; other < kBars; ++other) {
    if (other != i && gameObject().GetChild(other).childCount() == x) return true;
  }
  return false;
}

void AnswerSetup::RandomizePos() {
  for (int i = 0; i < kBars; ++i) gameObject().GetChild(i).SetSiblingIndex(engine::Random::Range(0, kBars));
  PlaceBars();
}

std::string AnswerSetup::FindName(int g) { return Light_Setup::FindName(g); }

AnswerSetup::Sprites AnswerSetup::SetSprite(int g) const {
  switch (g) {
    case 0:
      return blue;
    case 1:
      return green;
    case 2:
      return lightblue;
    case 3:
      return teal;
    case 4:
      return pink;
    default:
      return {};
  }
}

engine::Vector3 AnswerSetup::RowPosition(int row, int blocks) const {
  const int rows = kBars / columns;
  const float pitch = RowPitch(zoom);
  const float top = pitch * static_cast<float>(rows - 1) / 2.0f;
  const float left = columns == 1 ? kBarsLeft : kColumnLefts[row / rows];
  return {left + Reach(blocks, zoom).x / 2.0f, top - pitch * static_cast<float>(row % rows), 0.0f};
}

void AnswerSetup::PlaceBars() {
  for (int row = 0; row < gameObject().childCount(); ++row) {
    engine::GameObject& bar = gameObject().GetChild(row);
    bar.SetLocalPosition(RowPosition(row, bar.childCount()));
    if (auto* drag = bar.GetComponent<DraggableAnswer>()) drag->home = bar.localPosition();
  }
}

void AnswerSetup::ReturnBar(engine::GameObject& bar) {
  // home is local to the pool, so the parent is set before the position.
  bar.SetParent(&gameObject(), false);
  if (auto* drag = bar.GetComponent<DraggableAnswer>()) bar.SetLocalPosition(drag->home);
}

}  // namespace wumblers
