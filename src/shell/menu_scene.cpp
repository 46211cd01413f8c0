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
#include "src/shell/mascot_blink.h"
#include "src/shell/menu_pages.h"
#include "src/shell/monster_builder.h"
#include "src/shell/monster_manager.h"
#include "src/shell/path_marks.h"
#include "src/shell/progress_store.h"
#include "src/shell/spinner.h"
#include "src/shell/today_panel.h"
#include "src/shell/ui_kit.h"
#include "src/shell/who_is_playing.h"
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
constexpr float kCaptionAdvance = 0.58f;   // a bold outlined Latin letter's width, of the font size
constexpr float kCyrillicAdvance = 0.66f;  // Cyrillic letters run wider
constexpr int kActivityColumns = 5;
// The most buttons a page holds; more go on pages of their own, as many on each.
constexpr int kActivitiesPerPage = 15;
constexpr float kArrowSize = 150.0f;
constexpr float kDotSize = 30.0f;
// The arrows stand a little above the middle of the buttons, clear of the offline notice.
constexpr float kArrowRise = 150.0f;
constexpr int kMostColumns = 8;
constexpr float kCornerRoom = 400.0f;  // of a wider screen's extra width, kept for the corners
// The mascot and the child's monster stand in the bottom corners of the safe area.
constexpr engine::Vector2 kMascotCorner{160.0f, 210.0f};  // from the bottom left
// Upright, the menu stands in a column: the title, the levels and the activities from the top
// of the safe area down, the mascot and the child's monster along its bottom.
constexpr float kUprightTitle = 190.0f;       // below the safe area's top
constexpr float kUprightLevels = 420.0f;      // below the safe area's top
constexpr float kUprightActivities = 580.0f;  // the grid's top, below the safe area's top
constexpr float kUprightFoot = 430.0f;        // kept for the mascot and the monster
constexpr float kUprightWidth = 1320.0f;

// Keeps `object` `offset` from the safe area's edge `anchor` names (0.5, 1: the top's middle).
void Anchor(engine::GameObject& object, engine::Vector2 anchor, engine::Vector2 offset) {
  object.SetAnchors(anchor);
  object.AddComponent<engine::SafeAreaAnchor>().offset = offset;
}

// The width of a UTF-8 text, in font sizes (a Cyrillic letter takes two bytes, led by 0xd0 or 0xd1).
float Advance(const std::string& text) {
  float width = 0.0f;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xc0) == 0x80) continue;  // inside a letter
    width += byte == 0xd0 || byte == 0xd1 ? kCyrillicAdvance : kCaptionAdvance;
  }
  return width;
}

void AddTitle(engine::GameObject& canvas) {
  engine::Text& title =
      UiKit::OutlinedLabel(canvas, "Title", "Wumblers", 150.0f, {1200.0f, 200.0f}, {0.0f, 400.0f}, kTitle);
  title.outlineWidth = 9.0f;
  if (engine::Canvas::Upright()) {
    Anchor(title.gameObject(), {0.5f, 1.0f}, {0.0f, -kUprightTitle});
  } else {
    // Up as far as the level buttons grew for a finger, and no further than the top edge allows.
    float grown = UiKit::Finger(kLevelButtonSize) - kLevelButtonSize;
    title.gameObject().SetLocalPosition({0.0f, std::min(440.0f, 400.0f + grown * 0.7f)});
  }
}

void AddLevelButtons(engine::GameObject& canvas, GameController& controller) {
  auto& levels = canvas.CreateChild("Levels");
  levels.SetLocalPosition({0.0f, 262.0f});
  // Each button at least a finger's size, and as far apart as the ring around the chosen one needs.
  const float side = UiKit::Finger(kLevelButtonSize);
  const float spacing = std::max(kLevelSpacing, side * 1.3f);
  levels.SetSizeDelta({spacing * MenuScene::kLevels, side});
  if (engine::Canvas::Upright()) Anchor(levels, {0.5f, 1.0f}, {0.0f, -kUprightLevels});
  auto& ring = UiKit::Picture(levels, "Ring", "sprites/ui/ring", {side * 1.35f, side * 1.35f}, {0.0f, 0.0f});
  ring.GetComponent<engine::Image>()->SetRaycastTarget(false);
  auto& marker = levels.AddComponent<LevelMarker>();
  marker.ring = &ring;
  for (int level = 1; level <= MenuScene::kLevels; ++level) {
    float x = (level - 3) * spacing;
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
  if (size * Advance(title) <= room) return title;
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

// The widest line of a caption, in font sizes.
float LongestLine(const std::string& caption) {
  float longest = 0.0f;
  for (std::size_t start = 0; start <= caption.size();) {
    std::size_t end = caption.find('\n', start);
    if (end == std::string::npos) end = caption.size();
    longest = std::max(longest, Advance(caption.substr(start, end - start)));
    start = end + 1;
  }
  return longest;
}

// The pages of the buttons of `grid`, `perPage` on each in their order, with an arrow on
// either side and a dot for each page under the next page's arrow.
void AddPages(engine::GameObject& grid, engine::GameObject& canvas, int perPage) {
  auto& pages = grid.AddComponent<MenuPages>();
  for (int i = 0; i < grid.childCount(); ++i) {
    if (i % perPage == 0) pages.pages.emplace_back();
    pages.pages.back().emplace_back(&grid.GetChild(i));
  }
  auto& turns = canvas.CreateChild("MenuPages");
  // Beside the buttons, a little above their middle; upright, where the sides have no room, in
  // a row below them, following the grid along the safe area.
  const bool upright = engine::Canvas::Upright();
  const float below = -grid.sizeDelta().y / 2.0f - kArrowSize * 1.2f;
  engine::Vector2 middle{grid.localPosition().x, grid.localPosition().y + kArrowRise};
  float side = grid.sizeDelta().x / 2.0f + kArrowSize * 0.75f;
  if (upright) {
    Anchor(turns, {0.5f, 1.0f}, {0.0f, -kUprightActivities - grid.sizeDelta().y / 2.0f});
    middle = {0.0f, below};
    side = kArrowSize * 1.4f;
  }
  auto arrow = [&](const char* name, float x, float turn) -> engine::GameObject& {
    auto& button = UiKit::PictureButton(turns, name, "sprites/ui/button_round", {kArrowSize, kArrowSize},
                                        {middle.x + x, middle.y}, engine::Color::Hex(0x2ec4b6));
    auto& icon =
        UiKit::Picture(button.gameObject(), "Icon", "sprites/ui/icon_next", {96.0f, 96.0f}, {0.0f, 4.0f});
    icon.SetLocalRotation(turn);
    icon.GetComponent<engine::Image>()->SetRaycastTarget(false);
    UiKit::ClickSoundOnTap(button);
    return button.gameObject();
  };
  MenuPages* turner = &pages;
  engine::GameObject& previous = arrow("Previous", -side, 180.0f);
  previous.GetComponent<engine::Button>()->AddListener([turner] { turner->Previous(); });
  engine::GameObject& next = arrow("Next", side, 0.0f);
  next.GetComponent<engine::Button>()->AddListener([turner] { turner->Next(); });
  pages.previous = &previous;
  pages.next = &next;
  const float count = static_cast<float>(pages.pages.size());
  // Under the next arrow; upright, between the two.
  const float dotsX = upright ? middle.x : middle.x + side;
  const float dotsY = upright ? middle.y : middle.y - kArrowSize * 0.8f;
  for (std::size_t p = 0; p < pages.pages.size(); ++p) {
    auto& dot =
        UiKit::Picture(turns, "Page" + std::to_string(p + 1), "sprites/ui/button_round", {kDotSize, kDotSize},
                       {dotsX + (static_cast<float>(p) - (count - 1.0f) / 2.0f) * kDotSize * 1.6f, dotsY});
    dot.GetComponent<engine::Image>()->SetRaycastTarget(false);
    pages.dots.emplace_back(dot.GetComponent<engine::Image>());
  }
  // The first page from the first frame on: the grid lays out the buttons on show only.
  pages.Show(0);
}

void AddActivityButtons(engine::GameObject& canvas, GameController& controller,
                        const std::vector<MenuScene::Entry>& entries) {
  std::vector<const MenuScene::Entry*> shown;
  for (const auto& entry : entries) {
    if (engine::SceneManager::IndexOf(entry.scene) >= 0) shown.push_back(&entry);
  }
  // The buttons of a page: all of them, or as many as a page holds where they take more
  // pages (the last may hold fewer), laid out alike.
  const int total = std::max(1, static_cast<int>(shown.size()));
  const int pages = (total + kActivitiesPerPage - 1) / kActivitiesPerPage;
  int count = std::min(total, kActivitiesPerPage);
  const bool upright = engine::Canvas::Upright();
  const engine::Rect safe = engine::Canvas::SafeArea();
  // Upright, the column below the levels; on a landscape screen, the room between the bottom
  // corners, wider on a wider screen.
  const engine::Vector2 area =
      upright ? engine::Vector2{kUprightWidth, safe.height - kUprightActivities - kUprightFoot}
              : engine::Vector2{
                    kActivityArea.x + std::max(0.0f, safe.width - engine::Canvas::kPlayArea.x - kCornerRoom),
                    kActivityArea.y};
  // As few rows as five columns allow, and the buttons spread evenly over them; where the room
  // is wider or taller than that, the columns that give the largest pictures.
  int rows = (count + kActivityColumns - 1) / kActivityColumns;
  int columns = (count + rows - 1) / rows;
  {
    float best = 0.0f;
    for (int c = 2; c <= kMostColumns; ++c) {
      int r = (count + c - 1) / c;
      float side = std::min((area.x - (c - 1) * kActivityGap) / c,
                            (area.y - (r - 1) * kActivityGap) / r / (1.0f + kCaption * 2.4f));
      if (side > best + 1.0f) {
        best = side;
        columns = c;
        rows = r;
      }
    }
  }
  // Every caption takes one size; a title too long for one line at that size takes two, and
  // then every caption has the room of two lines (the pictures a little smaller for it).
  auto cellFor = [&](float captionLines) {
    return std::min({kActivityPicture, (area.x - (columns - 1) * kActivityGap) / columns,
                     (area.y - (rows - 1) * kActivityGap) / rows / (1.0f + kCaption * captionLines)});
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
  const float cell = UiKit::Finger(cellFor(twoLines ? 2.4f : 1.3f));
  wrapAll(cell, captions);
  // Half the gap stays clear between two captions, however long (the label draws a wider
  // text smaller).
  const float room = cell + kActivityGap / 2.0f;
  float caption = cell * kCaption;
  for (const std::string& text : captions)
    caption = std::min(caption, room / std::max(kCaptionAdvance, LongestLine(text)));
  const float captionHeight = cell * kCaption * (twoLines ? 2.4f : 1.3f);
  engine::Vector2 cellSize{cell, cell + captionHeight};
  auto& grid = canvas.CreateChild("Activities");
  grid.SetSizeDelta(
      {columns * cellSize.x + (columns - 1) * kActivityGap, rows * cellSize.y + (rows - 1) * kActivityGap});
  grid.SetLocalPosition({0.0f, kActivityTop - grid.sizeDelta().y / 2.0f});
  if (upright) Anchor(grid, {0.5f, 1.0f}, {0.0f, -kUprightActivities - grid.sizeDelta().y / 2.0f});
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
  if (pages > 1) AddPages(grid, canvas, count);
}

void AddMascot(engine::GameObject& canvas) {
  auto& mascot =
      UiKit::Picture(canvas, "Mascot", "sprites/mascot/wumbler", {300.0f, 300.0f}, {-560.0f, -330.0f});
  mascot.GetComponent<engine::Image>()->preserveAspect = true;
  mascot.GetComponent<engine::Image>()->SetRaycastTarget(false);
  if (engine::Canvas::Upright())
    Anchor(mascot, {0.5f, 0.0f}, {-440.0f, 200.0f});
  else
    Anchor(mascot, {0.0f, 0.0f}, kMascotCorner);
  mascot.AddComponent<engine::Animator>().SetController(
      engine::Resources::LoadController("Animations/Mascot"));
  mascot.AddComponent<MascotBlink>();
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
  if (engine::Canvas::Upright())
    Anchor(notice, {0.5f, 0.0f}, {-440.0f, 390.0f});
  else
    Anchor(notice, {0.0f, 0.0f}, {kMascotCorner.x - 35.0f, kMascotCorner.y + 125.0f});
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
  auto& card = UiKit::DimmedCard(panel, {760.0f, 532.0f});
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
  TodayPanel::Build(canvas, controller, entries);  // in their place, when the class has a list
  AddMascot(canvas);
  PathMarks::Build(canvas, controller);
  MonsterManager& monsters = MonsterBuilder::Build(scene, canvas);
  WhoIsPlaying& who = WhoIsPlaying::Build(canvas, [&monsters] { monsters.ShowChildPlaying(); });
  controller.whoIsPlaying = &who;
  WhoIsPlaying* whoObject = &who;
  monsters.switchChild->GetComponent<engine::Button>()->AddListener([whoObject] { whoObject->Open(); });
  AddConnectionNotice(scene, canvas);
  controller.loadingPanel = &AddLoadingPanel(canvas);
  GrownUpsGate::Build(canvas);
  AddSavingMark(scene, canvas);
  // The question of who plays and the builder are screens of their own: over the notice and
  // the padlock.
  who.gameObject().SetAsLastSibling();
  monsters.monstersPanel->SetAsLastSibling();
}

}  // namespace wumblers
