#include "src/shell/grownups_scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <iterator>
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
#include "engine/ui/layout.h"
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
constexpr float kCellPitch = kCell.x + 14.0f;
constexpr float kNameWidth = 240.0f;
constexpr float kDetailSize = 24.0f;  // the figures under a bar, and the legend that names them
constexpr float kRowPitch = 95.0f;
constexpr float kFirstRow = 225.0f;  // the table's first row, below the level numbers
// The right column: the week's chart at the top, the settings below it down to the status line.
constexpr float kColumnX = 400.0f;
constexpr float kWeekHeight = 228.0f;
constexpr engine::Vector2 kWeekAt{kColumnX, 430.0f - 140.0f};  // its heading's top at 430
constexpr float kSettingsTop = 195.0f;
constexpr float kSettingsHeight = 700.0f;  // down to the status line at the page's foot
constexpr float kPaperHeight = 1080.0f;
// The left column's foot: the class's button and line, below the table's legend.
constexpr engine::Vector2 kClassButtonAt{-580.0f, -502.0f};
constexpr engine::Vector2 kPathAt{-370.0f, -502.0f};
constexpr engine::Vector2 kClassLineAt{-75.0f, -502.0f};
constexpr float kClassLineWidth = 370.0f;
constexpr engine::Color kChosen = engine::Color::Hex(0x4cb8f5);
constexpr engine::Color kOther = engine::Color::Hex(0xc9d3de);

// A plain coloured rectangle. It ignores the pointer, so tracks, bars and the background never
// take a tap meant for a control.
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
  // The finite test has to come first, because clamp hands NaN back unchanged. The upper limit
  // keeps the result within an int: 1.0e8 seconds is about 1.67 million minutes.
  seconds = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1.0e8) : 0.0;
  int minutes = static_cast<int>(std::lround(seconds / 60.0));
  // 29 seconds round to 0 and show as less than a minute, 30 round up to 1, and exactly 0 shows as
  // 0 minutes.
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
  // The words are said once, in the table's legend: the cell holds the figures alone.
  UiKit::Label(cell, "Detail", std::to_string(sets) + " \u00b7 " + Minutes(s->seconds), kDetailSize,
               {kCellPitch, 28.0f}, {0.0f, -45.0f}, engine::Color::Hex(0x4a5266));
}

void ProgressTable(engine::GameObject& page, const std::function<std::string(const std::string&)>& titleOf) {
  auto& table = page.CreateChild("Progress");
  table.SetLocalPosition({-330.0f, -30.0f});
  table.SetSizeDelta({780.0f, 820.0f});
  UiKit::Label(table, "Heading", Tr("Right at the first try, by level"), 40.0f, {700.0f, 60.0f},
               {60.0f, 350.0f});
  for (int level = 1; level <= 5; ++level)
    UiKit::Label(table, "Level" + std::to_string(level), std::to_string(level), 38.0f, {kCell.x, 50.0f},
                 {-90.0f + (level - 1) * kCellPitch, 295.0f}, UiKit::kLevelColours[level - 1]);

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
  const std::size_t shown = std::min(activities.size(), static_cast<std::size_t>(GrownUpsScene::kRows));
  for (std::size_t r = 0; r < shown; ++r) {
    auto& row = table.CreateChild(activities[r]);
    row.SetLocalPosition({0.0f, kFirstRow - static_cast<float>(r) * kRowPitch});
    row.SetSizeDelta({780.0f, kRowPitch});
    UiKit::Label(row, "Name", Tr(titleOf(activities[r])), 32.0f, {kNameWidth, 60.0f}, {-272.0f, 8.0f})
        .alignment = engine::TextAlign::Right;
    for (int level = 1; level <= 5; ++level) {
      const ProgressStore::Summary* found = nullptr;
      for (const auto& s : summaries)
        if (s.activity == activities[r] && s.level == level) found = &s;
      LevelCell(row, level, found, -90.0f + (level - 1) * kCellPitch);
    }
  }
  // What the line under each bar says, under the last row.
  UiKit::Label(table, "Legend", Tr("Under each bar: sets won \u00b7 time"), kDetailSize,
               {5 * kCellPitch, 30.0f},
               {-90.0f + 2 * kCellPitch, kFirstRow - static_cast<float>(shown - 1) * kRowPitch - 83.0f},
               engine::Color::Hex(0x4a5266));
}

void WeekChart(engine::GameObject& page) {
  constexpr float kBars = 90.0f;  // the height of a day with the most questions
  auto& chart = page.CreateChild("Week");
  chart.SetLocalPosition(kWeekAt);
  chart.SetSizeDelta({560.0f, kWeekHeight});
  UiKit::Label(chart, "Heading", Tr("Questions, last 7 days"), 40.0f, {540.0f, 56.0f},
               {0.0f, kBars / 2.0f + 67.0f});
  std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  std::array<int, 7> days = ProgressStore::LastSevenDays(now, Children::Current());
  int most = std::max(1, *std::max_element(days.begin(), days.end()));
  static const char* const kDayNames[] = {Msg("Sun"), Msg("Mon"), Msg("Tue"), Msg("Wed"),
                                          Msg("Thu"), Msg("Fri"), Msg("Sat")};
  for (int i = 0; i < 7; ++i) {
    float x = -225.0f + i * 75.0f;
    float height = kBars * static_cast<float>(days[static_cast<std::size_t>(i)]) / static_cast<float>(most);
    Box(chart, "Track" + std::to_string(i), {44.0f, kBars}, {x, 0.0f}, kTrack);
    if (height > 0)
      Box(chart, "Day" + std::to_string(i), {44.0f, height}, {x, (height - kBars) / 2.0f},
          UiKit::kLevelColours[1]);
    std::time_t t = static_cast<std::time_t>(now - (6 - i) * 86400);
    std::tm day{};
    localtime_r(&t, &day);
    UiKit::Label(chart, "Name" + std::to_string(i), Tr(kDayNames[day.tm_wday]), 26.0f, {72.0f, 36.0f},
                 {x, -kBars / 2.0f - 25.0f});
    UiKit::Label(chart, "Count" + std::to_string(i), std::to_string(days[static_cast<std::size_t>(i)]), 24.0f,
                 {72.0f, 30.0f}, {x, kBars / 2.0f + 20.0f}, engine::Color::Hex(0x4a5266));
  }
}

// Upright, the page's two columns stand one above the other, in one column as large as the
// screen's height allows (never smaller than on a landscape screen).
constexpr float kColumnHeight = 2180.0f;  // the title, the children, the table, the chart, the settings
constexpr float kTopBar = 260.0f;         // left for the menu button
float StackedScale() { return (engine::Canvas::SafeArea().height - kTopBar) / kColumnHeight; }
bool Stacked() { return engine::Canvas::Upright() && StackedScale() >= 1.0f; }
constexpr float kLargestStacked = 1.25f;

// A pill-shaped button with its text kept clear of the round ends.
engine::Button& TextButton(engine::GameObject& parent, std::string name, const std::string& text,
                           engine::Vector2 size, engine::Vector2 at, engine::Color colour,
                           float fontSize = 36.0f) {
  auto& button = UiKit::PictureButton(parent, std::move(name), "sprites/ui/button_pill", size, at, colour);
  // The page is for grown-ups and holds many settings: its buttons keep the size asked for, which
  // the settings' column makes a finger's where it has the room (SettingsLayout).
  button.gameObject().SetSizeDelta(size);
  UiKit::OutlinedLabel(button.gameObject(), "Text", text, fontSize, {size.x - size.y * 0.75f, size.y},
                       {0.0f, 4.0f});
  UiKit::ClickSoundOnTap(button);
  return button;
}

// The settings, one row each from the top of their column: a volume (its name, - and + with the
// level between them) or a flag (its name and a toggle). A new setting is one more line here.
struct SettingRow {
  const char* name;
  const char* key;
  bool volume;
};
constexpr SettingRow kSettingRows[] = {
    {Msg("Sounds"), Settings::kEffects, true},
    {Msg("Voice"), Settings::kVoice, true},
    {Msg("Mute all"), Settings::kMuted, false},
    {Msg("Online check"), Settings::kOnlineCheck, false},
    {Msg("Full screen"), Settings::kFullScreen, false},
    {Msg("Spoken help"), Settings::kInstructions, false},
    {Msg("Show me first"), Settings::kFirstPlayDemo, false},
    {Msg("Suggest levels"), Settings::kSuggestions, false},
};

// How the settings' rows share their column: every row as high as a finger needs where the
// column has the room (lower where more rows share it, never overlapping), the controls at the
// row's right end with a gap between them, and every row's name at one text size, on two lines
// where one would make it too small.
struct SettingsLayout {
  static constexpr float kWidth = 560.0f;
  static constexpr float kGap = 10.0f;     // between controls
  static constexpr float kWanted = 64.0f;  // a row's height where a finger needs no more
  static constexpr float kToggleWidth = 160.0f;
  static constexpr float kValueWidth = 130.0f;  // "100%" between - and +
  static constexpr float kNameSize = 34.0f;
  static constexpr float kSmallestOneLine = 28.0f;  // below, a name of two words takes two lines

  float rowHeight = kWanted;
  float pitch = kWanted + kGap;
  float nameSize = kNameSize;

  // `millimetre`: a millimetre on the screen in the column's units, the least room between rows.
  SettingsLayout(int rows, float columnHeight, float millimetre) {
    const float room = columnHeight / static_cast<float>(std::max(rows, 1));
    const float gap = std::max(millimetre, 6.0f);
    rowHeight = std::min(UiKit::Finger(kWanted), room - gap);
    pitch = std::min(room, rowHeight + 5.0f * gap);
    for (const SettingRow& row : kSettingRows) nameSize = std::min(nameSize, Fitting(row));
  }
  float StepWidth() const { return std::max(80.0f, rowHeight); }  // - and +
  float ControlsWidth(const SettingRow& row) const {
    return row.volume ? 2.0f * StepWidth() + kValueWidth + 2.0f * kGap : kToggleWidth;
  }
  float NameWidth(const SettingRow& row) const { return kWidth - ControlsWidth(row) - 2.0f * kGap; }
  // The name as drawn: on two lines where one line would be smaller than the size all share.
  std::string Name(const SettingRow& row) const {
    const std::string name = Tr(row.name);
    return nameSize * UiKit::Advance(name) > NameWidth(row) ? UiKit::TwoLines(name) : name;
  }
  // The largest size the row's name takes, on one line or, below kSmallestOneLine, on two.
  float Fitting(const SettingRow& row) const {
    const std::string name = Tr(row.name);
    const float oneLine = NameWidth(row) / UiKit::Advance(name);
    if (oneLine >= kSmallestOneLine) return oneLine;
    const float twoLines = std::min(NameWidth(row) / UiKit::Advance(UiKit::TwoLines(name)), rowHeight / 2.3f);
    return std::max(oneLine, twoLines);
  }
};

void NameLabel(engine::GameObject& row, const SettingsLayout& at, const SettingRow& setting) {
  const float width = at.NameWidth(setting);
  UiKit::Label(row, "Name", at.Name(setting), at.nameSize, {width, at.rowHeight},
               {(width - SettingsLayout::kWidth) / 2.0f, 0.0f})
      .alignment = engine::TextAlign::Left;
}

engine::GameObject& Row(engine::GameObject& settings, const std::string& name, const SettingsLayout& at) {
  auto& row = settings.CreateChild(name);
  row.SetSizeDelta({SettingsLayout::kWidth, at.rowHeight});
  return row;
}

// A volume setting: its name, - and + and the level between them.
void VolumeRow(engine::GameObject& settings, const SettingsLayout& at, const SettingRow& setting) {
  auto& row = Row(settings, setting.name, at);
  NameLabel(row, at, setting);
  const char* key = setting.key;
  const float step = at.StepWidth(), right = SettingsLayout::kWidth / 2.0f;
  const float more = right - step / 2.0f;
  const float value = more - step / 2.0f - SettingsLayout::kGap - SettingsLayout::kValueWidth / 2.0f;
  const float less = value - SettingsLayout::kValueWidth / 2.0f - SettingsLayout::kGap - step / 2.0f;
  auto& shown = UiKit::Label(row, "Value", "", 34.0f, {SettingsLayout::kValueWidth - 16.0f, at.rowHeight},
                             {value, 0.0f});
  auto show = [&shown, key] { shown.SetText(std::to_string(Settings::Volume(key) * 10) + "%"); };
  show();
  TextButton(row, "Less", "-", {step, at.rowHeight}, {less, 0.0f}, engine::Color::Hex(0x8a93a6))
      .AddListener([key, show] {
        Settings::SetVolume(key, Settings::Volume(key) - 1);
        show();
      });
  TextButton(row, "More", "+", {step, at.rowHeight}, {more, 0.0f}, engine::Color::Hex(0x8a93a6))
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

void ToggleRow(engine::GameObject& settings, const SettingsLayout& at, const SettingRow& setting) {
  auto& row = Row(settings, setting.name, at);
  NameLabel(row, at, setting);
  const char* key = setting.key;
  auto& toggle = TextButton(row, "Toggle", "", {SettingsLayout::kToggleWidth, at.rowHeight},
                            {(SettingsLayout::kWidth - SettingsLayout::kToggleWidth) / 2.0f, 0.0f},
                            engine::Color::Hex(0x7ed957));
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

// Writes the history out a slice a frame, with the share done on the page's status line.
class ExportRunner : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> where;

  // Shows the line at once, so the press is answered before the first slice is written in Update.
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
  // Reports progress while the export runs. Once it has finished, well or not, this shows the
  // outcome and lets the export go, which stops Update and allows Begin to start another.
  void Show() {
    engine::Text* text = where.get();
    if (!csv_->finished()) {
      // The cast drops the fraction, so a share of 0.999 reads 99% and not an early 100%.
      if (text)
        text->SetText(Fill(Tr("Saving the history... {percent}%"), "percent",
                           std::to_string(static_cast<int>(csv_->share() * 100))));
      return;
    }
    // Taken as a value of its own before the export is released below.
    std::optional<std::filesystem::path> file = csv_->result();
    if (text)
      text->SetText(file ? Fill(Tr("Saved to {file}"), "file", file->string())
                         : Tr("Could not save the history."));
    csv_.reset();
  }
  std::unique_ptr<ProgressStore::CsvExport> csv_;
};

// The column's last row: the history saved as CSV, and the start over (after a question).
void ActionsRow(engine::GameObject& settings, engine::GameObject& canvas, const SettingsLayout& at,
                engine::Text& status) {
  auto& row = Row(settings, "Actions", at);
  constexpr float kSaveWidth = (SettingsLayout::kWidth - SettingsLayout::kGap * 2.0f) / 2.0f, kFont = 30.0f;
  constexpr float kStartOverWidth = SettingsLayout::kWidth - kSaveWidth - SettingsLayout::kGap * 2.0f;
  auto& runner = settings.AddComponent<ExportRunner>();
  runner.where = &status;
  TextButton(row, "SaveCsv", Tr("Save history (CSV)"), {kSaveWidth, at.rowHeight},
             {(kSaveWidth - SettingsLayout::kWidth) / 2.0f, 0.0f}, engine::Color::Hex(0x4cb8f5), kFont)
      .AddListener([&runner] { runner.Begin(); });

  // With one child, start over is for them; with more, for the child chosen or for everyone.
  const bool several = Children::Count() >= 2;
  auto& confirm = canvas.CreateChild("ConfirmStartOver");
  auto& card = UiKit::DimmedCard(confirm, {900.0f, 420.0f});
  UiKit::Label(card, "Text", Tr("Clear all progress and the monster?"), 44.0f, {800.0f, 80.0f},
               {0.0f, several ? 110.0f : 80.0f});
  if (several)
    UiKit::Label(card, "Detail",
                 Fill(Tr("Of {name} alone, or of every child?"), "name",
                      ProgressStore::ChildLabel(Children::Current())),
                 36.0f, {800.0f, 60.0f}, {0.0f, 40.0f}, engine::Color::Hex(0x4a5266));
  engine::GameObject* confirmObject = &confirm;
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
  TextButton(row, "StartOver", Tr("Start over"), {kStartOverWidth, at.rowHeight},
             {(SettingsLayout::kWidth - kStartOverWidth) / 2.0f, 0.0f}, engine::Color::Hex(0xff6f6f), kFont)
      .AddListener([confirmObject] { confirmObject->SetActive(true); });
}

// The settings' column below the week's chart, its rows from the top (SettingsLayout), and
// below it the line that says how a save or a start over went.
void SettingsColumn(engine::GameObject& page, engine::GameObject& canvas) {
  // A screen taller than the page (upright, where the page is not stacked) leaves the column
  // room below the page.
  const float below =
      Stacked() ? 0.0f
                : std::max(0.0f, engine::Canvas::SafeArea().height / 2.0f - kPaperHeight / 2.0f - 60.0f);
  const float height = kSettingsHeight + below;
  auto& settings = page.CreateChild("Settings");
  settings.SetLocalPosition({kColumnX, kSettingsTop - height / 2.0f});
  settings.SetSizeDelta({SettingsLayout::kWidth, height});
  const int rows = static_cast<int>(std::size(kSettingRows)) + 1;  // and the actions
  const float pageScale = Stacked() ? std::min(StackedScale(), kLargestStacked) : 1.0f;
  const float millimetre = engine::Canvas::MinimumButton() / engine::Canvas::kMinimumButtonMm / pageScale;
  const SettingsLayout at(rows, height, millimetre);
  for (const SettingRow& row : kSettingRows) (row.volume ? VolumeRow : ToggleRow)(settings, at, row);
  const float used = static_cast<float>(rows) * at.pitch - (at.pitch - at.rowHeight);
  auto& status = UiKit::Label(page, "Status", "", 24.0f, {SettingsLayout::kWidth, 28.0f},
                              {kColumnX, kSettingsTop - used - 20.0f}, engine::Color::Hex(0x4a5266));
  ActionsRow(settings, canvas, at, status);
  auto& column = settings.AddComponent<engine::VerticalLayout>();
  column.childAlignment = {0.5f, 1.0f};
  column.spacing = {0.0f, at.pitch - at.rowHeight};
}

void ShowPageAgain() { engine::SceneManager::LoadScene(GrownUpsScene::kName); }

// A panel over the page that asks for a child's name with the device's keyboard; `done` gets
// what was typed (it may be empty).
engine::GameObject& NamePanel(engine::GameObject& canvas,
                              const std::function<void(const std::string&)>& done) {
  auto& panel = canvas.CreateChild("NamePanel");
  auto& card = UiKit::DimmedCard(panel, {900.0f, 460.0f}, {0.0f, 60.0f});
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
  row.SetLocalPosition({-240.0f, 400.0f});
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
  TextButton(page, "Rename", Tr("Rename"), {200.0f, 64.0f}, {-445.0f, 497.0f}, engine::Color::Hex(0x4cb8f5),
             32.0f)
      .AddListener([renameObject, current] {
        renameObject->GetComponentInChildren<NameField>(true)->SetName(current);
        renameObject->SetActive(true);
      });

  auto& confirm = canvas.CreateChild("ConfirmRemove");
  auto& card = UiKit::DimmedCard(confirm, {900.0f, 420.0f});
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
  auto& remove = TextButton(page, "Remove", Tr("Remove"), {200.0f, 64.0f}, {-235.0f, 497.0f},
                            engine::Color::Hex(0xff6f6f), 32.0f);
  remove.AddListener([confirmObject] { confirmObject->SetActive(true); });
  remove.gameObject().SetActive(children.size() >= 2);
}

// Upright, the page's two columns stand one above the other, in one column as large as the
// screen's height allows (never smaller than on a landscape screen).
// Upright, the page's two columns stand one above the other (Stacked).
void StackForUpright(engine::GameObject& page) {
  const float scale = std::min(StackedScale(), kLargestStacked);
  page.SetLocalScale({scale, scale, 1.0f});
  page.SetLocalPosition({0.0f, -kTopBar / 2.0f});
  constexpr float kSettingsTopStacked = -235.0f;
  const std::pair<const char*, engine::Vector2> places[] = {
      {"Title", {-160.0f, 1040.0f}},
      {"Language", {380.0f, 1040.0f}},
      {"Children", {-240.0f, 935.0f}},
      {"Rename", {185.0f, 935.0f}},
      {"Remove", {400.0f, 935.0f}},
      {"Progress", {-40.0f, 495.0f}},
      {"Week", {0.0f, -125.0f}},
      {"Settings", {0.0f, kSettingsTopStacked - kSettingsHeight / 2.0f}},
      {"Notice", {0.0f, kSettingsTopStacked - kSettingsHeight - 60.0f}},
      {"ClassButton", {-400.0f, kSettingsTopStacked - kSettingsHeight - 115.0f}},
      {"Path", {-185.0f, kSettingsTopStacked - kSettingsHeight - 115.0f}},
      {"Class", {150.0f, kSettingsTopStacked - kSettingsHeight - 115.0f}}};
  for (const auto& [name, at] : places)
    if (engine::GameObject* child = page.FindChild(name)) child->SetLocalPosition(at);
  // The status line keeps its place below the settings' last row.
  if (engine::GameObject* status = page.FindChild("Status"))
    status->SetLocalPosition({0.0f, status->localPosition().y - kSettingsTop + kSettingsTopStacked});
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
  page.SetSizeDelta({1440.0f, kPaperHeight});
  UiKit::Label(page, "Title", Tr("For grown-ups"), 56.0f, {500.0f, 80.0f}, {110.0f, 490.0f});
  ChildrenRow(scene, page, canvas);
  ClassPanel::Build(canvas, page);
  // The class's button and line at the foot of the table, below its legend.
  for (const auto& [name, at] : {std::pair{"ClassButton", kClassButtonAt}, {"Class", kClassLineAt}})
    if (engine::GameObject* child = page.FindChild(name)) child->SetLocalPosition(at);
  if (engine::GameObject* line = page.FindChild("Class")) line->SetSizeDelta({kClassLineWidth, 40.0f});
  ProgressTable(page, titleOf);
  WeekChart(page);
  // Why play is not being saved, when it is not: at the foot of the settings.
  UiKit::Label(page, "Notice", ProgressStore::Notice(), 26.0f, {560.0f, 26.0f}, {kColumnX, -527.0f},
               engine::Color::Hex(0xc0392b));
  SettingsColumn(page, canvas);  // its confirmation stands over the whole page
  // The child's path through the levels, on a panel of its own, beside the class's button.
  engine::GameObject* path = &PathPage::Build(canvas, titleOf);
  TextButton(page, "Path", Tr("Path"), {190.0f, 64.0f}, kPathAt, engine::Color::Hex(0xff8a3d), 32.0f)
      .AddListener([path] { path->SetActive(true); });
  LanguagePicker::Add(page, canvas);
  if (Stacked()) StackForUpright(page);
}

}  // namespace wumblers
