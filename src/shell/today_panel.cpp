#include "src/shell/today_panel.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/classroom_link/classroom_link.h"
#include "src/shell/children.h"
#include "src/shell/game_controller.h"
#include "src/shell/grownups_gate.h"
#include "src/shell/progress_store.h"
#include "src/shell/ui_kit.h"
#include "src/shell/who_is_playing.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

constexpr int kColumns = 5;
constexpr float kPicture = 250.0f;  // the largest picture
constexpr float kGap = 40.0f;
constexpr float kCaption = 46.0f;
constexpr float kBadge = 92.0f;
// Below the heading, above "All activities" and the corners' figures.
constexpr engine::Vector2 kArea{1200.0f, 560.0f};
constexpr float kAllBelow = 110.0f;  // "All activities", below the last row
constexpr float kHeadingY = 262.0f;  // where the level buttons stand
constexpr float kItemsTop = 190.0f;
// Upright, below the title as the levels and the activities stand.
constexpr float kUprightHeading = 420.0f;
constexpr float kUprightItems = 540.0f;
constexpr float kUprightFoot = 430.0f;
constexpr float kUprightPicture = 360.0f;

void Anchor(engine::GameObject& object, engine::Vector2 offset) {
  object.SetAnchors({0.5f, 1.0f});
  object.AddComponent<engine::SafeAreaAnchor>().offset = offset;
}

void Button(engine::GameObject& today, std::size_t index, const TodayPanel::Item& item, float side,
            engine::Vector2 at, GameController& controller) {
  auto& button =
      UiKit::PictureButton(today, "Item" + std::to_string(index), item.entry->picture, {side, side}, at);
  button.GetComponent<engine::Image>()->preserveAspect = true;
  auto& name =
      UiKit::OutlinedLabel(button.gameObject(), "Name", Tr(item.entry->title), kCaption * side / kPicture,
                           {side + kGap / 2.0f, kCaption * 1.3f * side / kPicture},
                           {0.0f, -side / 2.0f - kCaption * 0.7f * side / kPicture});
  name.alignment = engine::TextAlign::Top;
  const float badge = kBadge * side / kPicture;
  auto& level = UiKit::Picture(button.gameObject(), "Level", "sprites/ui/button_round", {badge, badge},
                               {side / 2.0f - badge * 0.3f, side / 2.0f - badge * 0.3f},
                               UiKit::kLevelColours[(item.level - 1) % MenuScene::kLevels]);
  level.GetComponent<engine::Image>()->SetColor(UiKit::kLevelColours[(item.level - 1) % MenuScene::kLevels]);
  level.GetComponent<engine::Image>()->SetRaycastTarget(false);
  UiKit::OutlinedLabel(level, "Number", std::to_string(item.level), badge * 0.62f, {badge, badge},
                       {0.0f, badge * 0.05f});
  const int scene = engine::SceneManager::IndexOf(item.entry->scene);
  const int chosen = item.level;
  // GameController::Load plays the button's click sound.
  button.AddListener([&controller, scene, chosen] {
    controller.SelectLevel(chosen);
    controller.LoadScene(scene);
  });
}

// The child playing, and the list as shown, looked at once a second: the class meets a child
// who comes to the menu, and a list that changes (the teacher set it, another child plays)
// shows at once, unless a panel stands over the menu.
class TodayWatch : public engine::Behaviour {
 public:
  static constexpr double kEvery = 1.0;
  std::vector<MenuScene::Entry> entries;
  std::vector<std::pair<std::string, int>> shown;
  engine::Ref<engine::GameObject> canvas;

  void Update() override {
    const double now = engine::Time::unscaledTime();
    if (now < nextLook_) return;
    nextLook_ = now + kEvery;
    const std::int64_t child = Children::Current();
    if (child != presented_) {
      presented_ = child;
      std::string name;
      for (const ProgressStore::Child& c : ProgressStore::Children())
        if (c.id == child) name = c.name;
      ClassroomLink::Present(child, name);
    }
    if (Listed(TodayPanel::Playable(entries)) == shown || !canvas) return;
    for (const char* panel : {"GatePanel", "LoadingPanel", "MonstersPanel", WhoIsPlaying::kName})
      if (engine::GameObject* over = canvas->FindChild(panel); over && over->activeSelf()) return;
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
  }

  static std::vector<std::pair<std::string, int>> Listed(const std::vector<TodayPanel::Item>& items) {
    std::vector<std::pair<std::string, int>> listed;
    for (const TodayPanel::Item& item : items) listed.emplace_back(item.entry->scene, item.level);
    return listed;
  }

 private:
  double nextLook_ = 0.0;
  std::int64_t presented_ = 0;
};

}  // namespace

std::vector<TodayPanel::Item> TodayPanel::Playable(const std::vector<MenuScene::Entry>& entries) {
  std::vector<Item> items;
  for (const ClassroomLink::Item& listed : ClassroomLink::Assignment(Children::Current())) {
    if (items.size() == kMostItems) break;
    if (listed.level < 1 || listed.level > MenuScene::kLevels) continue;
    auto entry = std::find_if(entries.begin(), entries.end(), [&](const MenuScene::Entry& e) {
      return e.scene == listed.activity && engine::SceneManager::IndexOf(e.scene) >= 0;
    });
    if (entry != entries.end()) items.push_back({&*entry, listed.level});
  }
  return items;
}

void TodayPanel::Build(engine::GameObject& canvas, GameController& controller,
                       const std::vector<MenuScene::Entry>& entries) {
  const std::vector<Item> items = Playable(entries);
  auto& watch = canvas.CreateChild("TodayWatch").AddComponent<TodayWatch>();
  watch.entries = entries;
  watch.shown = TodayWatch::Listed(items);
  watch.canvas = &canvas;
  if (items.empty()) return;
  const bool upright = engine::Canvas::Upright();
  auto& today = canvas.CreateChild("Today");
  today.Stretch();

  auto& heading = UiKit::OutlinedLabel(today, "Heading", Tr("Today"), 96.0f, {900.0f, 130.0f},
                                       {0.0f, kHeadingY}, engine::Color::Hex(0x2ec4b6));
  heading.outlineWidth = 7.0f;

  // As few rows as five columns allow, the pictures as large as the room lets them be.
  const int count = static_cast<int>(items.size());
  const int rows = (count + kColumns - 1) / kColumns;
  const int columns = (count + rows - 1) / rows;
  const engine::Rect safe = engine::Canvas::SafeArea();
  const engine::Vector2 area =
      upright ? engine::Vector2{1320.0f, safe.height - kUprightItems - kUprightFoot - 200.0f} : kArea;
  const float rowHeight = 1.0f + 1.6f * kCaption / kPicture;  // of a picture's side
  // Upright, the column's height lets the pictures grow larger than on a landscape screen.
  const float side =
      std::min({upright ? kUprightPicture : kPicture, (area.x - (columns - 1) * kGap) / columns,
                (area.y - (rows - 1) * kGap) / rows / rowHeight});
  auto& grid = today.CreateChild("Items");
  const engine::Vector2 gridSize{columns * side + (columns - 1) * kGap,
                                 rows * side * rowHeight + (rows - 1) * kGap};
  grid.SetSizeDelta(gridSize);
  grid.SetLocalPosition({0.0f, kItemsTop - gridSize.y / 2.0f});
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int row = static_cast<int>(i) / columns;
    const int inRow = std::min(columns, count - row * columns);
    const int column = static_cast<int>(i) % columns;
    engine::Vector2 at{(column - (inRow - 1) / 2.0f) * (side + kGap),
                       gridSize.y / 2.0f - side / 2.0f - row * (side * rowHeight + kGap)};
    Button(grid, i, items[i], side, at, controller);
  }

  // The rest of the menu, for a grown-up who answers the gate's question.
  auto& all = UiKit::PictureButton(today, "All", "sprites/ui/button_pill", {380.0f, 96.0f},
                                   {0.0f, kItemsTop - gridSize.y - kAllBelow}, engine::Color::Hex(0xb0b7c3));
  all.gameObject().SetSizeDelta({380.0f, 96.0f});
  UiKit::Picture(all.gameObject(), "Icon", "sprites/ui/icon_grownups", {56.0f, 56.0f}, {-140.0f, 4.0f})
      .GetComponent<engine::Image>()
      ->SetRaycastTarget(false);
  UiKit::OutlinedLabel(all.gameObject(), "Text", Tr("All activities"), 36.0f, {270.0f, 90.0f}, {30.0f, 4.0f});
  UiKit::ClickSoundOnTap(all);

  std::vector<engine::GameObject*> hidden;
  for (const char* name : {"Levels", "Activities", "MenuPages"})
    if (engine::GameObject* part = canvas.FindChild(name)) hidden.push_back(part);
  for (engine::GameObject* part : hidden) part->SetActive(false);
  engine::GameObject* todayObject = &today;
  engine::GameObject* canvasObject = &canvas;
  all.AddListener([hidden, todayObject, canvasObject] {
    GrownUpsGate::Ask(*canvasObject, [hidden, todayObject] {
      todayObject->SetActive(false);
      for (engine::GameObject* part : hidden) part->SetActive(true);
    });
  });

  if (upright) {
    // In the middle of the column between the title and the figures at its foot.
    const float block = kUprightItems - kUprightHeading + gridSize.y + kAllBelow;
    const float down = std::max(0.0f, (safe.height - kUprightHeading - kUprightFoot - block) / 2.0f - 100.0f);
    Anchor(heading.gameObject(), {0.0f, -kUprightHeading - down});
    Anchor(grid, {0.0f, -kUprightItems - down - gridSize.y / 2.0f});
    Anchor(all.gameObject(), {0.0f, -kUprightItems - down - gridSize.y - kAllBelow});
  }
}

}  // namespace wumblers
