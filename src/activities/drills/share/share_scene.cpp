#include "src/activities/drills/share/share_scene.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/activities/answers/number_palette.h"
#include "src/activities/drills/share/share_plate.h"
#include "src/activities/drills/share/share_setup.h"
#include "src/shell/activity_scene.h"
#include "src/shell/monster_builder.h"
#include "src/shell/ui_kit.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

constexpr engine::Color kWall = engine::Color::Hex(0xfde3c4);
constexpr float kCookieSize = 0.145f;  // of the plate's size: 20 cookies fit in four rows of five
constexpr float kPileCookie = 0.235f;  // on a monster's belly, in rows of three: of the monster's size
// The monster art's parts, back to front, each monster of the row wearing other variants.
constexpr std::array<int, 6> kPartOrder = {4, 0, 1, 3, 2, 5};
constexpr std::array<std::array<int, 6>, ShareSetup::kMostMonsters> kLooks = {
    {{1, 3, 2, 1, 2, 1}, {3, 0, 0, 0, 0, 0}, {2, 5, 4, 2, 4, 2}, {4, 1, 1, 3, 1, 3}, {5, 2, 5, 4, 5, 4}}};

// Where the pieces stand: side by side on a landscape screen; upright, the card on top, the
// plate and the answer beside each other, the monsters above the palette.
struct Arrangement {
  engine::Vector2 card, slots, plate, monsters, mascot;
  float plateSize, monsterSize, monsterPitch;
};

Arrangement Arrange() {
  if (!engine::Canvas::Upright())
    return {{290.0f, 285.0f}, {250.0f, 60.0f}, {-390.0f, 110.0f}, {0.0f, -235.0f}, {620.0f, 70.0f}, 480.0f,
            230.0f,           270.0f};
  // Upright from 3:4 (1920 units high) to 9:19.5 (3120): the card with the answer slots under
  // it at the top right, the monsters above the palette, the plate between them, in the middle
  // where it has the room (it grows with the height beyond 3:4), else at the left.
  const engine::Rect safe = engine::Canvas::SafeArea();
  const float extra = std::clamp(safe.height - 1920.0f, 0.0f, 1200.0f);
  const float cardY = safe.yMax() - 400.0f - 0.2f * extra;
  const float slotsY = cardY - 250.0f;
  const float monstersY = safe.yMin() + 600.0f + 0.1f * extra;
  const float plateSize = 520.0f + 0.15f * extra;
  const float plateY = (cardY + monstersY) / 2.0f;
  const bool besideSlots = plateY + plateSize / 2.0f > slotsY - NumberPalette::kSlotSize / 2.0f - 20.0f;
  return {{340.0f, cardY},
          {340.0f, slotsY},
          {besideSlots ? -290.0f : 0.0f, plateY},
          {0.0f, monstersY},
          {-420.0f, cardY},
          plateSize,
          300.0f,
          285.0f};
}

engine::GameObject& BuildPlate(engine::GameObject& canvas, const Arrangement& at) {
  auto& plate = UiKit::Picture(canvas, "Plate", "sprites/cookies/plate", {at.plateSize, at.plateSize},
                               at.plate, engine::Color::white());
  auto& cookies = plate.CreateChild("Cookies");
  const float cell = kCookieSize * at.plateSize + 6.0f;
  cookies.SetSizeDelta({5 * cell, 4 * cell});
  auto& grid = cookies.AddComponent<engine::GridLayout>();
  grid.cellSize = {cell, cell};
  grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
  grid.constraintCount = 5;
  return plate;
}

engine::Prefab CookieTemplate(float plateSize) {
  return engine::Prefab([size = kCookieSize * plateSize] {
    auto cookie = engine::GameObject::Create("Cookie");
    cookie->SetSizeDelta({size, size});
    auto& image = cookie->AddComponent<engine::Image>();
    image.SetSprite(engine::Resources::LoadSprite("sprites/cookies/cookie"));
    image.SetRaycastTarget(false);
    return cookie;
  });
}

// A monster of the app's art, wearing look `look`; a cookie let go anywhere on it is its.
engine::GameObject& BuildMonster(engine::GameObject& row, int index, float size) {
  auto& monster = row.CreateChild("Monster" + std::to_string(index + 1));
  monster.SetSizeDelta({size, size});
  monster.AddComponent<engine::Image>().SetColor(engine::Color::clear());
  const auto& look = kLooks.at(static_cast<std::size_t>(index));
  for (int group : kPartOrder) {
    const std::string sprite = std::string("sprites/monster/") + MonsterBuilder::kFolders.at(group) + "/" +
                               std::to_string(look.at(static_cast<std::size_t>(group)));
    UiKit::Picture(monster, MonsterBuilder::kFolders.at(group), sprite, {size, size}, {0.0f, 0.0f})
        .GetComponent<engine::Image>()
        ->SetRaycastTarget(false);
  }
  // The cookies it is given, held on its belly.
  auto& pile = monster.CreateChild("Cookies");
  pile.SetLocalPosition({0.0f, -0.25f * size});
  const float cell = kPileCookie * size + 2.0f;
  pile.SetSizeDelta({3 * cell, 2 * cell});
  auto& grid = pile.AddComponent<engine::GridLayout>();
  grid.cellSize = {cell, cell};
  grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  return monster;
}

struct CardPart {
  engine::GameObject* part;
  engine::Text* value;
};

// A number asked on the card: its picture, the value ("?" until answered) and its word.
CardPart BuildCardPart(engine::GameObject& card, const char* name, const char* sprite,
                       const std::string& word, engine::Color colour) {
  auto& part = card.CreateChild(name);
  part.SetSizeDelta({260.0f, 220.0f});
  UiKit::Picture(part, "Icon", sprite, {80.0f, 80.0f}, {-70.0f, 25.0f})
      .GetComponent<engine::Image>()
      ->SetRaycastTarget(false);
  CardPart made{&part, &UiKit::Label(part, "Value", "?", 100.0f, {150.0f, 120.0f}, {45.0f, 25.0f}, colour)};
  UiKit::Label(part, "Word", word, 38.0f, {260.0f, 50.0f}, {0.0f, -58.0f});
  return made;
}

void BuildCard(engine::GameObject& canvas, ShareSetup& setup, engine::Vector2 at) {
  auto& card = UiKit::Picture(canvas, "Card", "sprites/tiles/question_card", {620.0f, 230.0f}, at,
                              engine::Color::white());
  card.GetComponent<engine::Image>()->SetRaycastTarget(false);
  setup.card = &card;
  setup.division = &UiKit::Label(card, "Division", "", 100.0f, {400.0f, 150.0f}, {-110.0f, 4.0f});
  CardPart each =
      BuildCardPart(card, "Each", "sprites/cookies/cookie", Tr("each"), engine::Color::Hex(0x3a7bd5));
  setup.eachPart = each.part;
  setup.eachText = each.value;
  CardPart left =
      BuildCardPart(card, "Left", "sprites/cookies/plate", Tr("left over"), engine::Color::Hex(0xff6f3c));
  setup.leftPart = left.part;
  setup.leftText = left.value;
}

}  // namespace

void ShareScene::Build(engine::Scene& scene) {
  auto& canvas = ActivityScene::Begin(scene, "sprites/ui/background_kitchen", kWall);
  auto& setup = ActivityScene::Controller<ShareSetup>(scene, "ShareSetup", "levels/Share");
  const Arrangement at = Arrange();

  engine::GameObject& plate = BuildPlate(canvas, at);
  setup.questionParent = &plate;
  // With no number to answer, the plate takes the middle of its row.
  setup.plateAt = at.plate;
  setup.plateAlone = {0.0f, at.plate.y};
  setup.plate = plate.FindChild("Cookies");
  setup.cookie = CookieTemplate(at.plateSize);
  auto& row = canvas.CreateChild("Monsters");
  row.SetLocalPosition(at.monsters);
  row.SetSizeDelta({ShareSetup::kMostMonsters * at.monsterPitch, at.monsterSize});
  auto& layout = row.AddComponent<engine::HorizontalLayout>();
  layout.spacing = {at.monsterPitch - at.monsterSize, 0.0f};
  for (int m = 0; m < ShareSetup::kMostMonsters; ++m)
    setup.monster.emplace_back(&BuildMonster(row, m, at.monsterSize));
  BuildCard(canvas, setup, at.card);

  NumberPalette::Slots slots = NumberPalette::BuildSlots(canvas, at.slots);
  ActivityScene::Finish(scene, canvas, setup, {.mascot = at.mascot, .mascotSize = 200.0f});
  engine::GameObject& palette = NumberPalette::BuildPalette(canvas, slots);
  setup.tileEntry = {slots[0]->parent(), &palette};
  // A cookie carried off the plate is drawn over everything.
  auto& carried = canvas.CreateChild("Carried");
  setup.carried = &carried;
  plate.AddComponent<engine::AudioSource>();
  auto& drag = plate.AddComponent<SharePlate>();
  drag.cookies = setup.plate;
  drag.carried = &carried;
  drag.setup = &setup;
  drag.clip = {engine::Resources::LoadAudioClip("Wumblers/Sounds/pickup"),
               engine::Resources::LoadAudioClip("Wumblers/Sounds/drop")};
}

}  // namespace wumblers
