#include "src/shell/menu_scene.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/connectivity/connection_manager.h"
#include "src/shell/game_controller.h"
#include "src/shell/grownups_gate.h"
#include "src/shell/level_marker.h"
#include "src/shell/monster_builder.h"
#include "src/shell/progress_store.h"
#include "src/shell/spinner.h"
#include "src/shell/ui_kit.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

constexpr engine::Color kSky = engine::Color::Hex(0xcfeefc);
constexpr engine::Color kTitle = engine::Color::Hex(0xff8a3d);
static_assert(std::size(UiKit::kLevelColours) == MenuScene::kLevels);
constexpr float kLevelButtonSize = 140.0f;
constexpr float kLevelSpacing = 180.0f;
// The activity buttons stand below the levels, between the bottom corners.
constexpr engine::Vector2 kActivityArea{900.0f, 630.0f};  // the last captions hang below it
constexpr float kActivityTop = 160.0f;
constexpr float kActivityPicture = 280.0f;  // the largest picture
constexpr float kCaption = 0.22f;           // caption size, of the picture's
constexpr float kActivityGap = 28.0f;
constexpr float kCaptionAdvance = 0.58f;  // a bold outlined letter's width, of the font size
constexpr int kActivityColumns = 5;

// The letters of a UTF-8 text (a Cyrillic letter takes two bytes).
std::size_t Letters(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

void AddTitle(engine::GameObject& canvas) {
  engine::Text& title =
      UiKit::OutlinedLabel(canvas, "Title", "Wumblers", 150.0f, {1200.0f, 200.0f}, {0.0f, 400.0f}, kTitle);
  title.outlineWidth = 9.0f;
}

void AddLevelButtons(engine::GameObject& canvas, GameController& controller) {
  auto& levels = canvas.CreateChild("Levels");
  levels.SetLocalPosition({0.0f, 262.0f});
  levels.SetSizeDelta({kLevelSpacing * MenuScene::kLevels, kLevelButtonSize});
  auto& ring = UiKit::Picture(levels, "Ring", "sprites/ui/ring",
                              {kLevelButtonSize * 1.35f, kLevelButtonSize * 1.35f}, {0.0f, 0.0f});
  ring.GetComponent<engine::Image>()->SetRaycastTarget(false);
  auto& marker = levels.AddComponent<LevelMarker>();
  marker.ring = &ring;
  for (int level = 1; level <= MenuScene::kLevels; ++level) {
    float x = (level - 3) * kLevelSpacing;
    auto& button = UiKit::PictureButton(levels, "Level" + std::to_string(level), "sprites/ui/button_round",
                                        {kLevelButtonSize, kLevelButtonSize}, {x, 0.0f},
                                        UiKit::kLevelColours[level - 1]);
    UiKit::OutlinedLabel(button.gameObject(), "Number", std::to_string(level), 90.0f, {140.0f, 140.0f},
                         {0.0f, 8.0f});
    UiKit::ClickSoundOnTap(button);
    button.AddListener([&controller, level] { controller.SelectLevel(level); });
    marker.buttons.emplace_back(&button.gameObject());
  }
}

// The activity buttons in rows of up to five, as large as the space between the levels and
// the bottom corners (the mascot and the child's monster) allows.
// A title too wide for `room` at `size` breaks at the space nearest its middle.
std::string Wrapped(const std::string& title, float size, float room) {
  if (kCaptionAdvance * size * static_cast<float>(Letters(title)) <= room) return title;
  std::size_t best = std::string::npos;
  for (std::size_t at = title.find(' '); at != std::string::npos; at = title.find(' ', at + 1)) {
    auto off = [&](std::size_t i) {
      return std::abs(static_cast<long>(2 * i) - static_cast<long>(title.size()));
    };
    if (best == std::string::npos || off(at) < off(best)) best = at;
  }
  if (best == std::string::npos) return title;
  return title.substr(0, best) + "\n" + title.substr(best + 1);
}

// The widest line of a caption, in letters.
std::size_t LongestLine(const std::string& caption) {
  std::size_t longest = 0;
  for (std::size_t start = 0; start <= caption.size();) {
    std::size_t end = caption.find('\n', start);
    if (end == std::string::npos) end = caption.size();
    longest = std::max(longest, Letters(caption.substr(start, end - start)));
    start = end + 1;
  }
  return longest;
}

void AddActivityButtons(engine::GameObject& canvas, GameController& controller,
                        const std::vector<MenuScene::Entry>& entries) {
  std::vector<const MenuScene::Entry*> shown;
  for (const auto& entry : entries) {
    if (engine::SceneManager::IndexOf(entry.scene) >= 0) shown.push_back(&entry);
  }
  int count = std::max(1, static_cast<int>(shown.size()));
  // As few rows as five columns allow, and the buttons spread evenly over them.
  int rows = (count + kActivityColumns - 1) / kActivityColumns;
  int columns = (count + rows - 1) / rows;
  // Every caption takes one size; a title too long for one line at that size takes two, and
  // then every caption has the room of two lines (the pictures a little smaller for it).
  auto cellFor = [&](float captionLines) {
    return std::min(
        {kActivityPicture, (kActivityArea.x - (columns - 1) * kActivityGap) / columns,
         (kActivityArea.y - (rows - 1) * kActivityGap) / rows / (1.0f + kCaption * captionLines)});
  };
  auto wrapAll = [&](float cellSide, std::vector<std::string>& captions) {
    captions.clear();
    bool wrapped = false;
    for (const MenuScene::Entry* entry : shown) {
      captions.push_back(Wrapped(Tr(entry->title), cellSide * kCaption, cellSide + kActivityGap / 2.0f));
      wrapped = wrapped || captions.back().find('\n') != std::string::npos;
    }
    return wrapped;
  };
  std::vector<std::string> captions;
  const bool twoLines = wrapAll(cellFor(1.3f), captions);
  const float cell = cellFor(twoLines ? 2.4f : 1.3f);
  wrapAll(cell, captions);
  // Half the gap stays clear between two captions, however long (the label draws a wider
  // text smaller).
  const float room = cell + kActivityGap / 2.0f;
  float caption = cell * kCaption;
  for (const std::string& text : captions)
    caption = std::min(caption, room / (kCaptionAdvance * std::max<std::size_t>(1, LongestLine(text))));
  const float captionHeight = cell * kCaption * (twoLines ? 2.4f : 1.3f);
  engine::Vector2 cellSize{cell, cell + captionHeight};
  auto& grid = canvas.CreateChild("Activities");
  grid.SetSizeDelta(
      {columns * cellSize.x + (columns - 1) * kActivityGap, rows * cellSize.y + (rows - 1) * kActivityGap});
  grid.SetLocalPosition({0.0f, kActivityTop - grid.sizeDelta().y / 2.0f});
  auto& layout = grid.AddComponent<engine::GridLayout>();
  layout.cellSize = cellSize;
  layout.spacing = {kActivityGap, kActivityGap};
  layout.constraint = engine::GridLayout::Constraint::FixedColumnCount;
  layout.constraintCount = columns;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const MenuScene::Entry* entry = shown[i];
    int index = engine::SceneManager::IndexOf(entry->scene);
    auto& button = UiKit::PictureButton(grid, entry->scene, entry->picture, {cell, cell}, {0.0f, 0.0f});
    button.GetComponent<engine::Image>()->preserveAspect = true;
    engine::Text& name =
        UiKit::OutlinedLabel(button.gameObject(), "Name", captions[i], caption, {room, captionHeight},
                             {0.0f, -cell / 2.0f - captionHeight / 2.0f});
    name.alignment = engine::TextAlign::Top;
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

// A small notice over the mascot while the device is offline; the child plays on.
void AddConnectionNotice(engine::Scene& scene, engine::GameObject& canvas) {
  auto& notice = UiKit::Picture(canvas, "ConnectionPanel", "sprites/ui/button_pill", {260.0f, 84.0f},
                                {-595.0f, -205.0f}, UiKit::kCream);
  notice.GetComponent<engine::Image>()->SetColor(UiKit::kCream);
  notice.GetComponent<engine::Image>()->SetRaycastTarget(false);
  UiKit::Picture(notice, "Cloud", "sprites/ui/icon_offline", {76.0f, 57.0f}, {-78.0f, 3.0f})
      .GetComponent<engine::Image>()
      ->SetRaycastTarget(false);
  UiKit::Label(notice, "Text", Tr("Offline"), 40.0f, {150.0f, 70.0f}, {38.0f, 3.0f});
  notice.SetActive(false);
  auto& manager = scene.CreateObject("ConnectionManager").AddComponent<ConnectionManager>();
  manager.connectionPanel = &notice;
}

// A small red mark on the padlock while play is not being saved: the grown-ups' page says why.
class SavingMark : public engine::Behaviour {
 public:
  static constexpr float kCheckSeconds = 1.0f;
  engine::Ref<engine::GameObject> mark;

  void Start() override { Check(); }
  void Update() override {
    sinceCheck_ += engine::Time::unscaledDeltaTime();
    if (sinceCheck_ >= kCheckSeconds) Check();
  }

 private:
  void Check() {
    sinceCheck_ = 0.0f;
    bool unsaved = !ProgressStore::Notice().empty();
    if (mark && mark->activeSelf() != unsaved) mark->SetActive(unsaved);
  }
  float sinceCheck_ = 0.0f;
};

void AddSavingMark(engine::Scene& scene, engine::GameObject& canvas) {
  engine::GameObject* lock = canvas.FindChild("GrownUps");
  if (!lock) return;
  auto& mark = UiKit::Picture(*lock, "SavingMark", "sprites/ui/button_round", {44.0f, 44.0f},
                              {-38.0f, -38.0f}, engine::Color::Hex(0xc0392b));
  mark.GetComponent<engine::Image>()->SetColor(engine::Color::Hex(0xc0392b));
  mark.GetComponent<engine::Image>()->SetRaycastTarget(false);
  UiKit::Label(mark, "Text", "!", 34.0f, {40.0f, 40.0f}, {0.0f, 2.0f}, engine::Color::Hex(0xffffff));
  mark.SetActive(false);
  scene.CreateObject("SavingMark").AddComponent<SavingMark>().mark = &mark;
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
  UiKit::Label(card, "Text", Tr("Loading..."), 80.0f, {600.0f, 110.0f}, {0.0f, -170.0f});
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
  MonsterBuilder::Build(scene, canvas);
  AddConnectionNotice(scene, canvas);
  controller.loadingPanel = &AddLoadingPanel(canvas);
  GrownUpsGate::Build(canvas);
  AddSavingMark(scene, canvas);
}

}  // namespace wumblers
