#include "src/activities/comparison/balance/balance_setup.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/ui/graphic.h"
#include "src/activities/comparison/balance/balance_drag.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"

namespace wumblers {

namespace {

// The enabled flag also records whether a place takes tiles; RightAnswer reads it back through
// DropAreaOn.
void SetDropArea(engine::GameObject& place, bool on) {
  if (auto* area = place.GetComponent<engine::BoxTrigger>()) area->SetEnabled(on);
}

// A place without a trigger counts as closed.
bool DropAreaOn(const engine::GameObject& place) {
  auto* area = place.GetComponent<engine::BoxTrigger>();
  return area && area->enabled();
}

// The tile a mark holds (its second child), or null.
engine::GameObject* TileOf(const engine::GameObject& mark) {
  return mark.childCount() >= 2 ? &mark.GetChild(1) : nullptr;
}

// What a tile reads: "+" or "-" for the sign tiles, else the text of its label.
std::string Reading(const engine::GameObject& tile) {
  // A tile without children is a sign and is told by its clone's name, so renaming the sign
  // prefabs would make it read as missing.
  if (tile.childCount() == 0) {
    if (tile.name() == BalanceSetup::kPlusName) return "+";
    if (tile.name() == BalanceSetup::kMinusName) return "-";
    return "";
  }
  auto* label = tile.GetChild(0).GetComponent<engine::Text>();
  return label ? label->text() : "";
}

// One side's value from its three readings (number, sign, number); none while one is missing.
std::optional<int> SideValue(const std::string& a, const std::string& op, const std::string& b) {
  // "12", "-", "5" gives 7; a sign other than "+" is taken as minus.
  if (a.empty() || op.empty() || b.empty()) return std::nullopt;
  int x = NumberText::Parse(a);
  int y = NumberText::Parse(b);
  return op == "+" ? x + y : x - y;
}

// The object's path from the scene's root as the automation console reads it: a name shared
// by siblings carries its rank among them ("Mark(Clone)[2]").
std::string PathOf(const engine::GameObject& object) {
  const engine::GameObject* parent = object.parent();
  if (!parent) return object.name();
  // The rank counts only siblings of the same name, so a frame or slot standing in between does
  // not shift it.
  int same = 0, rank = 0;
  for (const auto& sibling : parent->children()) {
    if (sibling->name() != object.name()) continue;
    if (sibling.get() == &object) rank = same;
    ++same;
  }
  std::string segment = same > 1 ? object.name() + "[" + std::to_string(rank) + "]" : object.name();
  return PathOf(*parent) + "/" + segment;
}

}  // namespace

// Gives an empty list when no question is being asked, a mark is gone, no choice levels the scale
// or the tray lacks room.
std::vector<Gesture> BalanceSetup::RightAnswer() {
  auto* setup = engine::FindObjectOfType<BalanceSetup>();
  if (!setup || !QuestionRound::Asking() || setup->q.size() != 6) return {};
  std::vector<engine::GameObject*> marks;
  for (const auto& mark : setup->q) {
    if (!mark.get()) return {};
    marks.push_back(mark.get());
  }
  auto movable = [](engine::GameObject& tile) {
    auto* drag = tile.GetComponent<BalanceDrag>();
    return drag && drag->enabled();
  };
  // The tiles that can go anywhere: those of the tray and those in the marks that take tiles.
  std::vector<engine::GameObject*> tiles;
  engine::GameObject& tray = *setup->ansParent;
  for (const auto& slot : tray.children()) {
    // A tile whose drag is switched off belongs to the question and cannot be part of the plan.
    if (slot->activeSelf() && slot->childCount() > 0 && movable(slot->GetChild(0)))
      tiles.push_back(&slot->GetChild(0));
  }
  for (engine::GameObject* mark : marks) {
    engine::GameObject* held = TileOf(*mark);
    if (held && DropAreaOn(*mark) && movable(*held)) tiles.push_back(held);
  }
  auto inMark = [](const engine::GameObject& tile) { return tile.parent()->name() == kMarkName; };

  // Each mark that takes tiles keeps its own or gets another; the levelling choice with the
  // fewest drags wins (a tile from another mark goes by the tray: two drags).
  std::vector<engine::GameObject*> chosen(6, nullptr);
  std::vector<engine::GameObject*> best;
  std::vector<bool> used(tiles.size(), false);
  // Higher than the cost of six marks can be (at most 12), so the first levelling choice is
  // accepted.
  int bestMoves = 1 << 20;
  std::function<void(std::size_t, int)> search = [&](std::size_t i, int moves) {
    // The cost never falls further down, so a branch that already costs as much as the best is
    // dropped; among equals the first found stays.
    if (moves >= bestMoves) return;
    if (i == marks.size()) {
      std::array<std::string, 6> r;
      for (std::size_t k = 0; k < 6; ++k) r[k] = chosen[k] ? Reading(*chosen[k]) : "";
      std::optional<int> a = SideValue(r[0], r[1], r[2]);
      std::optional<int> b = SideValue(r[3], r[4], r[5]);
      if (a && b && *a == *b) {
        best = chosen;
        bestMoves = moves;
      }
      return;
    }
    engine::GameObject* held = TileOf(*marks[i]);
    // A closed mark keeps what it holds at no cost.
    if (!DropAreaOn(*marks[i])) {
      chosen[i] = held;
      search(i + 1, moves);
      return;
    }
    for (std::size_t t = 0; t < tiles.size(); ++t) {
      // Tags must match because BalanceSlot::Take refuses a tile of another kind.
      if (used[t] || !tiles[t]->CompareTag(marks[i]->tag())) continue;
      used[t] = true;
      chosen[i] = tiles[t];
      // A tile that stays costs 0, one from the tray 1, one from another mark 2; staying, tray,
      // other mark adds up to 3.
      search(i + 1, moves + (tiles[t] == held ? 0 : inMark(*tiles[t]) ? 2 : 1));
      // Given back so that later marks on other branches can try the same tile.
      used[t] = false;
    }
    chosen[i] = nullptr;
  };
  search(0, 0);
  if (best.empty()) return {};

  // First the tiles that change marks go to the tray, each to its first free slot; then every
  // mark gets its tile from the tray (a tile it still holds goes to the tray by the swap).
  std::vector<Gesture> gestures;
  std::map<const engine::GameObject*, std::string> trayPath;
  std::vector<const engine::GameObject*> freeSlots;
  // Inactive slots count too, since Take switches a tray slot off when its tile moves into an
  // empty mark.
  for (const auto& slot : tray.children())
    if (slot->childCount() == 0) freeSlots.push_back(slot.get());
  std::size_t nextFree = 0;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    engine::GameObject* tile = best[i];
    // Tiles that stay and tiles already in the tray need no first drag.
    if (!tile || tile == TileOf(*marks[i]) || !inMark(*tile)) continue;
    if (nextFree == freeSlots.size()) return {};
    gestures.push_back({PathOf(*tile), PathOf(tray)});
    // The gestures run later, so the path is worked out ahead: where the tile will be by then, not
    // where it is now.
    trayPath[tile] = PathOf(*freeSlots[nextFree++]) + "/" + tile->name();
  }
  for (std::size_t i = 0; i < marks.size(); ++i) {
    engine::GameObject* tile = best[i];
    if (!tile || tile == TileOf(*marks[i])) continue;
    auto moved = trayPath.find(tile);
    gestures.push_back({moved != trayPath.end() ? moved->second : PathOf(*tile), PathOf(*marks[i])});
  }
  return gestures;
}

void BalanceSetup::OnCreate() {
  trig = false;
  instance = this;
  QuestionSet::RestartIfWon(quest_no, 1, quest_no > kQuestions);
  ques_lvl = QuestionSet::FirstRow(kQuestions);
  LMark_77 = {-markX[0], 0.95f, 15.0f};
  LMark_265 = {-markX[1], 0.95f, 15.0f};
  LMark_420 = {-markX[2], 0.95f, 15.0f};
  RMark_77 = {markX[0], 0.95f, 15.0f};
  RMark_265 = {markX[1], 0.95f, 15.0f};
  RMark_420 = {markX[2], 0.95f, 15.0f};
  // The leading digit's colour: the hues of the classic set (red, green, cyan, yellow, blue,
  // grey, magenta, sky, orange-red, a second sky, orange) in the app's softer, deeper shades,
  // dark enough that the white digits with their dark outline read on every one.
  color = {engine::Color::Hex(0xf25c5c), engine::Color::Hex(0x3fae3f), engine::Color::Hex(0x2ab3c4),
           engine::Color::Hex(0xe8a800), engine::Color::Hex(0x4c7bf2), engine::Color::Hex(0x8a8f9c),
           engine::Color::Hex(0xd35fc9), engine::Color::Hex(0x3f9be0), engine::Color::Hex(0xf2703a),
           engine::Color::Hex(0x3f9be0), engine::Color::Hex(0xe88a1e)};
  query = {};
  ans = {};
  com = {};
  q.clear();
  std::vector<ReadData::Row6>* answers = &ans;
  std::vector<std::tuple<std::string>>* movable = &com;
  QuestionSet::ReadRows(
      "FairBalance", path,
      [answers, movable](const std::string& text, std::vector<ReadData::Row6>& rows) {
        ReadData::ReadBalanceFile(text, *movable, rows, *answers);
      },
      query);
  c_state = "E";
}

// With a first row of 20, question 3 reads row 22; wait uses the same sum.
void BalanceSetup::Start() { BuildLevel(ques_lvl + quest_no - 1); }

void BalanceSetup::LateUpdate() {
  // After the animators: the pans hang from the beam's anchors and so stay level as it turns.
  if (engine::Animator* beam = num.get()) {
    // Anchor 0 carries the left pan and anchor 1 the right, in the order of questionParent.
    engine::GameObject& anchors = beam->gameObject();
    for (int side = 0; side < 2; ++side) {
      if (engine::GameObject* pan = questionParent[side].get())
        pan->SetPosition(anchors.GetChild(side).position());
    }
  }
  // Waiting for the release keeps the scale from weighing a tile while it is still held; the flag
  // is lowered first, so one drop gives one weighing.
  if (engine::Input::GetMouseButtonUp(0) && trig) {
    trig = false;
    CheckAns();
  }
}

// Both pans must be empty on entry, because the new marks are later picked up as children 0 to 2
// of each. A row number outside the data throws at at().
void BalanceSetup::BuildLevel(int lvl) {
  const auto index = static_cast<std::size_t>(lvl);
  const ReadData::Row6& row = query.at(index);
  const ReadData::Row6& tray = ans.at(index);
  // Decides whether the numbers given in the marks can be dragged away; any text but "True" locks
  // them.
  bool movable = std::get<0>(com.at(index)) == "True";
  QuestionRound::Ask();
  engine::GameObject& left = *questionParent[0];
  engine::GameObject& right = *questionParent[1];
  InstantiateMark(left, row[0], LMark_77, movable, "");
  InstantiateMark(left, row[1], LMark_265, false, kOperatorTag);
  InstantiateMark(left, row[2], LMark_420, movable, "");
  // The right pan is filled from the middle outwards, so both equations read from left to right on
  // the screen.
  InstantiateMark(right, row[3], RMark_420, movable, "");
  InstantiateMark(right, row[4], RMark_265, false, kOperatorTag);
  InstantiateMark(right, row[5], RMark_77, movable, "");
  engine::GameObject& slots = *ansParent;
  // Tray tiles can be dragged in each question, whatever the row says about the marks.
  for (int k = 0; k < 6; ++k) questionChildSet(slots.GetChild(k), tray[static_cast<std::size_t>(k)], true);
  // CheckAns and RightAnswer rely on this order: 0 to 2 are number, sign, number on the left, 3 to
  // 5 the same on the right.
  q.clear();
  for (engine::GameObject* pan : {&left, &right}) {
    for (int i = 0; i < 3; ++i) q.emplace_back(&pan->GetChild(i));
  }
  // Weighs once without a drop, so a question whose marks are already full tips at the start.
  Invoke("CheckAns", kFirstCheck, [this] { CheckAns(); });
}

void BalanceSetup::InstantiateMark(engine::GameObject& pan, const std::string& quest, engine::Vector3 posMark,
                                   bool b, const std::string& tag) {
  engine::GameObject* mark = engine::Instantiate(question, &pan);
  if (!mark) return;
  mark->SetPosition(posMark);
  // The tag decides which tiles the mark accepts; an empty one leaves the prefab's tag alone.
  if (!tag.empty()) mark->SetTag(tag);
  questionChildSet(*mark, quest, b);
}

// Serves marks and tray slots alike. "?" adds no tile and leaves the drop area open even when b is
// false, which is how a sign mark can be a gap.
void BalanceSetup::questionChildSet(engine::GameObject& g, const std::string& s, bool b) {
  if (!s.empty()) {
    if (s != "?" && !b) SetDropArea(g, false);
    engine::GameObject* tile = nullptr;
    if (s == "+" || s == "-") {
      tile = engine::Instantiate(operatorTypes[s == "+" ? 0 : 1], &g);
    } else if (s != "?") {
      int n = NumberText::Parse(s);
      // The prefab follows the number of digits: 7 takes the first, 42 the second, 305 the third.
      tile = engine::Instantiate(numberTypes[n < 10 ? 0 : n < 100 ? 1 : 2], &g);
      if (tile) {
        tile->GetChild(0).GetComponent<engine::Text>()->SetText(s);
        tile->GetComponent<engine::Image>()->SetColor(LeadingDigitColour(n));
      }
    }
    if (tile) {
      tile->SetLocalPosition({0.0f, RestingY(*tile), 0.0f});
      if (auto* drag = tile->GetComponent<BalanceDrag>()) drag->SetEnabled(b);
    }
  }
  // A mark has its frame and stays on; a tray slot without a tile goes off, and one switched off
  // during the last question comes back when filled.
  g.SetActive(g.childCount() >= 1);
}

// A sign rests at -20, 42 at -10, and 7 or 305 at -15.
float BalanceSetup::RestingY(const engine::GameObject& tile) {
  if (tile.childCount() == 0) return -20.0f;
  auto* label = tile.GetChild(0).GetComponent<engine::Text>();
  int n = label ? NumberText::Parse(label->text()) : 0;
  return n >= 10 && n < 100 ? -10.0f : -15.0f;
}

// 42 takes entry 4 and 305 entry 3. at() throws past entry 10, so n must lie between 0 and 1099.
engine::Color BalanceSetup::LeadingDigitColour(int n) const {
  int digit = n < 10 ? n : n < 100 ? n / 10 : n / 100;
  return color.at(static_cast<std::size_t>(digit));
}

void BalanceSetup::CheckAns() {
  // The size check also stops a weighing while wait is clearing, when q is empty.
  if (!QuestionRound::Asking() || q.size() != 6) return;
  std::string L1, L2, Lop, R1, R2, Rop;
  // The sign is known by having no children; the two numbers are told apart by order, which
  // matters for a difference.
  auto read = [this](int first, std::string& n1, std::string& n2, std::string& op) {
    for (int i = first; i < first + 3; ++i) {
      engine::GameObject* tile = TileOf(*q[static_cast<std::size_t>(i)]);
      if (!tile) continue;
      if (tile->childCount() == 0) {
        op = Reading(*tile);
      } else if (n1.empty()) {
        n1 = Reading(*tile);
      } else {
        n2 = Reading(*tile);
      }
    }
  };
  read(0, L1, L2, Lop);
  read(3, R1, R2, Rop);
  // With a gap left the beam goes level, but this does not count as solved and the lamp is not
  // lit.
  if (L1.empty() || L2.empty() || Lop.empty() || R1.empty() || R2.empty() || Rop.empty()) {
    eq1->gameObject().SetActive(false);
    eq2->gameObject().SetActive(false);
    Tip("E");
    return;
  }
  // All six readings are present here, so both values exist. 7+5 against 9-2 gives 12 and 7, and
  // the beam tips left.
  int a = *SideValue(L1, Lop, L2);
  int r = *SideValue(R1, Rop, R2);
  if (a == r) {
    // The sums of a wrong weighing go the moment the pans are level.
    eq1->gameObject().SetActive(false);
    eq2->gameObject().SetActive(false);
    light->SetActive(true);
    Tip("E");
    NextTurn();
  } else {
    light->SetActive(false);
    Tip(a > r ? "L" : "R");
    ShowEquations(L1 + Lop + L2, a, R1 + Rop + R2, r);
    if (auto* sounds = engine::FindObjectOfType<AnimationSounds>()) sounds->Lose();
  }
}

void BalanceSetup::Tip(const std::string& position) {
  static const std::map<std::string, std::string> kNames = {{"E", "Equal"}, {"L", "Left"}, {"R", "Right"}};
  // The trigger names the old and the new position: from "E" to the left it is "ELeft", then back
  // to level "LEqual". c_state must change only after the name is made.
  num->SetTrigger(c_state + kNames.at(position));
  c_state = position;
}

void BalanceSetup::ShowEquations(const std::string& left, int a, const std::string& right, int r) {
  eq1->SetText(left + "=" + std::to_string(a));
  eq2->SetText(right + "=" + std::to_string(r));
  eq1->gameObject().SetActive(true);
  eq2->gameObject().SetActive(true);
}

void BalanceSetup::NextTurn() {
  // When Answer() returns false there is no reward and no second wait.
  if (!QuestionRound::Answer()) return;
  // Comes before wait raises quest_no, so it gets the number of the question just solved.
  QuestionSet::Reward(instance.get(), quest_no);
  StartRoutine(wait());
}

engine::Routine BalanceSetup::wait() {
  quest_no += 1;
  // Emptied before the marks are destroyed, so nothing reads them through q during the pauses.
  q.clear();
  co_await engine::WaitForSeconds(kBeforeClearing);
  light->SetActive(false);
  DestroyAllChilds();
  // Gives the old marks time to go before BuildLevel reads the first three children of each pan.
  co_await engine::WaitForSeconds(kBeforeNextQuestion);
  if (quest_no > kQuestions) {
    QuestionSet::Win(*this, clip, winPanel.get());
  } else {
    BuildLevel(quest_no + ques_lvl - 1);
  }
}

void BalanceSetup::DestroyAllChilds() {
  if (engine::Text* e = eq1.get()) e->gameObject().SetActive(false);
  if (engine::Text* e = eq2.get()) e->gameObject().SetActive(false);
  for (const auto& pan : questionParent) {
    if (engine::GameObject* p = pan.get()) {
      // Walks by rising index, which counts on Destroy leaving the child list as it is during the
      // loop.
      for (int i = 0; i < std::min(3, p->childCount()); ++i) engine::Destroy(p->GetChild(i));
    }
  }
  if (engine::GameObject* tray = ansParent.get()) {
    for (const auto& slot : tray->children()) {
      // The slot itself stays for the next question; only its tile goes.
      if (slot->childCount() > 0) engine::Destroy(slot->GetChild(0));
    }
  }
}

void BalanceSetup::LoadResetMenu() {
  q.clear();
  // quest_no is static and outlives the scene, so without this the next visit would resume in the
  // middle of the set.
  ResetStatics();
  QuestionSet::BackToMenu(*this, clip);
}

void BalanceSetup::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) { QuestionSet::PlaySFX(*this, c); }

}  // namespace wumblers
