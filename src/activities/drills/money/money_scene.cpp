#include "src/activities/drills/money/money_scene.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/activities/answers/number_palette.h"
#include "src/activities/drills/money/money_setup.h"
#include "src/shell/activity_scene.h"
#include "src/shell/ui_kit.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

constexpr engine::Color kWall = engine::Color::Hex(0xfff1d6);
constexpr engine::Color kTrayWood = engine::Color::Hex(0x8a5a3c);
constexpr engine::Vector2 kPurseSize{600.0f, 460.0f};
constexpr float kSmallestPiece = 112.0f;  // the smallest side of any piece: a one-unit coin

// Where everything stands: side by side on a screen on its side; upright, in one column from
// the price down to the tray below the purse.
struct Arrangement {
  engine::Vector2 table, tableSize, slots, card, cardBesidePaid, paid, purse, purseSize, tray, mascot;
  float trayWidth;
  float tableScale;

  static Arrangement ForScreen() {
    if (!engine::Canvas::Upright()) {
      return {.table = {-250.0f, 20.0f},
              .tableSize = {760.0f, 560.0f},
              .slots = {380.0f, -40.0f},
              .card = {380.0f, 250.0f},
              .cardBesidePaid = {380.0f, 250.0f},
              .paid = {380.0f, 10.0f},
              .purse = {-280.0f, 60.0f},
              .purseSize = kPurseSize,
              .tray = {-60.0f, -380.0f},
              .mascot = {580.0f, -200.0f},
              .trayWidth = std::min(1300.0f, engine::Canvas::SafeArea().width - 500.0f),
              .tableScale = 1.3f};
    }
    // Taller screens spread the column: the price higher, the tray lower.
    const float height = engine::Canvas::SafeArea().height;
    const float top = std::max(540.0f, height * 0.24f);
    return {.table = {0.0f, 250.0f},
            .tableSize = {1200.0f, 600.0f},
            .slots = {0.0f, -240.0f},
            .card = {0.0f, top},
            .cardBesidePaid = {-220.0f, top},
            .paid = {260.0f, top},
            .purse = {0.0f, std::max(140.0f, height * 0.06f)},
            .purseSize = {700.0f, 520.0f},
            .tray = {0.0f, std::min(-400.0f, -height * 0.22f)},
            .mascot = {520.0f, std::min(-130.0f, -height * 0.1f)},
            .trayWidth = engine::Canvas::SafeArea().width - 60.0f,
            .tableScale = 1.7f};
  }
};

engine::GameObject& Hidden(engine::GameObject& object) {
  object.SetActive(false);
  return object;
}

}  // namespace

void MoneyScene::Build(engine::Scene& scene) {
  auto& canvas = ActivityScene::Begin(scene, "sprites/ui/background_menu", kWall);
  auto& setup = ActivityScene::Controller<MoneySetup>(scene, "MoneySetup", "levels/Money");
  const Arrangement at = Arrangement::ForScreen();
  // Every piece on the tray is a finger's size or more; their sizes keep their proportions.
  setup.pieceScale = std::max(1.0f, UiKit::Finger(kSmallestPiece) / kSmallestPiece);

  auto& table = canvas.CreateChild("Table");
  table.SetLocalPosition(at.table);
  table.SetSizeDelta(at.tableSize);
  setup.table = &table;
  setup.questionParent = &table;
  setup.tableScale = at.tableScale;

  auto& card = Hidden(UiKit::Picture(canvas, "PriceCard", "sprites/tiles/question_card", {400.0f, 170.0f},
                                     at.card, engine::Color::white()));
  card.GetComponent<engine::Image>()->SetRaycastTarget(false);
  setup.priceCard = &card;
  setup.cardAlone = at.card;
  setup.cardBesidePaid = at.cardBesidePaid;
  setup.priceText =
      &UiKit::Label(card, "Price", "", 100.0f, {360.0f, 150.0f}, {0.0f, 4.0f}, engine::Color::Hex(0xff6f3c));
  UiKit::Label(card, "Caption", Tr("Price"), 44.0f, {400.0f, 60.0f}, {0.0f, 120.0f});
  auto& paid = Hidden(canvas.CreateChild("Paid"));
  paid.SetLocalPosition(at.paid);
  paid.SetSizeDelta({300.0f, 160.0f});
  UiKit::Label(paid, "Caption", Tr("Paid"), 44.0f, {400.0f, 60.0f}, {0.0f, 120.0f});
  setup.paid = &paid;

  auto& purse = Hidden(UiKit::Picture(canvas, "Purse", "sprites/money/purse", at.purseSize, at.purse,
                                      engine::Color::Hex(0xd98b5f)));
  purse.GetComponent<engine::Image>()->SetRaycastTarget(false);
  auto& coins = purse.CreateChild("Coins");
  coins.SetLocalPosition({0.0f, -at.purseSize.y * 0.1f});
  coins.SetSizeDelta({at.purseSize.x * 0.78f, at.purseSize.y * 0.55f});
  setup.purse = &purse;

  const float trayHeight = kSmallestPiece * setup.pieceScale * 1.5f + 60.0f;
  auto& tray = Hidden(UiKit::Picture(canvas, "Tray", "sprites/ui/button_pill", {at.trayWidth, trayHeight},
                                     at.tray, kTrayWood));
  tray.GetComponent<engine::Image>()->SetColor(kTrayWood);
  tray.GetComponent<engine::Image>()->SetRaycastTarget(false);
  tray.CreateChild("Pieces");
  setup.tray = &tray;
  setup.trayRoom = at.trayWidth;

  NumberPalette::Slots slots = NumberPalette::BuildSlots(canvas, at.slots);
  ActivityScene::Finish(scene, canvas, setup, {.mascot = at.mascot, .mascotSize = 200.0f});
  engine::GameObject& palette = NumberPalette::BuildPalette(canvas, slots);
  setup.tileEntry = {slots[0]->parent(), &palette};
}

}  // namespace wumblers
