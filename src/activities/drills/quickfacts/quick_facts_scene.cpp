#include "src/activities/drills/quickfacts/quick_facts_scene.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/activities/answers/drill_layout.h"
#include "src/activities/answers/number_palette.h"
#include "src/activities/drills/quickfacts/level_build.h"
#include "src/handwriting/drawing_pad.h"
#include "src/shell/activity_scene.h"
#include "src/shell/learner_path.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

namespace {

constexpr engine::Color kWall = engine::Color::Hex(0xe4ddff);
constexpr engine::Color kAnswerInk = engine::Color::Hex(0x1f6fb2);
// The column of cards fills the room DrillLayout leaves for the question.
constexpr engine::Vector2 kColumnCentre{165.0f, -10.0f};
constexpr engine::Vector2 kCardSize{700.0f, 104.0f};
constexpr float kCardGap = 14.0f;
constexpr float kStarSize = 64.0f;   // twelve of them
constexpr float kSlotScale = 0.72f;  // a slot as tall as a card
// The cards of a drill without the pad: as tall as the room between the top bar and the keys
// allows; upright, where the screen is taller, larger still.
constexpr float kWithoutPadScale = 1.03f;
constexpr float kUprightScale = 1.5f;

// LevelBuild finds a card's parts by child index: 0 the question, 1 the answer, 2 the tick.
// "Equals" is therefore added last, and a new child must also go after these three. Across the
// card the parts sit side by side: the question from -330 to 40, "=" from 45 to 105, the answer
// from 110 to 260 and the tick from 268 to 332, inside a half width of 350.
engine::Prefab CardTemplate() {
  auto background = engine::Resources::LoadSprite("sprites/drills/card");
  auto tick = engine::Resources::LoadSprite("sprites/drills/check");
  // The sprites are captured by value, so the template can go on making cards after this function
  // has returned.
  return engine::Prefab([background, tick] {
    auto card = engine::GameObject::Create("Card");
    card->SetSizeDelta(kCardSize);
    auto& image = card->AddComponent<engine::Image>();
    image.SetSprite(background);
    image.SetRaycastTarget(false);
    // The question ends just before its "=" (three-digit facts fill the room on its left).
    UiKit::Label(*card, "Question", "", 72.0f, {370.0f, 100.0f}, {-145.0f, 4.0f}).alignment =
        engine::TextAlign::Right;
    UiKit::Label(*card, "Answer", "", 72.0f, {150.0f, 100.0f}, {185.0f, 4.0f}, kAnswerInk);
    auto& done = card->CreateChild("Done");
    done.SetSizeDelta({64.0f, 64.0f});
    done.SetLocalPosition({300.0f, 0.0f});
    auto& mark = done.AddComponent<engine::Image>();
    mark.SetSprite(tick);
    mark.SetRaycastTarget(false);
    // Hidden until MarkAnswered switches it on.
    done.SetActive(false);
    UiKit::Label(*card, "Equals", "=", 72.0f, {60.0f, 100.0f}, {75.0f, 4.0f});
    return card;
  });
}

engine::GameObject& BuildColumn(engine::GameObject& canvas) {
  auto& column = canvas.CreateChild("Cards");
  column.SetLocalPosition(kColumnCentre);
  // Six cards with a gap after each, less the last gap: 6 * (104 + 14) - 14 = 694.
  column.SetSizeDelta({kCardSize.x, LevelBuild::kCardsPerScreen * (kCardSize.y + kCardGap) - kCardGap});
  auto& layout = column.AddComponent<engine::VerticalLayout>();
  layout.spacing = {0.0f, kCardGap};
  return column;
}

LevelBuild& BuildController(engine::Scene& scene) {
  // The controller's path follows the scene name, so "QuickAdd" reads "levels/QuickAdd".
  auto& build = ActivityScene::Controller<LevelBuild>(scene, "LevelBuild", "levels/" + scene.name());
  build.question = CardTemplate();
  return build;
}

}  // namespace

void QuickFactsScene::Build(engine::Scene& scene) {
  auto& canvas = ActivityScene::Begin(scene, "sprites/ui/background_classroom", kWall);
  auto& column = BuildColumn(canvas);
  NumberPalette::Slots slots = NumberPalette::BuildSlots(canvas, DrillLayout::kSlots);
  LevelBuild& build = BuildController(scene);
  build.questionParent = &column;
  build.mainSlot = slots[0]->parent();
  // Sized to the cards: the slots stand on the card being asked (LevelBuild places them).
  // The drills without the pad have its room too: their cards stand in the middle.
  const float scale = scene.name() == "QuickFacts" ? 1.0f
                      : engine::Canvas::Upright()  ? kUprightScale
                                                   : kWithoutPadScale;
  if (scale != 1.0f) {
    column.SetLocalPosition({0.0f, kColumnCentre.y + 8.0f});
    column.SetLocalScale({scale, scale, 1.0f});
  }
  build.mainSlot->SetLocalScale({kSlotScale * scale, kSlotScale * scale, 1.0f});
  const float side = NumberPalette::kSlotSize * kSlotScale * scale;  // a trigger area takes no scale
  for (engine::GameObject* slot : slots) slot->GetComponent<engine::BoxTrigger>()->size = {side, side};
  ActivityScene::Finish(scene, canvas, build,
                        {.mascot = DrillLayout::kMascot,
                         .mascotSize = 170.0f,
                         .stars = scene.name() == LearnerPath::kPracticeScene ? LevelBuild::kCardsPerScreen
                                                                              : LevelBuild::kAnswersPerLevel,
                         .starSize = kStarSize});
  auto& palette = NumberPalette::BuildPalette(canvas, slots);
  // Only "QuickFacts" takes written answers.
  if (scene.name() == "QuickFacts") {
    Orvik::GlyphRecognition::DrawingPad::Build(canvas, DrillLayout::kPad, DrillLayout::kPadSize,
                                               DrillLayout::kPadControls, &palette);
  }
}

}  // namespace wumblers
