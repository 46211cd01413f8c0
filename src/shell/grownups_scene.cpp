#include "src/shell/grownups_scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/navigation/closes_on_back.h"
#include "src/shell/language_picker.h"
#include "src/shell/progress_store.h"
#include "src/shell/settings.h"
#include "src/shell/ui_kit.h"
#include "src/shell/ui_manager.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

constexpr engine::Color kPaper = engine::Color::Hex(0xeef6fb);
constexpr engine::Color kTrack = engine::Color::Hex(0xdde3ea);
constexpr engine::Vector2 kCell{100.0f, 58.0f};
constexpr float kRowPitch = 104.0f;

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
  table.SetLocalPosition({-330.0f, 40.0f});
  table.SetSizeDelta({780.0f, 820.0f});
  UiKit::Label(table, "Heading", Tr("Right at the first try, by level"), 40.0f, {700.0f, 60.0f},
               {60.0f, 350.0f});
  for (int level = 1; level <= 5; ++level)
    UiKit::Label(table, "Level" + std::to_string(level), std::to_string(level), 38.0f, {kCell.x, 50.0f},
                 {-90.0f + (level - 1) * (kCell.x + 14.0f), 295.0f}, UiKit::kLevelColours[level - 1]);

  std::vector<ProgressStore::Summary> summaries = ProgressStore::Summaries();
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
  UiKit::Label(chart, "Heading", Tr("Questions, last 7 days"), 40.0f, {560.0f, 56.0f}, {0.0f, 145.0f});
  std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  std::array<int, 7> days = ProgressStore::LastSevenDays(now);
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
  TextButton(row, "Less", "-", {80.0f, 64.0f}, {10.0f, 0.0f}, engine::Color::Hex(0x8a93a6))
      .AddListener([key, show] {
        Settings::SetVolume(key, Settings::Volume(key) - 1);
        show();
      });
  TextButton(row, "More", "+", {80.0f, 64.0f}, {200.0f, 0.0f}, engine::Color::Hex(0x8a93a6))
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
  auto& toggle = TextButton(row, "Toggle", "", {150.0f, 64.0f}, {170.0f, 0.0f}, engine::Color::Hex(0x7ed957));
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
  VolumeRow(settings, Msg("Voice"), Settings::kVoice, 143.0f);
  ToggleRow(settings, Msg("Mute all"), Settings::kMuted, 81.0f);
  ToggleRow(settings, Msg("Online check"), Settings::kOnlineCheck, 19.0f);
  ToggleRow(settings, Msg("Full screen"), Settings::kFullScreen, -43.0f);
  ToggleRow(settings, Msg("Spoken help"), Settings::kInstructions, -105.0f);
  ToggleRow(settings, Msg("Show me first"), Settings::kFirstPlayDemo, -167.0f);

  auto& confirm = canvas.CreateChild("ConfirmStartOver");
  confirm.Stretch();
  UiKit::Dim(confirm, 0.5f);
  auto& card =
      UiKit::Picture(confirm, "Card", "sprites/ui/panel", {860.0f, 420.0f}, {0.0f, 0.0f}, UiKit::kCream);
  UiKit::Label(card, "Text", Tr("Clear all progress and the monster?"), 44.0f, {780.0f, 120.0f},
               {0.0f, 90.0f});
  engine::GameObject* confirmObject = &confirm;
  auto& status = UiKit::Label(settings, "Status", "", 28.0f, {560.0f, 40.0f}, {0.0f, -295.0f},
                              engine::Color::Hex(0x4a5266));
  TextButton(card, "Yes", Tr("Clear"), {220.0f, 100.0f}, {-140.0f, -80.0f}, engine::Color::Hex(0xff6f6f))
      .AddListener([confirmObject, &status] {
        Settings::StartOver();
        confirmObject->SetActive(false);
        status.SetText(Tr("Progress and monster cleared."));
      });
  TextButton(card, "No", Tr("Keep"), {220.0f, 100.0f}, {140.0f, -80.0f}, engine::Color::Hex(0x7ed957))
      .AddListener([confirmObject] { confirmObject->SetActive(false); });
  confirm.AddComponent<ClosesOnBack>();
  confirm.SetActive(false);
  TextButton(settings, "StartOver", Tr("Start over"), {300.0f, 70.0f}, {0.0f, -238.0f},
             engine::Color::Hex(0xff6f6f))
      .AddListener([confirmObject] { confirmObject->SetActive(true); });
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

void ExportButton(engine::GameObject& page) {
  auto& area = page.CreateChild("History");
  area.SetLocalPosition({400.0f, 65.0f});
  area.SetSizeDelta({560.0f, 120.0f});
  auto& where =
      UiKit::Label(area, "Where", "", 24.0f, {600.0f, 40.0f}, {0.0f, -50.0f}, engine::Color::Hex(0x4a5266));
  auto& runner = area.AddComponent<ExportRunner>();
  runner.where = &where;
  TextButton(area, "SaveCsv", Tr("Save history (CSV)"), {400.0f, 80.0f}, {0.0f, 10.0f},
             engine::Color::Hex(0x4cb8f5))
      .AddListener([&runner] { runner.Begin(); });
}

}  // namespace

void GrownUpsScene::Build(engine::Scene& scene,
                          const std::function<std::string(const std::string&)>& titleOf) {
  auto& canvas = engine::Canvas::Create(scene);
  auto& background = Box(canvas, "Background", {0.0f, 0.0f}, {0.0f, 0.0f}, kPaper);
  background.Stretch();
  auto& back = UiKit::PictureButton(canvas, "MenuButton", "sprites/ui/menu_button", {130.0f, 130.0f},
                                    {95.0f, -85.0f}, engine::Color::Hex(0x2ec4b6));
  back.gameObject().SetAnchors({0.0f, 1.0f});
  UiKit::ClickSoundOnTap(back);
  back.AddListener([] {
    UIManager::ResetAll();
    engine::SceneManager::LoadScene(0);
  });

  auto& page = canvas.CreateChild("Page");
  page.SetSizeDelta({1440.0f, 1080.0f});
  UiKit::Label(page, "Title", Tr("For grown-ups"), 64.0f, {800.0f, 90.0f}, {0.0f, 480.0f});
  ProgressTable(page, titleOf);
  WeekChart(page);
  ExportButton(page);
  // Why play is not being saved, when it is not: along the foot of the page.
  UiKit::Label(page, "Notice", ProgressStore::Notice(), 28.0f, {1400.0f, 44.0f}, {0.0f, -505.0f},
               engine::Color::Hex(0xc0392b));
  SettingsColumn(page, canvas);  // its confirmation stands over the whole page
  LanguagePicker::Add(page, canvas);
}

}  // namespace wumblers
