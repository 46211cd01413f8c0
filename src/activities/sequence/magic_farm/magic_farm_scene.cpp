#include "src/activities/sequence/magic_farm/magic_farm_scene.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/activities/sequence/magic_farm/animal_setup.h"
#include "src/activities/sequence/magic_farm/animal_walk.h"
#include "src/activities/sequence/magic_farm/card_match.h"
#include "src/shell/activity_scene.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/game_main.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

namespace {

constexpr engine::Color kSky = engine::Color::Hex(0xdff4ff);
constexpr engine::Vector2 kField{-80.0f, -60.0f};
constexpr engine::Vector2 kCell{180.0f, 150.0f};
constexpr int kColumns = 4;
constexpr engine::Vector2 kBarn{575.0f, -40.0f};
// The doorway's middle, from the barn's: a little to the left, and low enough that an animal
// there stands on the doorway's sill.
constexpr engine::Vector2 kDoorway{-20.0f, -80.0f};
constexpr engine::Vector2 kAnimalSize{190.0f, 170.0f};
constexpr float kFaceSize = 58.0f;
constexpr float kCardSize = 216.0f;
constexpr float kChosenSize = 260.0f;  // its frame lies on the card's edge, its glow outside
constexpr float kAnimalScale = 0.8f;   // the parts are drawn for 190 x 170; a cell is smaller
// The cards: in a row, or upright in a grid of two by two, larger (with their faces and glow).
constexpr engine::Vector2 kCards{40.0f, -372.0f};
constexpr float kCardPitch = 250.0f;
constexpr float kUprightFieldScale = 1.3f;  // the animals larger too, to count at a glance
constexpr float kLargestCardScale = 1.6f;
constexpr float kGap = 30.0f;
constexpr const char* kKinds[AnimalSetup::kKinds] = {"lion", "chicken", "sheep", "wolf",
                                                     "pig",  "bull",    "dog"};

// Joins kind and part into one path: "lion" and "head" give sprites/farm/lion_head.
std::shared_ptr<engine::Sprite> Part(const std::string& kind, const char* part) {
  return engine::Resources::LoadSprite("sprites/farm/" + kind + "_" + part);
}

// Both pairs of legs take the legs picture; the far pair is drawn darker.
AnimalSetup::Sprites KindSprites(int kind) {
  auto legs = Part(kKinds[kind], "legs");
  return {legs, legs, Part(kKinds[kind], "body"), Part(kKinds[kind], "head")};
}

// Adds an image with no sprite yet; the pictures come from the kind's sprite set. The pivot is the
// centre unless given: the legs pass {0.5, 1}, their top edge, so that a rotation swings them from
// the hip.
engine::GameObject& AddPart(engine::GameObject& animal, const char* name, engine::Vector2 size,
                            engine::Vector2 position, engine::Vector2 pivot = {0.5f, 0.5f}) {
  auto& part = animal.CreateChild(name);
  part.SetSizeDelta(size);
  part.SetPivot(pivot);
  part.SetLocalPosition(position);
  part.AddComponent<engine::Image>().SetRaycastTarget(false);
  return part;
}

engine::Prefab AnimalTemplate(engine::Vector3 door) {
  // The builder runs later, each time an animal is made, so it keeps its own copy of door; a
  // reference would point at a local of BuildField that is gone by then.
  return engine::Prefab([door] {
    auto animal = engine::GameObject::Create("Animal");
    animal->SetSizeDelta(kAnimalSize);
    // 190 x 170 at 0.8 is 152 x 136, which fits the 180 x 150 cell.
    animal->SetLocalScale({kAnimalScale, kAnimalScale, 1.0f});
    // Parts are added from back to front: far legs, near legs, body, head. Another order would
    // draw the legs over the body or the body over the face.
    AddPart(*animal, "LegsBack", {130.0f, 60.0f}, {14.0f, -28.0f}, {0.5f, 1.0f})
        .GetComponent<engine::Image>()
        ->SetColor(engine::Color(0.78f, 0.78f, 0.82f, 1.0f));
    AddPart(*animal, "LegsFront", {130.0f, 60.0f}, {4.0f, -30.0f}, {0.5f, 1.0f});
    AddPart(*animal, "Body", {140.0f, 95.0f}, {15.0f, -4.0f});
    AddPart(*animal, "Head", {96.0f, 96.0f}, {-52.0f, 34.0f});
    animal->AddComponent<engine::Animator>().SetController(
        engine::Resources::LoadController("Animations/Animal"));
    animal->AddComponent<AnimalWalk>().door = door;
    return animal;
  });
}

engine::Prefab FaceTemplate() {
  return engine::Prefab([] {
    auto face = engine::GameObject::Create("Face");
    face->SetSizeDelta({kFaceSize, kFaceSize});
    auto& image = face->AddComponent<engine::Image>();
    image.SetRaycastTarget(false);
    // Heads of different proportions share one square face, so the picture keeps its own shape
    // inside it.
    image.preserveAspect = true;
    return face;
  });
}

engine::GameObject& BuildBarn(engine::GameObject& canvas) {
  auto& barn = canvas.CreateChild("Front");
  barn.SetLocalPosition(kBarn);
  barn.SetSizeDelta({300.0f, 340.0f});
  for (const char* look : {"barn_open", "barn_closed"}) {
    UiKit::Picture(barn, look, std::string("sprites/farm/") + look, {300.0f, 340.0f}, {0.0f, 0.0f})
        .GetComponent<engine::Image>()
        ->SetRaycastTarget(false);
  }
  // Child 1 is barn_closed, by the order of the loop above, so the barn starts open. A picture
  // added before these two would shift the index.
  barn.GetChild(1).SetActive(false);
  auto& sparkles = UiKit::Picture(barn, "Sparkles", "sprites/farm/sparkles", {380.0f, 380.0f}, {0.0f, 40.0f});
  sparkles.GetComponent<engine::Image>()->SetRaycastTarget(false);
  // Alpha 0 keeps the sparkles invisible although their object is active.
  sparkles.GetComponent<engine::Image>()->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
  barn.AddComponent<engine::Animator>().SetController(
      engine::Resources::LoadController("Animations/FarmFront"));
  return barn;
}

AnimalSetup& BuildField(engine::GameObject& canvas) {
  auto& field = canvas.CreateChild("Field");
  field.SetLocalPosition(kField);
  const float scale = engine::Canvas::Upright() ? kUprightFieldScale : 1.0f;
  field.SetLocalScale({scale, scale, 1.0f});
  field.SetSizeDelta({kCell.x * kColumns, kCell.y * 2});
  auto& grid = field.AddComponent<engine::GridLayout>();
  grid.cellSize = kCell;
  grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
  grid.constraintCount = kColumns;
  grid.childAlignment = {0.5f, 0.5f};
  grid.SetEnabled(false);
  auto& setup = field.AddComponent<AnimalSetup>();
  // The doorway in the field's own units.
  const engine::Vector3 door{(kBarn.x + kDoorway.x - kField.x) / scale,
                             (kBarn.y + kDoorway.y - kField.y) / scale, 0.0f};
  setup.animal = AnimalTemplate(door);
  setup.lion = KindSprites(0);
  setup.chicken = KindSprites(1);
  setup.sheep = KindSprites(2);
  setup.wolf = KindSprites(3);
  setup.pig = KindSprites(4);
  setup.bull = KindSprites(5);
  setup.dog = KindSprites(6);
  field.SetActive(false);
  return setup;
}

// Where the cards go: in a row beside the barn, or upright in a grid of two by two under the
// field, as large as the height below the field allows.
struct CardLayout {
  bool grid = false;
  float scale = 1.0f;
  engine::Vector2 holder = kCards;

  static CardLayout Current() {
    CardLayout at;
    if (!engine::Canvas::Upright()) return at;
    at.grid = true;
    const float top = kField.y - kCell.y * kUprightFieldScale - kGap;
    const float room = top - (engine::Canvas::SafeArea().yMin() + kGap);
    at.scale = std::min(kLargestCardScale, (room - kGap) / (2.0f * kCardSize));
    at.holder = {0.0f, top - (at.Pitch() + kCardSize * at.scale) / 2.0f};
    return at;
  }
  float Pitch() const { return grid ? kCardSize * scale + kGap : kCardPitch; }
  // Card i's place in the holder: the row, or the grid read as a book is.
  engine::Vector2 Place(int i) const {
    if (!grid) return {Pitch() * (static_cast<float>(i) - (CardMatch::kCards - 1) / 2.0f), 0.0f};
    const float half = Pitch() / 2.0f;
    return {i % 2 == 0 ? -half : half, i < 2 ? half : -half};
  }
};

CardMatch& BuildCards(engine::GameObject& canvas) {
  const CardLayout at = CardLayout::Current();
  auto& holder = canvas.CreateChild("Cards");
  holder.SetLocalPosition(at.holder);
  auto& cards = holder.AddComponent<CardMatch>();
  for (int i = 0; i < CardMatch::kCards; ++i) {
    engine::Button& card = UiKit::PictureButton(holder, "Card" + std::to_string(i), "sprites/farm/card",
                                                {kCardSize, kCardSize}, at.Place(i));
    card.gameObject().SetLocalScale({at.scale, at.scale, 1.0f});
    auto& grid = card.gameObject().AddComponent<engine::GridLayout>();
    grid.cellSize = {kFaceSize + 4.0f, kFaceSize + 4.0f};
    grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    engine::GameObject* self = &card.gameObject();
    card.AddListener([&cards, self] { cards.CheckAns(*self); });
  }
  // Over the cards, so the glow is drawn around the chosen one.
  auto& chosen = UiKit::Picture(canvas, "Chosen", "sprites/farm/card_chosen", {kChosenSize, kChosenSize}, {});
  chosen.GetComponent<engine::Image>()->SetRaycastTarget(false);
  chosen.SetLocalScale({at.scale, at.scale, 1.0f});
  chosen.SetActive(false);
  cards.chosen = &chosen;
  cards.face = FaceTemplate();
  for (const char* kind : kKinds) cards.faces.push_back(Part(kind, "head"));
  cards.succes = engine::Resources::LoadAudioClip("Wumblers/Sounds/jump");
  cards.fail = engine::Resources::LoadAudioClip("Wumblers/Sounds/drop");
  cards.back = engine::Resources::LoadAudioClip(UiKit::kClickSound);
  cards.complete = engine::Resources::LoadAudioClip("Wumblers/Sounds/win");
  holder.SetActive(false);
  return cards;
}

}  // namespace

void MagicFarmScene::Build(engine::Scene& scene) {
  // A farm set lives in one scene: its right cards count from 0 again when the cards are first
  // made in it, so its row of stars starts dark too (the scene may have been left by the back
  // key with stars lit).
  AnimationSounds::c_star = 0;
  auto& canvas = ActivityScene::Begin(scene, "sprites/farm/background", kSky);
  AnimalSetup& animals = BuildField(canvas);
  engine::GameObject& barn = BuildBarn(canvas);  // over the field: the animals walk out behind it
  animals.front = &barn;
  CardMatch& cards = BuildCards(canvas);
  // The two components refer to each other, so both objects have to exist before this wiring.
  animals.card = &cards.gameObject();
  cards.AnimalParent = &animals.gameObject();
  cards.front = barn.GetComponent<engine::Animator>();

  auto& game = scene.CreateObject("GameMain");
  game.AddComponent<engine::AudioSource>();
  auto& main = game.AddComponent<GameMain>();
  main.A = {engine::Resources::LoadAudioClip("Wumblers/Sounds/newquestion")};
  engine::Button& start = UiKit::PictureButton(canvas, "Start", "sprites/ui/button_round", {250.0f, 250.0f},
                                               {kField.x, kField.y}, engine::Color::Hex(0xff9f43));
  UiKit::Picture(start.gameObject(), "Icon", "sprites/ui/icon_play", {150.0f, 150.0f}, {8.0f, 8.0f})
      .GetComponent<engine::Image>()
      ->SetRaycastTarget(false);
  // The listener keeps a pointer to the field object itself, which still works while the field is
  // inactive.
  engine::GameObject* field = &animals.gameObject();
  start.AddListener([&main, field] { main.StartGame(*field); });
  main.start = &start.gameObject();
  // GameMain and CardMatch hold the same button: CardMatch shows it again after a cleared turn and
  // checks it to tell whether a turn is running.
  cards.startGame = &start.gameObject();

  // The star row is as long as a set, so each of the six right cards has a star to light.
  ActivityScene::Finish(scene, canvas, cards,
                        {.mascot = {-615.0f, -370.0f}, .mascotSize = 170.0f, .stars = CardMatch::kTurns});
}

}  // namespace wumblers
