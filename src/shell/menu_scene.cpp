#include "src/shell/menu_scene.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/shell/game_controller.h"
#include "src/shell/level_marker.h"
#include "src/shell/spinner.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

namespace {

constexpr engine::Color kSky = engine::Color::Hex(0xcfeefc);
constexpr engine::Color kTitle = engine::Color::Hex(0xff8a3d);
constexpr engine::Color kLevelColours[MenuScene::kLevels] = {
    engine::Color::Hex(0x7ed957), engine::Color::Hex(0x4cb8f5), engine::Color::Hex(0xffd23f),
    engine::Color::Hex(0xff9f43), engine::Color::Hex(0xff6fa8)};
constexpr float kLevelButtonSize = 170.0f;
constexpr float kLevelSpacing = 205.0f;
constexpr float kActivityArea = 1300.0f;    // the width the activity buttons share
constexpr float kActivityPicture = 300.0f;  // the largest picture, with few activities
constexpr float kActivityGap = 30.0f;
constexpr int kActivityRows = 2;

void AddTitle(engine::GameObject& canvas) {
  engine::Text& title =
      UiKit::OutlinedLabel(canvas, "Title", "Wumblers", 150.0f, {1200.0f, 200.0f}, {0.0f, 400.0f}, kTitle);
  title.outlineWidth = 9.0f;
}

void AddLevelButtons(engine::GameObject& canvas, GameController& controller) {
  auto& levels = canvas.CreateChild("Levels");
  levels.SetLocalPosition({0.0f, 200.0f});
  levels.SetSizeDelta({kLevelSpacing * MenuScene::kLevels, kLevelButtonSize});
  auto& ring = UiKit::Picture(levels, "Ring", "sprites/ui/ring",
                              {kLevelButtonSize * 1.35f, kLevelButtonSize * 1.35f}, {0.0f, 0.0f});
  ring.GetComponent<engine::Image>()->SetRaycastTarget(false);
  auto& marker = levels.AddComponent<LevelMarker>();
  marker.ring = &ring;
  for (int level = 1; level <= MenuScene::kLevels; ++level) {
    float x = (level - 3) * kLevelSpacing;
    auto& button =
        UiKit::PictureButton(levels, "Level" + std::to_string(level), "sprites/ui/button_round",
                             {kLevelButtonSize, kLevelButtonSize}, {x, 0.0f}, kLevelColours[level - 1]);
    UiKit::OutlinedLabel(button.gameObject(), "Number", std::to_string(level), 100.0f, {150.0f, 150.0f},
                         {0.0f, 8.0f});
    UiKit::ClickSoundOnTap(button);
    button.AddListener([&controller, level] { controller.SelectLevel(level); });
    marker.buttons.emplace_back(&button.gameObject());
  }
}

// Up to four buttons stand in one row at full size; more share two rows and shrink to fit.
void AddActivityButtons(engine::GameObject& canvas, GameController& controller,
                        const std::vector<MenuScene::Entry>& entries) {
  int count = static_cast<int>(entries.size());
  int columns = count <= 4 ? 4 : (count + kActivityRows - 1) / kActivityRows;
  float picture = std::min(kActivityPicture, (kActivityArea - (columns - 1) * kActivityGap) / columns);
  float caption = std::max(40.0f, picture * 0.2f);
  auto& grid = canvas.CreateChild("Activities");
  grid.SetLocalPosition({0.0f, count <= 4 ? -170.0f : -200.0f});
  grid.SetSizeDelta({kActivityArea + 100.0f, 2 * (picture + caption * 1.3f) + kActivityGap});
  auto& layout = grid.AddComponent<engine::GridLayout>();
  layout.cellSize = {picture, picture + caption * 1.3f};
  layout.spacing = {kActivityGap, kActivityGap};
  layout.constraint = engine::GridLayout::Constraint::FixedColumnCount;
  layout.constraintCount = columns;
  for (const MenuScene::Entry& entry : entries) {
    int index = engine::SceneManager::IndexOf(entry.scene);
    if (index < 0) continue;
    auto& button = UiKit::PictureButton(grid, entry.scene, entry.picture, {picture, picture}, {0.0f, 0.0f});
    button.GetComponent<engine::Image>()->preserveAspect = true;
    UiKit::OutlinedLabel(button.gameObject(), "Name", entry.title, caption,
                         {picture + kActivityGap, caption * 1.3f}, {0.0f, -picture / 2.0f - caption * 0.6f});
    // GameController::Load plays the button's click sound.
    button.AddListener([&controller, index] { controller.LoadScene(index); });
  }
}

void AddMascot(engine::GameObject& canvas) {
  auto& mascot =
      UiKit::Picture(canvas, "Mascot", "sprites/mascot/wumbler", {300.0f, 300.0f}, {-560.0f, -330.0f});
  mascot.GetComponent<engine::Image>()->preserveAspect = true;
  mascot.GetComponent<engine::Image>()->SetRaycastTarget(false);
  mascot.AddComponent<engine::Animator>().SetController(
      engine::Resources::LoadController("Animations/Mascot"));
}

engine::GameObject& AddLoadingPanel(engine::GameObject& canvas) {
  auto& panel = canvas.CreateChild("LoadingPanel");
  panel.Stretch();
  UiKit::Dim(panel, 0.5f);
  auto& card =
      UiKit::Picture(panel, "Card", "sprites/ui/panel", {760.0f, 532.0f}, {0.0f, 0.0f}, UiKit::kCream);
  UiKit::Picture(card, "Wumbler", "sprites/ui/loading", {300.0f, 300.0f}, {-150.0f, 40.0f});
  auto& spinner = UiKit::Picture(card, "Spinner", "sprites/ui/spinner", {170.0f, 170.0f}, {170.0f, 40.0f});
  spinner.AddComponent<Spinner>();
  UiKit::Label(card, "Text", "Loading...", 80.0f, {600.0f, 110.0f}, {0.0f, -170.0f});
  panel.SetActive(false);
  return panel;
}

}  // namespace

void MenuScene::Build(engine::Scene& scene, const std::vector<Entry>& entries) {
  auto& canvas = engine::Canvas::Create(scene);
  UiKit::Background(canvas, "sprites/ui/background_menu", kSky);
  auto& controllerObject = scene.CreateObject("GameController");
  controllerObject.AddComponent<engine::AudioSource>();
  auto& controller = controllerObject.AddComponent<GameController>();

  AddTitle(canvas);
  AddLevelButtons(canvas, controller);
  AddActivityButtons(canvas, controller, entries);
  AddMascot(canvas);
  controller.loadingPanel = &AddLoadingPanel(canvas);
}

}  // namespace wumblers
