#include "src/shell/path_page.h"

#include <algorithm>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "src/navigation/closes_on_back.h"
#include "src/shell/children.h"
#include "src/shell/learner_path.h"
#include "src/shell/number_text.h"
#include "src/shell/progress_store.h"
#include "src/shell/ui_kit.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

constexpr float kCardWidth = 1340.0f;
constexpr float kCardRoom = 230.0f;  // the title and the margins
constexpr float kRowHeight = 96.0f;
constexpr engine::Vector2 kFact{120.0f, 40.0f};
constexpr engine::Color kGrey = engine::Color::Hex(0x4a5266);
constexpr engine::Color kFactColour = engine::Color::Hex(0xffe3ef);

// The activities of the child's path, the most played first, then those with facts alone.
std::vector<std::string> Activities(const std::vector<LearningPath::Fact>& facts) {
  std::vector<std::string> scenes;
  auto add = [&scenes](const std::string& scene) {
    if (scene != LearnerPath::kPracticeScene &&
        std::find(scenes.begin(), scenes.end(), scene) == scenes.end())
      scenes.push_back(scene);
  };
  for (const ProgressStore::Summary& s : ProgressStore::Summaries(Children::Current())) add(s.activity);
  for (const LearningPath::Fact& f : facts) add(f.activity);
  return scenes;
}

void Row(engine::GameObject& card, const std::string& title, int suggested,
         const std::vector<std::string>& facts, float y) {
  auto& row = card.CreateChild(title);
  row.SetLocalPosition({0.0f, y});
  row.SetSizeDelta({kCardWidth - 80.0f, kRowHeight});
  UiKit::Label(row, "Activity", title, 30.0f, {260.0f, 44.0f}, {-490.0f, 18.0f}).alignment =
      engine::TextAlign::Left;
  const std::string level =
      suggested > 0 ? Fill(Tr("Level {number} next"), "number", std::to_string(suggested)) : "";
  UiKit::Label(row, "Suggested", level, 26.0f, {260.0f, 40.0f}, {-490.0f, -22.0f}, kGrey).alignment =
      engine::TextAlign::Left;
  auto& table = row.CreateChild("Practice");
  const float left = -330.0f;
  if (facts.empty()) {
    UiKit::Label(table, "None", Tr("Nothing to practise"), 26.0f, {500.0f, 40.0f}, {left + 250.0f, 0.0f},
                 kGrey)
        .alignment = engine::TextAlign::Left;
    return;
  }
  const int shown = std::min<int>(static_cast<int>(facts.size()), PathPage::kFactsShown);
  for (int i = 0; i < shown; ++i) {
    const float x = left + kFact.x / 2.0f + static_cast<float>(i % PathPage::kFactsInRow) * (kFact.x + 8.0f);
    const float yy = (i / PathPage::kFactsInRow == 0 ? 1.0f : -1.0f) * (kFact.y / 2.0f + 3.0f);
    auto& box = UiKit::Picture(table, "Fact", "sprites/ui/button_pill", kFact, {x, yy}, kFactColour);
    box.GetComponent<engine::Image>()->SetColor(kFactColour);
    box.GetComponent<engine::Image>()->SetRaycastTarget(false);
    UiKit::Label(box, "Text", NumberText::Shown(facts[static_cast<std::size_t>(i)]), 26.0f,
                 {kFact.x - 10.0f, kFact.y}, {0.0f, 1.0f});
  }
  if (static_cast<int>(facts.size()) > shown)
    UiKit::Label(table, "More",
                 Fill("+{count}", "count", std::to_string(facts.size() - static_cast<std::size_t>(shown))),
                 26.0f, {80.0f, 40.0f},
                 {left + PathPage::kFactsInRow * (kFact.x + 8.0f) + 40.0f, -(kFact.y / 2.0f + 3.0f)}, kGrey);
}

}  // namespace

engine::GameObject& PathPage::Build(engine::GameObject& canvas,
                                    const std::function<std::string(const std::string&)>& titleOf) {
  auto& panel = canvas.CreateChild("PathPanel");
  panel.Stretch();
  UiKit::Dim(panel, 0.5f);
  const std::vector<LearningPath::Fact> list = LearnerPath::PracticeList();
  const std::vector<std::string> scenes = Activities(list);
  const int rows = std::clamp(static_cast<int>(scenes.size()), 2, kRows);
  const engine::Vector2 kCard{kCardWidth, kCardRoom + static_cast<float>(rows) * kRowHeight};
  auto& card = UiKit::Picture(panel, "Card", "sprites/ui/panel", kCard, {0.0f, 0.0f}, UiKit::kCream);
  UiKit::Label(card, "Title",
               Fill(Tr("Learning path: {name}"), "name", ProgressStore::ChildLabel(Children::Current())),
               44.0f, {1000.0f, 70.0f}, {0.0f, kCard.y / 2.0f - 70.0f});
  float y = kCard.y / 2.0f - 150.0f - kRowHeight / 2.0f + 20.0f;
  for (std::size_t i = 0; i < scenes.size() && i < static_cast<std::size_t>(kRows); ++i) {
    std::vector<std::string> facts;
    for (const LearningPath::Fact& f : list)
      if (f.activity == scenes[i]) facts.push_back(f.fact);
    Row(card, Tr(titleOf(scenes[i])), LearnerPath::SuggestionsOn() ? LearnerPath::Suggested(scenes[i]) : 0,
        facts, y);
    y -= kRowHeight;
  }
  if (scenes.empty())
    UiKit::Label(card, "Empty", Tr("Nothing played yet."), 32.0f, {800.0f, 50.0f}, {0.0f, 0.0f}, kGrey);
  engine::GameObject* panelObject = &panel;
  auto& close = UiKit::IconButton(card, "Close", "sprites/ui/icon_close", {100.0f, 100.0f},
                                  {kCard.x / 2.0f - 70.0f, kCard.y / 2.0f - 70.0f},
                                  engine::Color::Hex(0xff6f6f), 60.0f);
  UiKit::ClickSoundOnTap(close);
  close.AddListener([panelObject] { panelObject->SetActive(false); });
  panel.AddComponent<ClosesOnBack>();
  panel.SetActive(false);
  return panel;
}

}  // namespace wumblers
