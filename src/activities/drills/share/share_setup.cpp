#include "src/activities/drills/share/share_setup.h"

#include <algorithm>
#include <tuple>

#include "engine/core/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "src/activities/answers/tile_answer.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"
#include "src/shell/voice_paths.h"

namespace wumblers {

namespace {

// The steps of a question: the sharing, then each number asked with tiles.
int Steps(ShareSetup::Asks asks) {
  switch (asks) {
    case ShareSetup::Asks::kShare:
    case ShareSetup::Asks::kDivide:
      return 1;
    case ShareSetup::Asks::kEach:
      return 2;
    case ShareSetup::Asks::kLeft:
      return 3;
  }
  return 1;
}

ShareSetup::Asks AsksOf(const std::string& kind) {
  if (kind == "each") return ShareSetup::Asks::kEach;
  if (kind == "left") return ShareSetup::Asks::kLeft;
  if (kind == "divide") return ShareSetup::Asks::kDivide;
  return ShareSetup::Asks::kShare;
}

}  // namespace

std::optional<int> ShareSetup::Asked(const ShareSetup& share) {
  if (!QuestionRound::Asking()) return std::nullopt;
  if (share.asks == Asks::kDivide) return share.each;
  if (share.Sharing()) return std::nullopt;
  return QuestionRound::Step() == 2 ? share.each : share.left;
}

AnswerCheck ShareSetup::Check() { return TileAnswer<ShareSetup>::Check(Asked, 2); }

std::vector<Gesture> ShareSetup::RightAnswer() {
  auto* share = engine::FindObjectOfType<ShareSetup>();
  if (!share || !QuestionRound::Asking()) return {};
  if (!share->Sharing()) return TileAnswer<ShareSetup>::RightAnswer(Asked);
  // Round and round, a cookie to each monster with the fewest, from the end of the plate.
  std::vector<int> holds;
  for (int m = 0; m < share->monsters; ++m) holds.push_back(share->Holds(m));
  std::vector<Gesture> gestures;
  int onPlate = static_cast<int>(share->plate->childCount());
  for (;;) {
    auto fewest = std::min_element(holds.begin(), holds.end());
    if (*fewest >= share->each || onPlate == 0) break;
    --onPlate;
    *fewest += 1;
    gestures.push_back({"Canvas/Plate/Cookies/Cookie[" + std::to_string(onPlate) + "]",
                        "Canvas/Monsters/Monster" + std::to_string(fewest - holds.begin() + 1)});
  }
  return gestures;
}

bool ShareSetup::Sharing() const { return asks != Asks::kDivide && QuestionRound::Step() == 1; }

engine::GameObject* ShareSetup::Pile(int monsterIndex) const {
  if (monsterIndex < 0 || static_cast<std::size_t>(monsterIndex) >= monster.size()) return nullptr;
  engine::GameObject* figure = monster[static_cast<std::size_t>(monsterIndex)].get();
  return figure ? figure->FindChild("Cookies") : nullptr;
}

int ShareSetup::Holds(int monsterIndex) const {
  engine::GameObject* pile = Pile(monsterIndex);
  if (!pile) return 0;
  return static_cast<int>(std::count_if(pile->children().begin(), pile->children().end(),
                                        [](const auto& child) { return !child->isDestroyed(); }));
}

int ShareSetup::MonsterAt(engine::Vector2 screen) const {
  for (engine::GameObject* hit = engine::EventSystem::RaycastScreen(screen); hit; hit = hit->parent()) {
    for (int m = 0; m < monsters; ++m) {
      if (monster.at(static_cast<std::size_t>(m)).get() == hit) return m;
    }
  }
  return -1;
}

bool ShareSetup::Fair() const {
  for (int m = 0; m < monsters; ++m) {
    if (Holds(m) != each) return false;
  }
  return true;
}

bool ShareSetup::Offer(engine::GameObject& given, engine::Vector2 screen) {
  const int m = MonsterAt(screen);
  if (m < 0 || !QuestionRound::Asking() || (asks != Asks::kDivide && !Sharing())) return false;
  if (Holds(m) >= each) {
    // More than its fair share: the others would have fewer.
    if (auto* sounds = engine::FindObjectOfType<AnimationSounds>()) sounds->Lose();
    return false;
  }
  given.SetParent(Pile(m), false);
  clipQueue.Enqueue(VoicePaths::AdultNumber(Holds(m)));
  if (asks != Asks::kDivide && Fair()) NextTurn();
  return true;
}

void ShareSetup::BuildLevel(int lvl) {
  const ReadData::Row4& row = query.at(static_cast<std::size_t>(lvl));
  asks = AsksOf(std::get<0>(row));
  monsters = std::clamp(NumberText::Parse(std::get<1>(row)), 2, kMostMonsters);
  each = std::max(1, NumberText::Parse(std::get<2>(row)));
  left = std::clamp(NumberText::Parse(std::get<3>(row)), 0, monsters - 1);
  DestroyAllChilds();
  for (std::size_t m = 0; m < monster.size(); ++m) {
    if (engine::GameObject* figure = monster[m].get()) figure->SetActive(static_cast<int>(m) < monsters);
  }
  if (engine::GameObject* platePicture = questionParent.get())
    platePicture->SetLocalPosition(asks == Asks::kShare ? plateAlone : plateAt);
  for (int n = 0; n < monsters * each + left; ++n) engine::Instantiate(cookie, plate.get());
  QuestionRound::Show();
  QuestionRound::Ask(Steps(asks));
  ShowCard(false, false);
  ShowTileEntry(asks == Asks::kDivide);
}

void ShareSetup::ShowCard(bool eachKnown, bool leftKnown) {
  const bool dividing = asks == Asks::kDivide;
  card->SetActive(dividing || !Sharing());
  division->gameObject().SetActive(dividing);
  division->SetText(std::to_string(monsters * each) + " \u00f7 " + std::to_string(monsters) + " =");
  // The division's answer stands after its "="; how many each stands alone, or beside how
  // many are left.
  const float eachX = dividing ? kDivisionAnswerX : asks == Asks::kLeft ? -kPartsApart : 0.0f;
  // Without its word below, the division's answer stands on the line of the division.
  eachPart->SetLocalPosition({eachX, dividing ? kDivisionAnswerDrop : 0.0f});
  for (int c = 0; c < static_cast<int>(eachPart->childCount()); ++c) {
    engine::GameObject& child = eachPart->GetChild(c);
    child.SetActive(!dividing || &child == &eachText->gameObject());
  }
  leftPart->SetActive(asks == Asks::kLeft);
  leftPart->SetLocalPosition({kPartsApart, 0.0f});
  eachText->SetText(eachKnown ? std::to_string(each) : "?");
  leftText->SetText(leftKnown ? std::to_string(left) : "?");
}

void ShareSetup::ShowTileEntry(bool shown) {
  for (const auto& entry : tileEntry) {
    if (engine::GameObject* object = entry.get()) object->SetActive(shown);
  }
}

void ShareSetup::NextTurn() {
  if (!QuestionRound::Answer()) return;
  const int step = QuestionRound::Step();
  if (QuestionRound::Current() == QuestionRound::Phase::kBetweenSteps) {
    // The cookies shared, or how many each written in: the next number is asked.
    if (step == 2) clipQueue.Enqueue(VoicePaths::AdultNumber(each));
    StartRoutine(AskNextStep());
    return;
  }
  const bool tiles = asks != Asks::kShare;
  if (tiles) {
    ShowCard(true, true);
    clipQueue.Enqueue(VoicePaths::AdultNumber(asks == Asks::kLeft ? left : each));
  }
  QuestionSet::Reward(instance.get(), quest_no);
  StartRoutine(wait());
}

engine::Routine ShareSetup::AskNextStep() {
  const bool shared = QuestionRound::Step() == 1;
  if (!shared) ShowCard(true, false);
  co_await engine::WaitForSeconds(kBeforeNextStep);
  QuestionRound::NextStep();
  ShowCard(QuestionRound::Step() > 2, false);
  ShowTileEntry(true);
}

engine::Routine ShareSetup::wait() {
  return QuestionSet::NextQuestion(*this, quest_no, kQuestions, kBeforeNextQuestion);
}

void ShareSetup::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) { QuestionSet::PlaySFX(*this, c); }

void ShareSetup::DestroyAllChilds() {
  // A cookie still carried goes with its question.
  std::vector<engine::GameObject*> places = {plate.get(), carried.get()};
  for (int m = 0; m < kMostMonsters; ++m) places.push_back(Pile(m));
  for (engine::GameObject* place : places) {
    if (!place) continue;
    const std::vector<engine::GameObjectPtr> cookies = place->children();
    for (const auto& child : cookies) engine::Destroy(*child);
  }
}

void ShareSetup::LoadResetMenu() {
  DestroyAllChilds();
  ResetStatics();
  QuestionSet::BackToMenu(*this, clip);
}

}  // namespace wumblers
