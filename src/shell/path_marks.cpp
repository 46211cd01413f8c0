#include "src/shell/path_marks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/shell/game_controller.h"
#include "src/shell/learner_path.h"
#include "src/shell/menu_scene.h"
#include "src/shell/ui_kit.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

constexpr float kGlowScale = 1.5f;  // of the level button
constexpr float kPracticeSize = 150.0f;
constexpr float kPracticeX = -600.0f;  // beside the levels, on their left
constexpr float kCaptionRoom = 1.4f;   // the caption's width, of the button's
constexpr float kCaptionSize = 0.26f;  // of the button, at most
// The width of a bold outlined letter, of the font size (Cyrillic runs wider).
constexpr float kLatinAdvance = 0.6f;
constexpr float kCyrillicAdvance = 0.68f;
constexpr float kUprightPracticeRise = 230.0f;  // its middle, above the safe area's foot
constexpr float kArrowSize = 90.0f;
constexpr engine::Vector2 kArrowAt{120.0f, 120.0f};  // from the mascot's middle, by its raised hand

// The font size at which `text` fits `width`, at most `largest`.
float Fitting(const std::string& text, float width, float largest) {
  float advance = 0.0f;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xc0) == 0x80) continue;  // inside a letter
    advance += byte == 0xd0 || byte == 0xd1 ? kCyrillicAdvance : kLatinAdvance;
  }
  return advance > 0.0f ? std::min(largest, width / advance) : largest;
}

}  // namespace

void PathMarks::Build(engine::GameObject& canvas, GameController& controller) {
  auto& marks = canvas.scene()->CreateObject("PathMarks").AddComponent<PathMarks>();
  if (engine::GameObject* levels = canvas.FindChild("Levels")) {
    for (int level = 1; level <= MenuScene::kLevels; ++level) {
      engine::GameObject* button = levels->FindChild("Level" + std::to_string(level));
      if (!button) continue;
      const engine::Vector2 side = button->sizeDelta();
      auto& glow = UiKit::Picture(*button, "Suggested", "sprites/ui/glow", side * kGlowScale, {0.0f, 0.0f});
      glow.GetComponent<engine::Image>()->SetRaycastTarget(false);
      glow.SetAsFirstSibling();
      glow.SetActive(false);
      marks.marks.emplace_back(&glow);
    }
  }
  if (engine::GameObject* mascot = canvas.FindChild("Mascot")) {
    auto& arrow =
        UiKit::Picture(*mascot, "Pointing", "sprites/ui/icon_next", {kArrowSize, kArrowSize}, kArrowAt);
    arrow.GetComponent<engine::Image>()->SetRaycastTarget(false);
    arrow.SetActive(false);
    marks.pointer = &arrow;
  }
  engine::GameObject* grid = canvas.FindChild("Activities");
  if (!grid) return;
  marks.activities = grid;
  marks.canvasObject = &canvas;
  const float side = UiKit::Finger(kPracticeSize);
  auto& button = UiKit::PictureButton(*grid, LearnerPath::kPracticeScene, "sprites/activities/practice",
                                      {side, side}, {0.0f, 0.0f});
  button.gameObject().AddComponent<engine::LayoutIgnored>();
  button.GetComponent<engine::Image>()->preserveAspect = true;
  const std::string title = Tr("Practice");
  const float room = side * kCaptionRoom;
  UiKit::OutlinedLabel(button.gameObject(), "Name", title, Fitting(title, room, side * kCaptionSize),
                       {room, side * 0.34f}, {0.0f, -side * 0.5f - side * 0.2f});
  const int index = engine::SceneManager::IndexOf(LearnerPath::kPracticeScene);
  button.AddListener([&controller, index] {
    if (index >= 0) controller.LoadScene(index);
  });
  button.gameObject().SetActive(false);
  marks.practice = &button.gameObject();
}

void PathMarks::Start() {
  focus_ = LearnerPath::LastPlayed();
  PlacePractice();
  if (engine::GameObject* entry = practice.get())
    entry->SetActive(engine::SceneManager::IndexOf(LearnerPath::kPracticeScene) >= 0 &&
                     LearnerPath::PracticeDue());
}

void PathMarks::PlacePractice() {
  engine::GameObject* entry = practice.get();
  engine::GameObject* canvas = canvasObject.get();
  if (!entry || !canvas) return;
  // On the left of the levels; upright, where they fill the width, at the foot between the
  // mascot and the child's monster. The grid has been placed on the safe area by now.
  const engine::Rect safe = engine::Canvas::SafeArea();
  engine::Vector2 at{kPracticeX, 0.0f};
  if (const engine::GameObject* levels = canvas->FindChild("Levels"))
    at.y = (levels->position().y - canvas->position().y) / canvas->localScale().y;
  if (engine::Canvas::Upright()) at = {0.0f, safe.yMin() + kUprightPracticeRise};
  const engine::Vector3 origin = canvas->position();
  const engine::Vector3 scale = canvas->localScale();
  entry->SetPosition({origin.x + at.x * scale.x, origin.y + at.y * scale.y, entry->position().z});
  if (const engine::GameObject* grid = activities.get()) placedFor_ = grid->localPosition();
}

std::string PathMarks::UnderFinger() const {
  if (!engine::Input::GetMouseButton(0)) return "";
  const engine::GameObject* grid = activities.get();
  for (engine::GameObject* hit = engine::EventSystem::RaycastScreen(engine::Input::mousePosition()); hit;
       hit = hit->parent()) {
    if (hit->parent() == grid && hit->name() != LearnerPath::kPracticeScene) return hit->name();
  }
  return "";
}

void PathMarks::LateUpdate() {
  // The grid is placed on the safe area once it shows (later, where the class's list stood first).
  if (const engine::GameObject* grid = activities.get(); grid && grid->localPosition() != placedFor_)
    PlacePractice();
  if (std::string under = UnderFinger(); !under.empty()) focus_ = under;
  const int suggested = LearnerPath::SuggestionsOn() && !focus_.empty() ? LearnerPath::Suggested(focus_) : 0;
  clock_ += engine::Time::unscaledDeltaTime();
  const float pulse = 1.0f + kPulse * std::sin(clock_ * 2.0f * std::numbers::pi_v<float> / 1.5f);
  engine::GameObject* target = nullptr;
  for (int i = 0; i < static_cast<int>(marks.size()); ++i) {
    engine::GameObject* mark = marks[static_cast<std::size_t>(i)].get();
    if (!mark) continue;
    const bool on = i + 1 == suggested;
    if (mark->activeSelf() != on) mark->SetActive(on);
    if (on) {
      mark->SetLocalScale({pulse, pulse, 1.0f});
      target = mark;
    }
  }
  engine::GameObject* arrow = pointer.get();
  if (!arrow) return;
  if (arrow->activeSelf() != (target != nullptr)) arrow->SetActive(target != nullptr);
  if (!target || !arrow->parent()) return;
  // The arrow turns from the mascot's hand to the glowing level.
  const engine::Vector3 from = arrow->position();
  const engine::Vector3 to = target->position();
  const float degrees = std::atan2(to.y - from.y, to.x - from.x) * 180.0f / std::numbers::pi_v<float>;
  arrow->SetLocalRotation(degrees);
}

}  // namespace wumblers
