#include "src/shell/grownups_scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/navigation/closes_on_back.h"
#include "src/shell/children.h"
#include "src/shell/class_panel.h"
#include "src/shell/language_picker.h"
#include "src/shell/monster_builder.h"
#include "src/shell/name_field.h"
#include "src/shell/path_page.h"
#include "src/shell/progress_store.h"
#include "src/shell/settings.h"
#include "src/shell/ui_kit.h"
#include "src/shell/ui_manager.h"
#include "src/shell/who_is_playing.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

constexpr engine::Color kPaper = engine::Color::Hex(0xeef6fb);
constexpr engine::Color kTrack = engine::Color::Hex(0xdde3ea);
constexpr engine::Vector2 kCell{100.0f, 58.0f};
constexpr float kRowPitch = 98.0f;
constexpr engine::Color kChosen = engine::Color::Hex(0x4cb8f5);
constexpr engine::Color kOther = engine::Color::Hex(0xc9d3de);

engine::GameObject& Box(engine::GameObject& parent, std::string name, engine::Vector2 size,
                        engine::Vector2 at, engine::Color colour) {
  auto& box = parent.CreateChild(std::move(name));
  box.SetSizeDelta(size);
  box.SetLocalPosition(at);
  auto& image = box.AddComponent<engine::Image>();
  image.SetColor(colour);
  image.SetRaycastTarget(false);
  return box;
}

std::string Minutes(double seconds) {
  seconds = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1.0e8) : 0.0;
  int minutes = static_cast<int>(std::lround(seconds / 60.0));
  return minutes < 1 && seconds > 0 ? Tr("<1 min")
                                    : Fill(Tr("{minutes} min"), "minutes", std::to_string(minutes));
}

// One cell: a bar filled by the share of first-try answers, its percentage, and below it the
// sets won and the time spent.
void LevelCell(engine::GameObject& row, int level, const ProgressStore::Summary* s, float x) {
  auto& cell = row.CreateChild("Level" + std::to_string(level));
  cell.SetLocalPosition({x, 8.0f});
  cell.SetSizeDelta(kCell);
  Box(cell, "Track", kCell, {0.0f, 0.0f}, kTrack);
  if (!s || s->answers == 0) {
    UiKit::Label(cell, "Share", "-", 34.0f, kCell, {0.0f, 2.0f}, engine::Color::Hex(0x8a93a6));
    return;
  }
  // The figures come from a file that may have been changed by hand: what is shown stays
  // within what can be true.
  float share = std::clamp(static_cast<float>(s->firstTry) / static_cast<float>(s->answers), 0.0f, 1.0f);
  const int sets = std::max(0, s->sets);
  float width = std::max(6.0f, kCell.x * share);
  Box(cell, "Bar", {width, kCell.y}, {(width - kCell.x) / 2.0f, 0.0f}, UiKit::kLevelColours[(level - 1) % 5]);
  UiKit::Label(cell, "Share", std::to_string(static_cast<int>(std::lround(share * 100))) + "%", 34.0f, kCell,
               {0.0f, 2.0f});
  std::string detail =
      Fill(Tr("Sets: {sets}"), "sets", std::to_string(sets)) + " \u00b7 " + Minutes(s->seconds);
  UiKit::Label(cell, "Detail", detail, 21.0f, {kCell.x + 20.0f, 30.0f}, {0.0f, -46.0f},
               engine::Color::Hex(0x4a5266));
}

void ProgressTable(engine::GameObject& page, const std::function<std::string(const std::string&)>& titleOf) {
  auto& table = page.CreateChild("Progress");
  table.SetLocalPosition({-330.0f, -30.0f});
  table.SetSizeDelta({780.0f, 820.0f});
  UiKit::Label(table, "Heading", Tr("Right at the first try, by level"), 40.0f, {700.0f, 60.0f},
               {60.0f, 350.0f});
  for (int level = 1; level <= 5; ++level)
    UiKit::Label(table, "Level" + std::to_string(level), std::to_string(level), 38.0f, {kCell.x, 50.0f},
                 {-90.0f + (level - 1) * (kCell.x + 14.0f), 295.0f}, UiKit::kLevelColours[level - 1]);

  std::vector<ProgressStore::Summary> summaries = ProgressStore::Summaries(Children::Current());
  std::vector<std::string> activities;
  for (const auto& s : summaries) {
    if (std::find(activities.begin(), activities.end(), s.activity) == activities.end())
      activities.push_back(s.activity);
  }
  if (activities.empty()) {
    UiKit::Label(table, "Empty", Tr("Nothing played yet."), 44.0f, {700.0f, 80.0f}, {0.0f, 120.0f},
                 engine::Color::Hex(0x6b6b85));
    return;
  }
  for (std::size_t r = 0; r < activities.size() && r < static_cast<std::size_t>(GrownUpsScene::kRows); ++r) {
    auto& row = table.CreateChild(activities[r]);
    row.SetLocalPosition({0.0f, 225.0f - r * kRowPitch});
    row.SetSizeDelta({780.0f, kRowPitch});
    UiKit::Label(row, "Name", Tr(titleOf(activities[r])), 32.0f, {240.0f, 60.0f}, {-272.0f, 8.0f}).alignment =
        engine::TextAlign::Right;
    for (int level = 1; level <= 5; ++level) {
      const ProgressStore::Summary* found = nullptr;
      for (const auto& s : summaries)
        if (s.activity == activities[r] && s.level == level) found = &s;
      LevelCell(row, level, found, -90.0f + (level - 1) * (kCell.x + 14.0f));
    }
  }
}

void WeekChart(engine::GameObject& page) {
  auto& chart = page.CreateChild("Week");
  chart.SetLocalPosition({400.0f, 265.0f});
  chart.SetSizeDelta({560.0f, 300.0f});
  UiKit::Label(chart, "Heading", Tr("Questions, last 7 days"), 40.0f, {540.0f, 56.0f}, {0.0f, 145.0f});
  std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  std::array<int, 7> days = ProgressStore::LastSevenDays(now, Children::Current());
  int most = std::max(1, *std::max_element(days.begin(), days.end()));
  static const char* const kDayNames[] = {Msg("Sun"), Msg("Mon"), Msg("Tue"), Msg("Wed"),
                                          Msg("Thu"), Msg("Fri"), Msg("Sat")};
  for (int i = 0; i < 7; ++i) {
    float x = -225.0f + i * 75.0f;
    float height = 150.0f * static_cast<float>(days[static_cast<std::size_t>(i)]) / static_cast<float>(most);
    Box(chart, "Track" + std::to_string(i), {44.0f, 150.0f}, {x, 5.0f}, kTrack);
    if (height > 0)
      Box(chart, "Day" + std::to_string(i), {44.0f, height}, {x, -70.0f + height / 2.0f},
          UiKit::kLevelColours[1]);
    std::time_t t = static_cast<std::time_t>(now - (6 - i) * 86400);
    std::tm day{};
    localtime_r(&t, &day);
    UiKit::Label(chart, "Name" + std::to_string(i), Tr(kDayNames[day.tm_wday]), 26.0f, {72.0f, 36.0f},
                 {x, -92.0f});
    UiKit::Label(chart, "Count" + std::to_string(i), std::to_string(days[static_cast<std::size_t>(i)]), 24.0f,
                 {72.0f, 30.0f}, {x, 96.0f}, engine::Color::Hex(0x4a5266));
  }
}

engine::Button& TextButton(engine::GameObject& parent, std::string name, const std::string& text,
                           engine::Vector2 size, engine::Vector2 at, engine::Color colour) {
  auto& button = UiKit::PictureButton(parent, std::move(name), "sprites/ui/button_pill", size, at, colour);
  // The page is for grown-ups and holds many settings: its buttons keep the size asked for.
  button.gameObject().SetSizeDelta(size);
  UiKit::OutlinedLabel(button.gameObject(), "Text", text, 36.0f, {size.x - 20.0f, size.y}, {0.0f, 4.0f});
  UiKit::ClickSoundOnTap(button);
  return button;
}

// A volume setting: its name, − and + and the level as a row of steps.
void VolumeRow(engine::GameObject& settings, const std::string& name, const char* key, float y) {
  auto& row = settings.CreateChild(name);
  row.SetLocalPosition({0.0f, y});
  row.SetSizeDelta({560.0f, 70.0f});
  UiKit::Label(row, "Name", Tr(name), 36.0f, {200.0f, 60.0f}, {-180.0f, 0.0f}).alignment =
      engine::TextAlign::Left;
  auto& value = UiKit::Label(row, "Value", "", 36.0f, {120.0f, 60.0f}, {100.0f, 0.0f});
  auto show = [&value, key] { value.SetText(std::to_string(Settings::Volume(key) * 10) + "%"); };
  show();
  TextButton(row, "Less", "-", {80.0f, 54.0f}, {10.0f, 0.0f}, engine::Color::Hex(0x8a93a6))
      .AddListener([key, show] {
        Settings::SetVolume(key, Settings::Volume(key) - 1);
        show();
      });
  TextButton(row, "More", "+", {80.0f, 54.0f}, {200.0f, 0.0f}, engine::Color::Hex(0x8a93a6))
      .AddListener([key, show] {
        Settings::SetVolume(key, Settings::Volume(key) + 1);
        show();
      });
}

// Shows its toggle again when the flag changes from elsewhere: the browser leaving full
// screen by its own gesture changes the full-screen setting.
class FollowsFlag : public engine::Behaviour {
 public:
  static constexpr float kCheckSeconds = 0.5f;
  const char* key = nullptr;
  std::function<void()> show;
  std::shared_ptr<bool> shownOn;  // what the toggle shows, set by `show`

  void Update() override {
    sinceCheck_ += engine::Time::unscaledDeltaTime();
    if (sinceCheck_ < kCheckSeconds) return;
    sinceCheck_ = 0.0f;
    if (Settings::Flag(key) != *shownOn) show();
  }

 private:
  float sinceCheck_ = 0.0f;
};

void ToggleRow(engine::GameObject& settings, const std::string& name, const char* key, float y) {
  auto& row = settings.CreateChild(name);
  row.SetLocalPosition({0.0f, y});
  row.SetSizeDelta({560.0f, 70.0f});
  UiKit::Label(row, "Name", Tr(name), 36.0f, {260.0f, 60.0f}, {-150.0f, 0.0f}).alignment =
      engine::TextAlign::Left;
  auto& toggle = TextButton(row, "Toggle", "", {150.0f, 54.0f}, {170.0f, 0.0f}, engine::Color::Hex(0x7ed957));
  engine::GameObject* toggleObject = &toggle.gameObject();
  auto shownOn = std::make_shared<bool>(false);
  auto show = [toggleObject, key, shownOn] {
    bool on = Settings::Flag(key);
    *shownOn = on;
    toggleObject->GetChild(0).GetComponent<engine::Text>()->SetText(on ? Tr("On") : Tr("Off"));
    toggleObject->GetComponent<engine::Image>()->SetColor(on ? engine::Color::Hex(0x7ed957)
                                                             : engine::Color::Hex(0xb0b7c3));
  };
  show();
  toggle.AddListener([key, show] {
    Settings::SetFlag(key, !Settings::Flag(key));
    show();
  });
  if (std::strcmp(key, Settings::kFullScreen) == 0) {
    auto& follows = toggle.gameObject().AddComponent<FollowsFlag>();
    follows.key = key;
    follows.show = show;
    follows.shownOn = shownOn;
  }
}

void SettingsColumn(engine::GameObject& page, engine::GameObject& canvas) {
  auto& settings = page.CreateChild("Settings");
  settings.SetLocalPosition({400.0f, -230.0f});
  settings.SetSizeDelta({560.0f, 500.0f});
  VolumeRow(settings, Msg("Sounds"), Settings::kEffects, 205.0f);
  VolumeRow(settings, Msg("Voice"), Settings::kVoice, 149.0f);
  ToggleRow(settings, Msg("Mute all"), Settings::kMuted, 93.0f);
  ToggleRow(settings, Msg("Online check"), Settings::kOnlineCheck, 37.0f);
  ToggleRow(settings, Msg("Full screen"), Settings::kFullScreen, -19.0f);
  ToggleRow(settings, Msg("Spoken help"), Settings::kInstructions, -75.0f);
  ToggleRow(settings, Msg("Show me first"), Settings::kFirstPlayDemo, -131.0f);
  ToggleRow(settings, Msg("Suggest levels"), Settings::kSuggestions, -187.0f);

  // With one child, start over is for them; with more, for the child chosen or for everyone.
  const bool several = Children::Count() >= 2;
  auto& confirm = canvas.CreateChild("ConfirmStartOver");
  confirm.Stretch();
  UiKit::Dim(confirm, 0.5f);
  auto& card =
      UiKit::Picture(confirm, "Card", "sprites/ui/panel", {900.0f, 420.0f}, {0.0f, 0.0f}, UiKit::kCream);
  UiKit::Label(card, "Text", Tr("Clear all progress and the monster?"), 44.0f, {800.0f, 80.0f},
               {0.0f, several ? 110.0f : 80.0f});
  if (several)
    UiKit::Label(card, "Detail",
                 Fill(Tr("Of {name} alone, or of every child?"), "name",
                      ProgressStore::ChildLabel(Children::Current())),
                 36.0f, {800.0f, 60.0f}, {0.0f, 40.0f}, engine::Color::Hex(0x4a5266));
  engine::GameObject* confirmObject = &confirm;
  auto& status = UiKit::Label(settings, "Status", "", 28.0f, {560.0f, 40.0f}, {0.0f, -300.0f},
                              engine::Color::Hex(0x4a5266));
  auto clear = [confirmObject, &status](bool everyone) {
    Settings::StartOver(everyone);
    confirmObject->SetActive(false);
    status.SetText(Tr("Progress and monster cleared."));
  };
  const float x = several ? -270.0f : -140.0f;
  TextButton(card, "Yes", several ? Tr("This child") : Tr("Clear"), {240.0f, 100.0f}, {x, -90.0f},
             engine::Color::Hex(0xff6f6f))
      .AddListener([clear] { clear(false); });
  if (several)
    TextButton(card, "Everyone", Tr("Everyone"), {240.0f, 100.0f}, {0.0f, -90.0f},
               engine::Color::Hex(0xff6f6f))
        .AddListener([clear] { clear(true); });
  TextButton(card, "No", Tr("Keep"), {240.0f, 100.0f}, {-x, -90.0f}, engine::Color::Hex(0x7ed957))
      .AddListener([confirmObject] { confirmObject->SetActive(false); });
  confirm.AddComponent<ClosesOnBack>();
  confirm.SetActive(false);
  TextButton(settings, "StartOver", Tr("Start over"), {300.0f, 66.0f}, {0.0f, -250.0f},
             engine::Color::Hex(0xff6f6f))
      .AddListener([confirmObject] { confirmObject->SetActive(true); });
}

void ShowPageAgain() { engine::SceneManager::LoadScene(GrownUpsScene::kName); }

// A panel over the page that asks for a child's name with the device's keyboard; `done` gets
// what was typed (it may be empty).
engine::GameObject& NamePanel(engine::GameObject& canvas,
                              const std::function<void(const std::string&)>& done) {
  auto& panel = canvas.CreateChild("NamePanel");
  panel.Stretch();
  UiKit::Dim(panel, 0.5f);
  auto& card =
      UiKit::Picture(panel, "Card", "sprites/ui/panel", {900.0f, 460.0f}, {0.0f, 60.0f}, UiKit::kCream);
  UiKit::Label(card, "Text", Tr("The child's name (it may be left empty):"), 40.0f, {800.0f, 70.0f},
               {0.0f, 150.0f});
  auto& box = Box(card, "Field", {720.0f, 100.0f}, {0.0f, 40.0f}, engine::Color::white());
  auto& text = UiKit::Label(box, "Text", "", 52.0f, {680.0f, 90.0f}, {0.0f, 0.0f});
  auto& field = box.AddComponent<NameField>();
  field.label = &text;
  engine::GameObject* panelObject = &panel;
  NameField* fieldObject = &field;
  auto finish = [panelObject, fieldObject, done] {
    panelObject->SetActive(false);
    std::string name = fieldObject->name();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    done(name);
  };
  field.submitted = finish;
  TextButton(card, "Ok", Tr("Done"), {260.0f, 100.0f}, {0.0f, -130.0f}, engine::Color::Hex(0x7ed957))
      .AddListener(finish);
  panel.AddComponent<ClosesOnBack>();
  panel.SetActive(false);
  return panel;
}

// The children of the device in the order they were added, the chosen one marked (the page's
// figures are theirs; a tap chooses another), a button that adds a child (their monster, then
// their name), and beside the title the renaming and the removal of the chosen child.
void ChildrenRow(engine::Scene& scene, engine::GameObject& page, engine::GameObject& canvas) {
  auto& row = page.CreateChild("Children");
  // Clear of the way back in the page's corner, on the narrowest screens too.
  row.SetLocalPosition({-240.0f, 405.0f});
  row.SetSizeDelta({600.0f, 100.0f});
  const std::vector<ProgressStore::Child> children = ProgressStore::Children();
  const std::int64_t chosen = Children::Current();
  constexpr float kRound = 92.0f;  // the add button, and the choice among many
  // A family's children stand in the row; of a class, the chosen child, and a button that
  // shows them all to choose from.
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children.size() <= GrownUpsScene::kChildrenInRow || children[i].id == chosen) shown.push_back(i);
  const bool many = shown.size() < children.size();
  const float pitch = std::min(
      220.0f, (row.sizeDelta().x - (many ? 2 : 1) * (kRound + 20.0f)) / static_cast<float>(shown.size()));
  const engine::Vector2 size{pitch - 14.0f, 92.0f};
  float x = -row.sizeDelta().x / 2.0f + pitch / 2.0f;
  for (std::size_t i : shown) {
    const std::int64_t id = children[i].id;
    auto& button = UiKit::PictureButton(row, "Child" + std::to_string(i), "sprites/ui/button_pill", size,
                                        {x, 0.0f}, id == chosen ? kChosen : kOther);
    x += pitch;
    UiKit::ClickSoundOnTap(button);
    const float monster = std::min(size.y - 8.0f, size.x * 0.45f);
    MonsterBuilder::Groups parts;
    MonsterBuilder::Monster(button.gameObject(), "Monster", monster,
                            {-size.x / 2.0f + monster / 2.0f + 8.0f, 2.0f}, parts);
    MonsterManager::Dress(parts, id);
    const float nameWidth = size.x - monster - 24.0f;
    UiKit::OutlinedLabel(button.gameObject(), "Name", ProgressStore::ChildLabel(children, i), 28.0f,
                         {nameWidth, 60.0f}, {size.x / 2.0f - nameWidth / 2.0f - 8.0f, 3.0f});
    if (id == chosen)
      UiKit::Picture(button.gameObject(), "Chosen", "sprites/ui/icon_check", {44.0f, 44.0f},
                     {size.x / 2.0f - 14.0f, size.y / 2.0f - 6.0f})
          .GetComponent<engine::Image>()
          ->SetRaycastTarget(false);
    button.AddListener([id] {
      Children::Choose(id);
      ShowPageAgain();
    });
  }
  if (many) {
    WhoIsPlaying* who = &WhoIsPlaying::Build(canvas, [] { ShowPageAgain(); });
    auto& choose = UiKit::PictureButton(row, "Choose", "sprites/ui/button_round", {kRound, kRound},
                                        {row.sizeDelta().x / 2.0f - kRound * 1.5f - 20.0f, 0.0f},
                                        engine::Color::Hex(0xb28dff));
    UiKit::Picture(choose.gameObject(), "Icon", "sprites/ui/icon_children", {72.0f, 72.0f}, {0.0f, 3.0f})
        .GetComponent<engine::Image>()
        ->SetRaycastTarget(false);
    UiKit::ClickSoundOnTap(choose);
    choose.AddListener([who] { who->Open(); });
  }

  // A new child: their monster in the builder, then their name.
  engine::GameObject& askName = NamePanel(canvas, [](const std::string& name) {
    ProgressStore::RenameChild(Children::Current(), name);
    ShowPageAgain();
  });
  engine::GameObject* askNameObject = &askName;
  MonsterManager& builder = MonsterBuilder::BuildForNewChild(
      scene, canvas, [] { Children::Add(""); },
      [askNameObject] {
        askNameObject->GetComponentInChildren<NameField>(true)->SetName("");
        askNameObject->SetActive(true);
      });
  MonsterManager* builderObject = &builder;
  auto& add =
      UiKit::PictureButton(row, "Add", "sprites/ui/button_round", {kRound, kRound},
                           {row.sizeDelta().x / 2.0f - kRound / 2.0f, 0.0f}, engine::Color::Hex(0x7ed957));
  UiKit::OutlinedLabel(add.gameObject(), "Text", "+", 72.0f, {kRound, kRound}, {0.0f, 6.0f});
  UiKit::ClickSoundOnTap(add);
  add.AddListener([builderObject] {
    for (const auto& group : builderObject->myMonsterInProgressParts) {
      builderObject->DisableAllElements(*group);
      builderObject->EnableElement(*group, 0);
    }
    builderObject->SelectElement(0);
    builderObject->closeButton->SetActive(true);
    builderObject->monstersPanel->SetActive(true);
  });

  // Renaming and removing the chosen child, before the title (the language stands after it).
  engine::GameObject& rename = NamePanel(canvas, [chosen](const std::string& name) {
    ProgressStore::RenameChild(chosen, name);
    ShowPageAgain();
  });
  rename.SetName("RenamePanel");
  engine::GameObject* renameObject = &rename;
  std::string current;
  for (const auto& child : children)
    if (child.id == chosen) current = child.name;
  TextButton(page, "Rename", Tr("Rename"), {180.0f, 64.0f}, {-455.0f, 490.0f}, engine::Color::Hex(0x4cb8f5))
      .AddListener([renameObject, current] {
        renameObject->GetComponentInChildren<NameField>(true)->SetName(current);
        renameObject->SetActive(true);
      });

  auto& confirm = canvas.CreateChild("ConfirmRemove");
  confirm.Stretch();
  UiKit::Dim(confirm, 0.5f);
  auto& card =
      UiKit::Picture(confirm, "Card", "sprites/ui/panel", {900.0f, 420.0f}, {0.0f, 0.0f}, UiKit::kCream);
  UiKit::Label(card, "Text", Fill(Tr("Remove {name}?"), "name", ProgressStore::ChildLabel(chosen)), 52.0f,
               {800.0f, 80.0f}, {0.0f, 110.0f});
  UiKit::Label(card, "Detail", Tr("Their progress, monster and learned digits are deleted."), 34.0f,
               {800.0f, 60.0f}, {0.0f, 40.0f}, engine::Color::Hex(0x4a5266));
  engine::GameObject* confirmObject = &confirm;
  TextButton(card, "Yes", Tr("Remove"), {240.0f, 100.0f}, {-140.0f, -90.0f}, engine::Color::Hex(0xff6f6f))
      .AddListener([confirmObject, chosen] {
        confirmObject->SetActive(false);
        Children::Remove(chosen);
        ShowPageAgain();
      });
  TextButton(card, "No", Tr("Keep"), {240.0f, 100.0f}, {140.0f, -90.0f}, engine::Color::Hex(0x7ed957))
      .AddListener([confirmObject] { confirmObject->SetActive(false); });
  confirm.AddComponent<ClosesOnBack>();
  confirm.SetActive(false);
  // The last child stays: there is always someone to play.
  auto& remove = TextButton(page, "Remove", Tr("Remove"), {180.0f, 64.0f}, {-265.0f, 490.0f},
                            engine::Color::Hex(0xff6f6f));
  remove.AddListener([confirmObject] { confirmObject->SetActive(true); });
  remove.gameObject().SetActive(children.size() >= 2);
}

// Writes the history out a slice a frame, with the share done on the line below the button.
class ExportRunner : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> where;

  void Begin() {
    if (csv_) return;  // one export at a time
    csv_ = std::make_unique<ProgressStore::CsvExport>();
    Show();
  }
  void Update() override {
    if (!csv_) return;
    csv_->Step();
    Show();
  }

 private:
  void Show() {
    engine::Text* text = where.get();
    if (!csv_->finished()) {
      if (text)
        text->SetText(Fill(Tr("Saving the history... {percent}%"), "percent",
                           std::to_string(static_cast<int>(csv_->share() * 100))));
      return;
    }
    std::optional<std::filesystem::path> file = csv_->result();
    if (text)
      text->SetText(file ? Fill(Tr("Saved to {file}"), "file", file->string())
                         : Tr("Could not save the history."));
    csv_.reset();
  }
  std::unique_ptr<ProgressStore::CsvExport> csv_;
};

void ExportButton(engine::GameObject& page, engine::GameObject& pathPanel) {
  auto& area = page.CreateChild("History");
  area.SetLocalPosition({400.0f, 65.0f});
  area.SetSizeDelta({560.0f, 120.0f});
  auto& where =
      UiKit::Label(area, "Where", "", 24.0f, {600.0f, 40.0f}, {0.0f, -50.0f}, engine::Color::Hex(0x4a5266));
  auto& runner = area.AddComponent<ExportRunner>();
  runner.where = &where;
  TextButton(area, "SaveCsv", Tr("Save history (CSV)"), {330.0f, 80.0f}, {-110.0f, 10.0f},
             engine::Color::Hex(0x4cb8f5))
      .AddListener([&runner] { runner.Begin(); });
  engine::GameObject* path = &pathPanel;
  TextButton(area, "Path", Tr("Path"), {190.0f, 80.0f}, {180.0f, 10.0f}, engine::Color::Hex(0xff8a3d))
      .AddListener([path] { path->SetActive(true); });
}

// Upright, the page's two columns stand one above the other, in one column as large as the
// screen's height allows (never smaller than on a landscape screen).
void StackForUpright(engine::GameObject& page) {
  constexpr float kColumnHeight = 1960.0f;  // the title, the table, the chart, the export, the settings
  constexpr float kTopBar = 260.0f;         // left for the menu button
  const float scale = (engine::Canvas::SafeArea().height - kTopBar) / kColumnHeight;
  if (scale < 1.0f) return;
  page.SetLocalScale({std::min(scale, 1.25f), std::min(scale, 1.25f), 1.0f});
  page.SetLocalPosition({0.0f, -kTopBar / 2.0f});
  const std::pair<const char*, engine::Vector2> places[] = {
      {"Title", {-160.0f, 935.0f}}, {"Language", {380.0f, 935.0f}},      {"Progress", {-40.0f, 460.0f}},
      {"Week", {0.0f, -130.0f}},    {"History", {0.0f, -350.0f}},        {"Settings", {0.0f, -690.0f}},
      {"Notice", {0.0f, -965.0f}},  {"ClassButton", {-400.0f, -340.0f}}, {"Class", {390.0f, -340.0f}}};
  for (const auto& [name, at] : places)
    if (engine::GameObject* child = page.FindChild(name)) child->SetLocalPosition(at);
  if (engine::GameObject* line = page.FindChild("Class")) line->SetSizeDelta({340.0f, 40.0f});
}

}  // namespace

void GrownUpsScene::Build(engine::Scene& scene,
                          const std::function<std::string(const std::string&)>& titleOf) {
  auto& canvas = engine::Canvas::Create(scene);
  auto& background = Box(canvas, "Background", {0.0f, 0.0f}, {0.0f, 0.0f}, kPaper);
  background.Stretch();
  auto& back = UiKit::PictureButton(canvas, "MenuButton", "sprites/ui/menu_button", {130.0f, 130.0f},
                                    {0.0f, 0.0f}, engine::Color::Hex(0x2ec4b6));
  back.gameObject().SetAnchors({0.0f, 1.0f});
  const float half = back.gameObject().sizeDelta().x / 2.0f;
  back.gameObject().AddComponent<engine::SafeAreaAnchor>().offset = {std::max(95.0f, 25.0f + half),
                                                                     -std::max(85.0f, 25.0f + half)};
  UiKit::ClickSoundOnTap(back);
  back.AddListener([] {
    UIManager::ResetAll();
    engine::SceneManager::LoadScene(0);
  });

  auto& page = canvas.CreateChild("Page");
  page.SetSizeDelta({1440.0f, 1080.0f});
  UiKit::Label(page, "Title", Tr("For grown-ups"), 56.0f, {500.0f, 80.0f}, {110.0f, 490.0f});
  ChildrenRow(scene, page, canvas);
  ClassPanel::Build(canvas, page);
  ProgressTable(page, titleOf);
  WeekChart(page);
  ExportButton(page, PathPage::Build(canvas, titleOf));
  // Why play is not being saved, when it is not: along the foot of the page.
  UiKit::Label(page, "Notice", ProgressStore::Notice(), 28.0f, {1400.0f, 44.0f}, {0.0f, -505.0f},
               engine::Color::Hex(0xc0392b));
  SettingsColumn(page, canvas);  // its confirmation stands over the whole page
  LanguagePicker::Add(page, canvas);
  if (engine::Canvas::Upright()) StackForUpright(page);
}

}  // namespace wumblers
