#include "src/activities/drills/money/money_setup.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/activities/answers/tile_answer.h"
#include "src/activities/drills/money/money_drag.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"
#include "src/shell/ui_kit.h"
#include "src/shell/voice_paths.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

constexpr float kGap = 24.0f;
constexpr float kEmptyAfter = 0.6f;  // the purse shows what was too much, then empties

// Lays `pieces` out in rows no wider than `width` about their parent's middle, `gap` apart;
// gives the size they take.
engine::Vector2 LayOut(const std::vector<engine::GameObject*>& pieces, float width, float gap) {
  std::vector<std::vector<engine::GameObject*>> rows(1);
  float rowWidth = 0.0f;
  for (engine::GameObject* piece : pieces) {
    const float w = piece->size().x;
    if (!rows.back().empty() && rowWidth + gap + w > width) {
      rows.emplace_back();
      rowWidth = 0.0f;
    }
    rowWidth += (rows.back().empty() ? 0.0f : gap) + w;
    rows.back().push_back(piece);
  }
  std::vector<float> heights;
  float total = 0.0f;
  for (const auto& row : rows) {
    float h = 0.0f;
    for (engine::GameObject* piece : row) h = std::max(h, piece->size().y);
    heights.push_back(h);
    total += h;
  }
  total += gap * static_cast<float>(rows.size() - 1);
  float y = total / 2.0f;
  float widest = 0.0f;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    float w = -gap;
    for (engine::GameObject* piece : rows[r]) w += piece->size().x + gap;
    widest = std::max(widest, w);
    float x = -w / 2.0f;
    for (engine::GameObject* piece : rows[r]) {
      piece->SetLocalPosition({x + piece->size().x / 2.0f, y - heights[r] / 2.0f});
      x += piece->size().x + gap;
    }
    y -= heights[r] + gap;
  }
  return {widest, total};
}

// `prefix` and `n` (built by appending: GCC 12 at -O3 misreads a literal joined before a
// string as an overlapping copy).
std::string Named(const char* prefix, int n) {
  std::string name(prefix);
  name += std::to_string(n);
  return name;
}

void Clear(engine::GameObject& parent) {
  std::vector<engine::GameObject*> children;
  for (const auto& child : parent.children()) children.push_back(child.get());
  for (engine::GameObject* child : children) engine::Destroy(child);
}

}  // namespace

std::optional<int> MoneySetup::Asked(const MoneySetup& money) {
  if (!QuestionRound::Asking() || money.asks != Asks::kCount) return std::nullopt;
  return money.amount;
}

AnswerCheck MoneySetup::Check() { return TileAnswer<MoneySetup>::Check(Asked, 2); }

std::vector<Gesture> MoneySetup::RightAnswer() {
  auto* money = engine::FindObjectOfType<MoneySetup>();
  if (!money || money->asks == Asks::kCount) return TileAnswer<MoneySetup>::RightAnswer(Asked);
  if (!QuestionRound::Asking() || money->emptying_) return {};
  // What is still due, in the fewest pieces of the tray: a purse holding more has been
  // judged already and emptied.
  const int largestOnTray = money->TrayValues().empty() ? 1 : money->TrayValues().back();
  std::vector<Gesture> gestures;
  for (int value : MoneyPieces::Fewest(money->currency, money->Due() - money->InPurse(), largestOnTray))
    gestures.push_back({Named("Canvas/Tray/Pieces/", value), "Canvas/Purse"});
  return gestures;
}

int MoneySetup::InPurse() const { return std::accumulate(inPurse.begin(), inPurse.end(), 0); }

std::vector<int> MoneySetup::TrayValues() const {
  std::vector<int> values;
  for (const MoneyPieces::Piece& piece : MoneyPieces::Pieces(currency)) {
    // Change is given in pieces smaller than the one paid with.
    const bool offered = asks == Asks::kChange ? piece.value < largest : piece.value <= largest;
    if (offered) values.push_back(piece.value);
  }
  return values;
}

void MoneySetup::BuildLevel(int lvl) {
  const ReadData::Row3& row = query.at(static_cast<std::size_t>(lvl));
  const std::string& kind = std::get<0>(row);
  asks = kind == "pay" ? Asks::kPay : kind == "change" ? Asks::kChange : Asks::kCount;
  amount = NumberText::Parse(std::get<1>(row));
  largest = NumberText::Parse(std::get<2>(row));
  currency = MoneyPieces::Shown();
  inPurse.clear();
  emptying_ = false;
  const bool counting = asks == Asks::kCount;
  for (const auto& entry : tileEntry) {
    if (engine::GameObject* object = entry.get()) object->SetActive(counting);
  }
  table->SetActive(counting);
  purse->SetActive(!counting);
  tray->SetActive(!counting);
  priceCard->SetActive(!counting);
  paid->SetActive(asks == Asks::kChange);
  priceCard->SetLocalPosition(asks == Asks::kChange ? cardBesidePaid : cardAlone);
  if (counting) {
    std::string what = Named("handful ", quest_no);
    what += Named(" of ", amount);
    what += Named(" in ", largest);
    what += Named(" ", static_cast<int>(currency));
    ShowTable(QuestionSet::Drawn(
        what, [this] { return MoneyPieces::Handful(currency, amount, largest, kMostToCount); }));
  } else {
    priceText->SetText(MoneyPieces::Amount(currency, amount, TextCatalogue::language()));
    for (const auto& child : paid->children())
      if (child->name() == "Piece") engine::Destroy(child.get());
    if (asks == Asks::kChange)
      MoneyPieces::Build(*paid, "Piece", MoneyPieces::Find(currency, largest), 1.0f, {});
    ShowPurse();
  }
  // The tray is filled for every question, hidden where nothing is paid.
  ShowTray();
  QuestionRound::Show();
  QuestionRound::Ask();
}

void MoneySetup::ShowTable(const std::vector<int>& values) {
  Clear(*table);
  std::vector<engine::GameObject*> pieces;
  for (std::size_t i = 0; i < values.size(); ++i)
    pieces.push_back(&MoneyPieces::Build(*table, Named("Piece", static_cast<int>(i)),
                                         MoneyPieces::Find(currency, values[i]), tableScale, {}));
  LayOut(pieces, table->size().x, kGap);
}

void MoneySetup::ShowTray() {
  engine::GameObject& pieces = tray->GetChild(0);
  Clear(pieces);
  std::vector<engine::GameObject*> laid;
  for (int value : TrayValues()) {
    const MoneyPieces::Piece piece = MoneyPieces::Find(currency, value);
    auto& object = MoneyPieces::Build(pieces, std::to_string(value), piece, pieceScale, {});
    auto& drag = object.AddComponent<MoneyDrag>();
    drag.piece = piece;
    drag.scale = pieceScale;
    drag.canvas = tray->parent();
    drag.purse = purse.get();
    laid.push_back(&object);
  }
  // The tray as wide as its pieces need, up to the room it has.
  const engine::Vector2 taken = LayOut(laid, trayRoom - 4.0f * kGap, kGap);
  // The pill's round ends take half its height each.
  const float height = taken.y + 3.0f * kGap;
  const engine::Vector2 size{std::max(taken.x + height + 2.0f * kGap, height * 2.5f), height};
  tray->SetSizeDelta(size);
  pieces.SetSizeDelta(size);
}

void MoneySetup::ShowPurse() {
  engine::GameObject& coins = purse->GetChild(0);
  Clear(coins);
  std::vector<int> values = inPurse;
  std::sort(values.rbegin(), values.rend());
  // The more in the purse, the smaller each piece is drawn, so that all of it shows.
  const float scale = values.size() <= 4 ? 0.9f : values.size() <= 8 ? 0.62f : 0.48f;
  std::vector<engine::GameObject*> laid;
  for (std::size_t i = 0; i < values.size(); ++i) {
    auto& piece = MoneyPieces::Build(coins, Named("P", static_cast<int>(i)),
                                     MoneyPieces::Find(currency, values[i]), scale, {});
    piece.GetComponent<engine::Image>()->SetRaycastTarget(false);
    laid.push_back(&piece);
  }
  LayOut(laid, coins.size().x, kGap / 2.0f);
}

void MoneySetup::Pay(int value) {
  if (!QuestionRound::Asking() || asks == Asks::kCount || emptying_) return;
  inPurse.push_back(value);
  ShowPurse();
  const int sum = InPurse();
  if (sum == Due()) {
    NextTurn();
  } else if (sum > Due()) {
    emptying_ = true;
    if (auto* sounds = engine::FindObjectOfType<AnimationSounds>()) sounds->Lose();
    StartRoutine(EmptyPurse());
  }
}

engine::Routine MoneySetup::EmptyPurse() {
  co_await engine::WaitForSeconds(kEmptyAfter);
  inPurse.clear();
  ShowPurse();
  emptying_ = false;
}

void MoneySetup::NextTurn() {
  if (!QuestionRound::Answer()) return;
  // The amount as the language says money: "seven pounds".
  clipQueue.Enqueue(VoicePaths::Money(MoneyPieces::Name(currency), Due()));
  QuestionSet::Reward(instance.get(), quest_no);
  StartRoutine(wait());
}

engine::Routine MoneySetup::wait() {
  return QuestionSet::NextQuestion(*this, quest_no, kQuestions, kBeforeNextQuestion);
}

void MoneySetup::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) { QuestionSet::PlaySFX(*this, c); }

void MoneySetup::DestroyAllChilds() {
  if (engine::GameObject* object = table.get()) Clear(*object);
  inPurse.clear();
}

void MoneySetup::LoadResetMenu() {
  DestroyAllChilds();
  ResetStatics();
  QuestionSet::BackToMenu(*this, clip);
}

}  // namespace wumblers
