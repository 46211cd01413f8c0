#include "src/activities/drills/counting/counting_setup.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/activities/answers/tile_answer.h"
#include "src/activities/drills/counting/show_count.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"
#include "src/shell/voice_paths.h"

namespace wumblers {

namespace {

constexpr const char* kCount = "Count";

int ParseCount(const std::string& item) { return NumberText::Parse(item); }

// In the pause after a right answer the pictures are still those of the answered question:
// the same tiles again must not count as the next question's answer.
std::optional<int> Asked(const CountingSetup&) {
  if (!QuestionRound::Asking()) return std::nullopt;
  return CountingSetup::total;
}

}  // namespace

// Check and RightAnswer both go through Asked, so the judged answer and the suggested tiles come
// from the same total.
AnswerCheck CountingSetup::Check() { return TileAnswer<CountingSetup>::Check(Asked, 3); }

std::vector<Gesture> CountingSetup::RightAnswer() { return TileAnswer<CountingSetup>::RightAnswer(Asked); }

// The row number must lie inside query, because at() throws for any other value.
void CountingSetup::BuildLevel(int lvl) {
  counter = 0;
  // Nothing is asked until the row is read: a row that does not parse leaves no question to
  // answer, rather than the last question's total.
  QuestionRound::Show();
  const auto& [first, second, third] = query.at(static_cast<std::size_t>(lvl));
  if (third.empty()) {
    // The second part may be empty: 40 and 7 make 47, while 8 alone stays 8.
    total = ParseCount(first) + (second.empty() ? 0 : ParseCount(second));
  } else {
    total = ParseCount(first) + ParseCount(second) + ParseCount(third);
    engine::Log::Debug("Counting: " + std::to_string(total) + " pictures");
  }
  SelectSprite();
  QuestionRound::Ask();
}

void CountingSetup::SelectSprite() {
  kind_ = engine::Random::Range(0, kFruitKinds);
  if (total < 10) {
    InstantiateQuestion(question[0], 1, static_cast<float>(total));
    ArrangeGrid({150.0f, 150.0f}, 2, maxGridScale);
  } else if (total < 100) {
    InstantiateQuestion(question[1], 10, static_cast<float>(total));
    ArrangeGrid(kGroupCell, RoomiestColumns(kGroupCell, maxGroupScale), maxGroupScale);
  } else {
    if ((total - 10) % 100 == 0) {
      InstantiateQuestion(question[2], 100, static_cast<float>(total - 10));
      InstantiateQuestion(question[1], 10, 10);
    } else {
      InstantiateQuestion(question[2], 100, static_cast<float>(total));
    }
    ArrangeGrid(kGroupCell, RoomiestColumns(kGroupCell, maxGroupScale), maxGroupScale);
  }
}

// Adds amount fruit to the grid, where d is how many one full copy of g holds. Full copies come
// first, then one partly filled group for the remainder: 47 with d = 10 gives four full trays and
// one showing 7.
void CountingSetup::InstantiateQuestion(const engine::Prefab& g, float d, float amount) {
  const int k = kind_;
  float r = std::fmod(amount, d);
  int whole = static_cast<int>(std::floor(amount / d));
  for (int i = 0; i < whole; ++i) {
    engine::GameObject* copy = engine::Instantiate(g, questionParent.get());
    if (!copy) return;
    // One child means a loose picture, which needs its own counted and pressed looks; a group
    // keeps its tray.
    if (copy->childCount() == 1) {
      if (auto* image = copy->GetComponent<engine::Image>()) image->SetSprite(fruits.at(k));
      if (auto* count = copy->GetComponent<ShowCount>()) {
        count->show = fruits.at(k + 3);
        count->clicked = fruits.at(k + 6);
      }
    } else {
      for (const auto& child : copy->children()) {
        // A fruit in a tray of ten has no children and is just shown; a bar in a tray of a hundred
        // is shown with its ten fruit.
        if (child->name() != kCount) ActivateWithChildren(*child, child->childCount());
      }
    }
    ShowFruit(*copy, k);
  }
  if (r == 0.0f) return;
  // Up to ten left over go in a tray of ten even when g is a hundred, so 105 shows one full
  // hundred and a ten with 5 places filled.
  if (r <= 10.0f) {
    engine::GameObject* ten = engine::Instantiate(question[1], questionParent.get());
    if (!ten) return;
    for (int i = 0; i < static_cast<int>(r) && i < ten->childCount(); ++i) {
      engine::GameObject& child = ten->GetChild(i);
      if (child.name() != kCount) child.SetActive(true);
    }
    ShowFruit(*ten, k);
    return;
  }
  // For 147 the remainder is 47, so t = 4 full bars and u = 7 fruit in the fifth.
  int t = static_cast<int>(r / 10.0f);
  int u = static_cast<int>(std::fmod(r, 10.0f));
  engine::GameObject* hundred = engine::Instantiate(g, questionParent.get());
  if (!hundred) return;
  // The loop goes one past the full bars to reach the partial one, which stays hidden when u is 0.
  for (int i = 0; i <= t && i < hundred->childCount(); ++i) {
    engine::GameObject& child = hundred->GetChild(i);
    if (child.name() == kCount) continue;
    if (i < t) {
      ActivateWithChildren(child, child.childCount());
    } else if (u > 0) {
      ActivateWithChildren(child, u);
    }
  }
  ShowFruit(*hundred, k);
}

// This only switches things on and hides nothing, so it counts on a fresh copy whose places are
// all inactive.
void CountingSetup::ActivateWithChildren(engine::GameObject& object, int children) {
  object.SetActive(true);
  for (int i = 0; i < children && i < object.childCount(); ++i) object.GetChild(i).SetActive(true);
}

// The pictures inside a group show the question's fruit too (a single picture has its own
// sprites already).
void CountingSetup::ShowFruit(engine::GameObject& copy, int kind) const {
  if (copy.childCount() == 1) return;
  const std::shared_ptr<engine::Sprite>& fruit = fruits.at(kind);
  copy.Visit([&](engine::GameObject& object) {
    // The tray, the badge and the bars keep their own sprites; only objects without children get
    // the fruit.
    if (&object == &copy || object.name() == kCount || object.childCount() > 0) return;
    if (object.parent() && object.parent()->name() == kCount) return;
    if (auto* image = object.GetComponent<engine::Image>()) image->SetSprite(fruit);
  });
}

int CountingSetup::GridCells() const {
  int cells = 0;
  if (const engine::GameObject* grid = questionParent.get())
    for (const auto& child : grid->children()) cells += child->isDestroyed() ? 0 : 1;
  return cells;
}

engine::Vector2 CountingSetup::GridBlock(engine::Vector2 cellSize, int columns) const {
  const engine::GameObject* grid = questionParent.get();
  const auto* layout = grid ? grid->GetComponent<engine::GridLayout>() : nullptr;
  const engine::Vector2 spacing = layout ? layout->spacing : engine::Vector2{};
  const int cells = GridCells();
  const int used = std::clamp(columns, 1, std::max(cells, 1));
  const int rows = (cells + used - 1) / used;
  return {used * cellSize.x + (used - 1) * spacing.x, rows * cellSize.y + std::max(rows - 1, 0) * spacing.y};
}

float CountingSetup::GridScale(engine::Vector2 block, float maxScale) const {
  return std::min(
      {maxScale, questionArea.x / std::max(block.x, 1.0f), questionArea.y / std::max(block.y, 1.0f)});
}

int CountingSetup::RoomiestColumns(engine::Vector2 cellSize, float maxScale) const {
  // Fewer columns where more would not make the groups larger: a column reads top down.
  int best = 1;
  for (int columns = 2; columns <= GridCells(); ++columns)
    if (GridScale(GridBlock(cellSize, columns), maxScale) >
        GridScale(GridBlock(cellSize, best), maxScale) + 0.01f)
      best = columns;
  return best;
}

void CountingSetup::ArrangeGrid(engine::Vector2 cellSize, int columns, float maxScale) {
  engine::GameObject& grid = *questionParent;
  auto* layout = grid.GetComponent<engine::GridLayout>();
  if (!layout) return;
  layout->cellSize = cellSize;
  layout->constraint = engine::GridLayout::Constraint::FixedColumnCount;
  layout->constraintCount = columns;
  const engine::Vector2 block = GridBlock(cellSize, columns);
  grid.SetSizeDelta(block);
  const float scale = GridScale(block, maxScale);
  grid.SetLocalScale({scale, scale, 1.0f});
}

void CountingSetup::PlayNumber(int ans) {
  for (const std::string& clipPath : VoicePaths::ChildNumber(ans)) clipQueue.Enqueue(clipPath);
}

void CountingSetup::NextTurn() {
  // When Answer returns false, nothing is spoken, rewarded or scheduled.
  if (!QuestionRound::Answer()) return;
  PlayNumber(total);
  QuestionSet::Reward(instance.get(), quest_no);
  StartRoutine(wait());
}

engine::Routine CountingSetup::wait() {
  return QuestionSet::NextQuestion(*this, quest_no, kQuestions, kBeforeNextQuestion);
}

void CountingSetup::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) { QuestionSet::PlaySFX(*this, c); }

void CountingSetup::DestroyAllChilds() {
  if (engine::GameObject* grid = questionParent.get()) {
    // A copy: outside a frame an object goes at once, and leaves the list it was in.
    std::vector<engine::GameObjectPtr> pictures = grid->children();
    for (const auto& picture : pictures) engine::Destroy(*picture);
  }
}

void CountingSetup::HideMainSlot() {
  if (engine::GameObject* slots = mainSlot.get()) slots->SetActive(false);
}

void CountingSetup::LoadResetMenu() {
  DestroyAllChilds();
  ResetStatics();
  HideMainSlot();
  QuestionSet::BackToMenu(*this, clip);
}

}  // namespace wumblers
