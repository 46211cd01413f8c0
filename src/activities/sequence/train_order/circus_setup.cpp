#include "src/activities/sequence/train_order/circus_setup.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "src/activities/sequence/train_order/circus_slot.h"
#include "src/shell/game_controller.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

namespace {

constexpr int kElephant = 0;  // the children of a flatcar end and of the train
constexpr int kMouse = 1;

int Level() { return GameController::Level; }

// Each animal picture that shows (the elephant before the mouse) gets its sprite.
void SwapShown(engine::GameObject& holder, const CircusSetup::Sprite& elephant,
               const CircusSetup::Sprite& mouse) {
  engine::GameObject& e = holder.GetChild(kElephant);
  engine::GameObject& m = holder.GetChild(kMouse);
  if (e.activeSelf()) {
    e.GetComponent<engine::Image>()->SetSprite(elephant);
  } else if (m.activeSelf()) {
    m.GetComponent<engine::Image>()->SetSprite(mouse);
  }
}

void ShowPicture(engine::GameObject& picture, const CircusSetup::Sprite& sprite) {
  picture.SetActive(true);
  picture.GetComponent<engine::Image>()->SetSprite(sprite);
}

// Puts each parent's name in front, so a tile of the rack "Numbers" gets a path ending in
// "Numbers/Tile0".
std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

}  // namespace

// Types 0 and 2 go from small to large, types 1 and 3 from large to small; types 0 and 1 ask for
// the two extremes alone.
std::vector<int> CircusSetup::RightTags(int questionType, int level) {
  // Four tiles at level 2 have the ranks 0 to 3. Level 1 has three shapes but tags its largest 4,
  // so it shares the value of the five-tile levels.
  int largest = level == 2 ? 3 : 4;
  switch (questionType) {
    case 0:
      return {0, largest};
    case 1:
      return {largest, 0};
    case 2:
      if (level == 1) return {0, 1, 4};
      if (level == 2) return {0, 1, 2, 3};
      return {0, 1, 2, 3, 4};
    default:
      if (level == 1) return {4, 1, 0};
      if (level == 2) return {3, 2, 1, 0};
      return {4, 3, 2, 1, 0};
  }
}

std::vector<engine::GameObject*> CircusSetup::ShownSlots() const {
  bool strip = type <= 1;
  // The checking slot is itself the first slot, and otherSlot gives the rest in order. The list is
  // cut at the number of wanted tags: three for the train at level 1.
  CircusSlot* check = checkingSlot[strip ? 0 : 1].get();
  if (!check) return {};
  std::vector<engine::GameObject*> slots{&check->gameObject()};
  std::size_t count = RightTags(type, Level()).size();
  for (const auto& other : check->otherSlot) {
    if (slots.size() == count) break;
    if (engine::GameObject* slot = other.get()) slots.push_back(slot);
  }
  return slots;
}

// Works out the drags, each from a tile's path to a slot's path, that answer the current question,
// then a press on Check, which has no target. The list is empty while nothing is being asked or
// `blocks` is still hidden.
std::vector<Gesture> CircusSetup::RightAnswer() {
  CircusSetup* setup = instance.get();
  if (!setup || !QuestionRound::Asking() || !setup->blocks || !setup->blocks->activeSelf()) return {};
  engine::GameObject& rack = *setup->numberParent;
  std::vector<engine::GameObject*> tiles;
  // A destroyed tile may still be listed among the children.
  for (const auto& tile : rack.children())
    if (!tile->isDestroyed()) tiles.push_back(tile.get());
  std::vector<engine::GameObject*> slots = setup->ShownSlots();
  std::vector<int> want = RightTags(type, Level());
  // Every empty place gets its tile from the rack (tiles are only ever dragged up from it,
  // never across the other places). Tiles a child placed stay: if they make the order
  // wrong, the check sends them all back and the next answer starts from a full rack.
  std::vector<Gesture> gestures;
  for (std::size_t i = 0; i < slots.size() && i < want.size(); ++i) {
    if (CircusSlot::TileIn(*slots[i], type)) continue;
    if (tiles.empty()) return {};  // a question without its tiles cannot be answered
    auto it = std::find_if(tiles.begin(), tiles.end(),
                           [&](engine::GameObject* tile) { return tile->tag() == std::to_string(want[i]); });
    // The wanted tag can be missing, for example when that tile sits in another slot. The first
    // tile left then fills the place, so the check can still run.
    if (it == tiles.end()) it = tiles.begin();
    gestures.push_back({PathOf(rack) + "/" + (*it)->name(), PathOf(*slots[i])});
    tiles.erase(it);
  }
  gestures.push_back({PathOf(*setup->blocks) + "/Check", ""});
  return gestures;
}

void CircusSetup::OnCreate() {
  BeginSet();
  StartSet();
}

// `lvl` is the row of `query` for this question, while Level() is the difficulty. Level 1 shows
// shapes and reads no row.
void CircusSetup::BuildLevel(int lvl) {
  Invoke("BlocksActive", kBlocksDelay, [this] { BlocksActive(); });
  PlaySFX(clip.at(2));
  QuestionRound::Ask();
  // Sets `type`, which TrainPos reads below.
  ShowType();
  if (Level() == 1) {
    BuildShapes();
  } else {
    BuildNumbers(query.at(static_cast<std::size_t>(lvl)));
  }
  if (Level() <= 2) TrainPos(engine::Vector3::zero(), engine::Vector3::zero());
}

void CircusSetup::ShowType() {
  engine::GameObject* shown = nullptr;
  if (quest_no <= 2) {
    engine::GameObject& strip = *questionTypes[0];
    engine::GameObject& mouseEnd = strip.GetChild(quest_no == 1 ? 0 : 1);
    engine::GameObject& elephantEnd = strip.GetChild(quest_no == 1 ? 1 : 0);
    ShowPicture(mouseEnd.GetChild(kMouse), animal[3]);
    ShowPicture(elephantEnd.GetChild(kElephant), animal[0]);
    type = quest_no == 1 ? 0 : 1;
    shown = &strip;
  } else {
    const int d = QuestionSet::Drawn("order " + std::to_string(quest_no), [] {
                    return std::vector<int>{engine::Random::Range(0, 2)};
                  }).at(0);
    type = d + 2;
    engine::GameObject& trainObject = questionTypes[1]->GetChild(0);
    if (d == 0) ShowPicture(trainObject.GetChild(kMouse), animal[3]);
    if (d == 1) ShowPicture(trainObject.GetChild(kElephant), animal[0]);
    if (Level() == 1) {
      for (int i : {7, 8, 9, 10}) trainObject.GetChild(i).SetActive(false);
    } else if (Level() == 2) {
      for (int i : {8, 9}) trainObject.GetChild(i).SetActive(false);
    }
    shown = questionTypes[1].get();
  }
  shown->SetActive(true);
  // It rolls in from the side each time it is shown.
  if (auto* roll = shown->GetComponent<engine::Animator>()) roll->SetTrigger("In");
}

float CircusSetup::PlacePitch() { return std::max(kPlacePitch, UiKit::Finger(kTileWidth) + kTileGap); }

void CircusSetup::BuildShapes() {
  engine::GameObject& rack = *numberParent;
  int k = engine::Random::Range(0, 3);
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* shape = engine::Instantiate(shapeTypes[i], &rack, false);
    shape->SetName("Shape" + std::to_string(i));
    shape->GetChild(0).GetComponent<engine::Image>()->SetSprite(shapeSprites.at(static_cast<std::size_t>(k)));
  }
  engine::GameObject& c0 = rack.GetChild(0);
  engine::GameObject& c1 = rack.GetChild(1);
  engine::GameObject& c2 = rack.GetChild(2);
  engine::Vector3 drawn = rack.GetChild(k).localPosition();
  engine::Vector3 p0 = c0.localPosition(), p1 = c1.localPosition(), p2 = c2.localPosition();
  if (drawn.x == RackPlace(1).x) {
    c1.SetLocalPosition(p2);
    c2.SetLocalPosition(p0);
    c0.SetLocalPosition(drawn);
  } else if (drawn.x == RackPlace(2).x) {
    c2.SetLocalPosition(p1);
    c1.SetLocalPosition(p0);
    c0.SetLocalPosition(drawn);
  }
}

void CircusSetup::BuildNumbers(const ReadData::Row4& row) {
  int step = NumberText::Parse(std::get<0>(row));
  int low = NumberText::Parse(std::get<2>(row));
  int high = NumberText::Parse(std::get<3>(row));
  if (Level() == 2) {
    int m = NumberText::Parse(std::get<1>(row));
    for (int i = 0; i < 4; ++i) {
      if (m > high) m = low;
      engine::GameObject& tile = NewTile(RackPlace(i));
      tile.GetChild(0).GetComponent<engine::Text>()->SetText(std::to_string(m * step));
      m += 1;
    }
    SwapPlaces(4);
  } else {
    std::vector<int> multiples;
    rand_MultiplOf(low, high, step, multiples);
    if (multiples.size() < 5) {
      throw std::invalid_argument("Train order: fewer than five multiples of " + std::to_string(step) +
                                  " from " + std::to_string(low) + " to " + std::to_string(high));
    }
    std::string from = "numbers ";
    from += std::to_string(quest_no);
    from += " of";
    for (int m : multiples) {
      from += ' ';
      from += std::to_string(m);
    }
    const std::vector<int> picked = QuestionSet::Drawn(from, [&multiples] {
      std::vector<int> five;
      for (int i = 0; i < 5; ++i) {
        int r = engine::Random::Range(0, static_cast<int>(multiples.size()));
        five.push_back(multiples.at(r));
        multiples.erase(multiples.begin() + r);
      }
      return five;
    });
    for (int i = 0; i < 5; ++i) {
      engine::GameObject& tile = NewTile(RackPlace(i));
      tile.GetChild(0).GetComponent<engine::Text>()->SetText(std::to_string(picked.at(i)));
    }
    SwapPlaces(5);
  }
  SetRankTags();
}

engine::GameObject& CircusSetup::NewTile(engine::Vector3 position) {
  engine::GameObject& rack = *numberParent;
  engine::GameObject& tile = *engine::Instantiate(number, &rack, false);
  // The tile is already in the rack, so its index is childCount - 1 and the first is "Tile0".
  // RightAnswer finds tiles by path, so the names must differ.
  tile.SetName("Tile" + std::to_string(rack.childCount() - 1));
  // The row gives the x alone; the height stays that of the prefab.
  tile.SetLocalPosition({position.x, tile.localPosition().y, 0.0f});
  return tile;
}

// Swaps the position of each tile with that of a random one, possibly itself. The order of the
// children does not change, so a tile's index tells nothing about where it stands.
void CircusSetup::SwapPlaces(int count) {
  engine::GameObject& rack = *numberParent;
  for (int j = 0; j < count; ++j) {
    int r = engine::Random::Range(0, count);
    engine::Vector3 pj = rack.GetChild(j).localPosition();
    rack.GetChild(j).SetLocalPosition(rack.GetChild(r).localPosition());
    rack.GetChild(r).SetLocalPosition(pj);
  }
}

void CircusSetup::SetRankTags() {
  engine::GameObject& rack = *numberParent;
  auto value = [&](int i) {
    return NumberText::Parse(rack.GetChild(i).GetChild(0).GetComponent<engine::Text>()->text());
  };
  for (int i = 0; i < rack.childCount(); ++i) {
    // The rank is the count of smaller values: 12, 4, 8 get the tags 2, 0, 1. Equal values share a
    // tag and leave a gap after it: 5, 5, 7 get 0, 0, 2.
    int smaller = 0;
    for (int j = 0; j < rack.childCount(); ++j)
      if (j != i && value(j) < value(i)) ++smaller;
    rack.GetChild(i).SetTag(std::to_string(smaller));
  }
}

void CircusSetup::TrainPos(engine::Vector3 trainPos, engine::Vector3 checkPos) {
  (void)checkPos;
  if (type > 1) train->SetLocalPosition(trainPos);
}

void CircusSetup::rand_MultiplOf(int min, int max, int multipleOf, std::vector<int>& a) {
  ReadData::rand_MultiplOf(min, max, multipleOf, a);
}

void CircusSetup::BlocksActive() {
  if (engine::GameObject* b = blocks.get()) b->SetActive(true);
}

void CircusSetup::AnimalSpriteSwap(const Sprite& elephant, const Sprite& mouse) {
  // The train has one holder for its animal, the strip one at each end.
  if (type >= 2) {
    SwapShown(questionTypes[1]->GetChild(0), elephant, mouse);
  } else {
    SwapShown(questionTypes[0]->GetChild(0), elephant, mouse);
    SwapShown(questionTypes[0]->GetChild(1), elephant, mouse);
  }
}

void CircusSetup::Check() {
  if (CircusSlot* slot = checkingSlot[type <= 1 ? 0 : 1].get()) slot->CheckAnswer();
}

void CircusSetup::NextTurn() {
  // Without an accepted answer there is no reward and no second `wait` routine.
  if (!QuestionRound::Answer()) return;
  PlaySFX(clip.at(3));
  // RightAnswer gives nothing from here until BlocksActive shows the blocks again.
  blocks->SetActive(false);
  // quest_no still names the question just answered; `wait` raises it afterwards.
  QuestionSet::Reward(instance.get(), quest_no);
  AnimalSpriteSwap(animal[2], animal[5]);
  for (const auto& question : questionTypes) {
    if (question->activeSelf()) {
      if (auto* roll = question->GetComponent<engine::Animator>()) roll->SetTrigger("Out");
      break;
    }
  }
  StartRoutine(wait());
}

engine::Routine CircusSetup::wait() {
  quest_no += 1;
  co_await engine::WaitForSeconds(kRollOut);
  // `type` still belongs to the answered question, since BuildLevel, which draws a new one, comes
  // last.
  bool strip = type <= 1;
  engine::GameObject& question = *questionTypes[strip ? 0 : 1];
  std::vector<engine::GameObject*> holders;
  if (strip) {
    holders = {&question.GetChild(0), &question.GetChild(1)};
  } else {
    holders = {&question.GetChild(0)};
  }
  for (engine::GameObject* holder : holders) {
    // ShowType switches animals on but not off, and SwapShown tries the elephant first, so an
    // elephant left on would keep the mouse from getting its sprite.
    holder->GetChild(kElephant).SetActive(false);
    holder->GetChild(kMouse).SetActive(false);
  }
  question.SetActive(false);
  // The rack has to be empty before the next build: BuildShapes takes its children from index 0,
  // and SetRankTags ranks whatever is there.
  DestroyAllChilds();
  co_await engine::WaitForSeconds(kBeforeNext);
  if (quest_no >= kQuestions + 1) {
    QuestionSet::Win(*this, clip, winPanel.get());
  } else {
    // quest_no is already raised: with ques_lvl 10, question 2 reads row 10 + 2 - 1 = 11.
    BuildLevel(ques_lvl + quest_no - 1);
  }
}

void CircusSetup::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) { QuestionSet::PlaySFX(*this, c); }

void CircusSetup::DestroyAllChilds() {
  if (engine::GameObject* rack = numberParent.get()) {
    std::vector<engine::GameObjectPtr> tiles = rack->children();  // outside a frame they go at once
    for (const auto& tile : tiles) engine::Destroy(*tile);
  }
}

void CircusSetup::LoadResetMenu() {
  // Static values outlive the scene, so they are reset before going back to the menu.
  ResetStatics();
  DestroyAllChilds();
  QuestionSet::BackToMenu(*this, clip);
}

}  // namespace wumblers
