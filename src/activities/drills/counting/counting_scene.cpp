/*
 * Builds the counting screen: templates for a loose fruit, a tray of ten and a tray of a hundred,
 * then the grid, slots, palette, pad and magnifier around them. The trays carry their fruit places
 * hidden; CountingSetup copies the templates for each question and switches on as many places as
 * it needs. Child order, child count and the name "Count" tie the templates to CountingSetup,
 * ShowCount and TrayZoom, which find the parts by them. Build makes the slots before the palette
 * and the palette before the pad, since each is handed to the next.
 */
#include "src/activities/drills/counting/counting_scene.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/activities/answers/drill_layout.h"
#include "src/activities/answers/number_palette.h"
#include "src/activities/drills/counting/counting_setup.h"
#include "src/activities/drills/counting/show_count.h"
#include "src/activities/drills/counting/tray_zoom.h"
#include "src/handwriting/drawing_pad.h"
#include "src/shell/activity_scene.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

namespace {

constexpr engine::Color kSky = engine::Color::Hex(0xdff5cf);
constexpr const char* kTapSound = "Wumblers/Sounds/tap";
// The fruit grid fills the room DrillLayout leaves for the question.
constexpr engine::Vector2 kGridCentre{160.0f, -10.0f};
constexpr engine::Vector2 kGridArea{730.0f, 720.0f};
constexpr float kGridGap = 24.0f;
constexpr engine::Vector2 kZoomCentre{0.0f, 40.0f};

// A group of ten: two rows of five places in the cell's left part.
constexpr float kTenPitch = 56.0f;
constexpr float kTenPicture = 50.0f;
// Column centres run from -140 to -140 + 4 * 56 = 84, which leaves the right end of the tray to
// the count badge.
constexpr float kTenLeft = -140.0f;
// A group of a hundred: ten upright bars of ten.
constexpr float kBarPitch = 27.0f;
// The last bar stands at -156.5 + 9 * 27 = 86.5 and ends at 98.5, just short of the badge, whose
// left edge is at 140 - 38 = 102.
constexpr float kBarLeft = -156.5f;
constexpr engine::Vector2 kBarSize{24.0f, 184.0f};
// Ten pictures have centres from 79.2 down to -79.2; with half a picture added they reach 87.7,
// inside the bar's half height of 92.
constexpr float kBarPicturePitch = 17.6f;
constexpr float kBarPicture = 17.0f;
constexpr engine::Vector2 kCountBadge{140.0f, 0.0f};

engine::GameObjectPtr PlainPicture(const std::string& name, engine::Vector2 size, engine::Vector2 position,
                                   const std::shared_ptr<engine::Sprite>& sprite) {
  auto picture = engine::GameObject::Create(name);
  picture->SetSizeDelta(size);
  picture->SetLocalPosition(position);
  auto& image = picture->AddComponent<engine::Image>();
  image.SetSprite(sprite);
  // The picture takes no touch itself, so it does not get in the way of the button on the tray
  // below it.
  image.SetRaycastTarget(false);
  return picture;
}

// The badge named "Count" whose child 0 shows a group's count; hidden until the group is tapped.
engine::GameObjectPtr CountBadge(const std::shared_ptr<engine::Sprite>& badge) {
  auto count = PlainPicture("Count", {76.0f, 76.0f}, kCountBadge, badge);
  UiKit::OutlinedLabel(*count, "Value", "", 40.0f, {76.0f, 60.0f}, {0.0f, 2.0f});
  // Counting code must skip the badge by its name, because a tap leaves it active among the fruit.
  count->SetActive(false);
  return count;
}

// A tappable group: its tray, the tap sound, and a press that shows its count.
void MakeGroup(engine::GameObject& group, const std::shared_ptr<engine::Sprite>& tray, int x) {
  group.SetSizeDelta({350.0f, 200.0f});
  group.AddComponent<engine::Image>().SetSprite(tray);
  group.AddComponent<engine::AudioSource>().clip = engine::Resources::LoadAudioClip(kTapSound);
  auto& count = group.AddComponent<ShowCount>();
  // Both looks are the tray, so the sprite that ShowCount sets on release leaves a group
  // unchanged.
  count.show = tray;
  count.clicked = tray;
  // The listener holds a reference to the ShowCount on the same object, so that component must
  // stay as long as the button does.
  group.AddComponent<engine::Button>().AddListener([&count, x] { count.Clicked(x); });
}

// The bubble must remain the only child: ShowCount and CountingSetup both tell a loose picture
// from a group by a child count of one. The fruit sprites are left out here, since
// InstantiateQuestion sets them once the kind is known.
engine::Prefab SinglePicture() {
  auto bubble = engine::Resources::LoadSprite("sprites/counting/bubble");
  auto tap = engine::Resources::LoadAudioClip(kTapSound);
  // The sprite and the sound are loaded once and shared by every copy the template makes.
  return engine::Prefab([bubble, tap] {
    auto picture = engine::GameObject::Create("Fruit");
    picture->SetSizeDelta({150.0f, 150.0f});
    picture->AddComponent<engine::Image>().preserveAspect = true;
    picture->AddComponent<engine::AudioSource>().clip = tap;
    picture->AddComponent<ShowCount>();
    auto& shown = picture->AddChild(PlainPicture("Bubble", {112.0f, 102.0f}, {0.0f, 112.0f}, bubble));
    UiKit::Label(shown, "Count", "", 60.0f, {100.0f, 70.0f}, {0.0f, 12.0f});
    shown.SetActive(false);
    return picture;
  });
}

engine::Prefab GroupOfTen() {
  auto tray = engine::Resources::LoadSprite("sprites/counting/ten_tray");
  auto badge = engine::Resources::LoadSprite("sprites/counting/count_badge");
  return engine::Prefab([tray, badge] {
    auto group = engine::GameObject::Create("Ten");
    MakeGroup(*group, tray, 1);
    for (int i = 0; i < 10; ++i) {
      // Places fill the upper row first, left to right: i = 7 gives column 2 of the lower row, at
      // (-28, -28).
      engine::Vector2 at{kTenLeft + (i % 5) * kTenPitch, i < 5 ? kTenPitch / 2 : -kTenPitch / 2};
      group->AddChild(PlainPicture("Fruit", {kTenPicture, kTenPicture}, at, nullptr)).SetActive(false);
    }
    // The badge comes after the ten fruit, so that children 0 to 9 are the places a partly filled
    // tray switches on in order.
    group->AddChild(CountBadge(badge));
    return group;
  });
}

engine::Prefab GroupOfHundred() {
  auto tray = engine::Resources::LoadSprite("sprites/counting/hundred_tray");
  auto bar = engine::Resources::LoadSprite("sprites/counting/ten_bar");
  auto badge = engine::Resources::LoadSprite("sprites/counting/count_badge");
  return engine::Prefab([tray, bar, badge] {
    auto group = engine::GameObject::Create("Hundred");
    MakeGroup(*group, tray, 10);
    for (int t = 0; t < 10; ++t) {
      auto& ten = group->AddChild(PlainPicture("Ten", kBarSize, {kBarLeft + t * kBarPitch, 0.0f}, bar));
      for (int i = 0; i < 10; ++i) {
        // Index 0 is the top place, so a bar with 3 fruit shows them at its upper end.
        engine::Vector2 at{0.0f, (4.5f - i) * kBarPicturePitch};
        ten.AddChild(PlainPicture("Fruit", {kBarPicture, kBarPicture}, at, nullptr)).SetActive(false);
      }
      // A bar is hidden as well as its fruit, so showing one takes both steps, which
      // ActivateWithChildren does.
      ten.SetActive(false);
    }
    group->AddChild(CountBadge(badge));
    return group;
  });
}

engine::GameObject& BuildGrid(engine::GameObject& canvas) {
  auto& grid = canvas.CreateChild("Fruits");
  grid.SetLocalPosition(kGridCentre);
  auto& layout = grid.AddComponent<engine::GridLayout>();
  layout.spacing = {kGridGap, kGridGap};
  // Only the fixed parts are set here; ArrangeGrid sets the cell size and the number of columns
  // for each question.
  layout.constraint = engine::GridLayout::Constraint::FixedColumnCount;
  return grid;
}

CountingSetup& BuildController(engine::Scene& scene) {
  auto& setup = ActivityScene::Controller<CountingSetup>(scene, "CountingSetup", "levels/Counting");
  // SelectSprite picks from this array by position: 0 for loose fruit, 1 for tens, 2 for hundreds.
  setup.question = {SinglePicture(), GroupOfTen(), GroupOfHundred()};
  setup.questionArea = kGridArea;
  // The look is the outer loop, so a sprite's index is look * 3 + kind: the pressed pear is 2 * 3
  // + 1 = 7. InstantiateQuestion relies on this order when it adds 3 or 6 to the kind.
  for (const char* look : {"", "_counted", "_pressed"}) {
    for (const char* fruit : {"apple", "pear", "strawberry"})
      setup.fruits.push_back(engine::Resources::LoadSprite(std::string("sprites/counting/") + fruit + look));
  }
  return setup;
}

// The magnifier over everything, hidden: a dimmed screen that catches no touch, and the place of
// the big copy in its middle.
void BuildZoom(engine::GameObject& canvas) {
  auto& zoom = UiKit::Picture(canvas, "Zoom", "", {4000.0f, 2000.0f}, {0.0f, 0.0f},
                              engine::Color(0.17f, 0.17f, 0.23f, 0.45f));
  auto& magnifier = zoom.AddComponent<TrayZoom>();
  auto& holder = zoom.CreateChild("Holder");
  holder.SetLocalPosition(kZoomCentre);
  magnifier.holder = &holder;
  zoom.GetComponent<engine::Image>()->SetRaycastTarget(false);
  // While hidden it can still be found, because ShowCount includes inactive objects in its search.
  zoom.SetActive(false);
}

}  // namespace

void CountingScene::Build(engine::Scene& scene) {
  auto& canvas = ActivityScene::Begin(scene, "sprites/ui/background_orchard", kSky);
  CountingSetup& setup = BuildController(scene);
  setup.questionParent = &BuildGrid(canvas);

  NumberPalette::Slots slots = NumberPalette::BuildSlots(canvas, DrillLayout::kSlots);
  // The parent of the first slot holds the row, so HideMainSlot can hide the slots through one
  // object.
  setup.mainSlot = slots[0]->parent();
  ActivityScene::Finish(
      scene, canvas, setup,
      {.mascot = DrillLayout::kMascot, .mascotSize = 170.0f, .stars = CountingSetup::kQuestions});
  auto& palette = NumberPalette::BuildPalette(canvas, slots);
  Orvik::GlyphRecognition::DrawingPad::Build(canvas, DrillLayout::kPad, DrillLayout::kPadSize,
                                             DrillLayout::kPadControls, &palette);
  BuildZoom(canvas);
}

}  // namespace wumblers
