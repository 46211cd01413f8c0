#include "src/activities/drills/cookies/cookies_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/activities/answers/number_palette.h"
#include "src/activities/drills/cookies/cookie_setup.h"
#include "src/shell/activity_scene.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

namespace {

constexpr engine::Color kWall = engine::Color::Hex(0xfde3c4);
constexpr engine::Vector2 kPlate{-200.0f, -60.0f};
constexpr float kPlateSize = 560.0f;
constexpr float kCookieSize = 76.0f;  // 20 cookies fit in four rows of five on the plate
// The paw animations slide 340 units up (the first paw, from below the plate) and down (the
// other, from above). The paws are long enough that the ends of their arms stay hidden, below
// the palette's tray and under the question card, all through the reach.
constexpr float kPawReach = 340.0f;
constexpr engine::Vector2 kPawSize{540.0f, 330.0f};  // a little slimmer than the art, to leave the plate free
constexpr float kPalmOffset = 84.0f;  // from the paw picture's centre to its palm, along the arm

struct QuestionLine {
  engine::Text* q1;
  engine::Text* op;
  engine::Text* q2;
  engine::GameObject* qBG;
};

// The card sits below the top bar of the screen (menu button, level badge, stars), clear of
// them at 4:3, with room for two-digit numbers and a two-digit result.
QuestionLine BuildQuestionLine(engine::GameObject& canvas) {
  auto& card = UiKit::Picture(canvas, "QuestionCard", "sprites/tiles/question_card", {700.0f, 180.0f},
                              {0.0f, 300.0f}, engine::Color::white());
  card.GetComponent<engine::Image>()->SetRaycastTarget(false);
  QuestionLine line{};
  line.q1 = &UiKit::Label(card, "q1", "", 100.0f, {150.0f, 150.0f}, {-215.0f, 4.0f});
  line.op =
      &UiKit::Label(card, "op", "", 100.0f, {70.0f, 150.0f}, {-115.0f, 4.0f}, engine::Color::Hex(0xff6fa8));
  line.q2 = &UiKit::Label(card, "q2", "", 100.0f, {150.0f, 150.0f}, {-15.0f, 4.0f});
  UiKit::Label(card, "Equals", "=", 100.0f, {70.0f, 150.0f}, {85.0f, 4.0f});
  auto& result = card.CreateChild("Result");
  result.SetLocalPosition({215.0f, 0.0f});
  result.SetSizeDelta({170.0f, 170.0f});
  UiKit::Picture(result, "Badge", "sprites/tiles/result_badge", {170.0f, 170.0f}, {0.0f, 0.0f},
                 engine::Color::Hex(0x7ed957));
  // Sized for two digits inside the badge's circle.
  UiKit::OutlinedLabel(result, "Answer", "", 80.0f, {150.0f, 150.0f}, {0.0f, 6.0f});
  for (const auto& child : result.children()) child->SetActive(false);
  line.qBG = &result;
  return line;
}

engine::GameObject& BuildPlate(engine::GameObject& canvas) {
  auto& plate = UiKit::Picture(canvas, "Plate", "sprites/cookies/plate", {kPlateSize, kPlateSize}, kPlate,
                               engine::Color::white());
  plate.GetComponent<engine::Image>()->SetRaycastTarget(false);
  auto& cookies = plate.CreateChild("Cookies");
  cookies.SetSizeDelta({400.0f, 320.0f});
  auto& grid = cookies.AddComponent<engine::GridLayout>();
  grid.cellSize = {kCookieSize + 4.0f, kCookieSize + 4.0f};
  grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
  grid.constraintCount = 5;
  return cookies;
}

engine::Prefab CookieTemplate() {
  return engine::Prefab([] {
    auto cookie = engine::GameObject::Create("Cookie");
    cookie->SetSizeDelta({kCookieSize, kCookieSize});
    cookie->AddComponent<engine::Image>().SetRaycastTarget(false);
    return cookie;
  });
}

// Keeps the upper paw's arm from showing above the question card it reaches out from (it would
// run up behind the top bar): the picture is cut where the arm passes the card's top, as the
// paw moves. The arm is the picture's right end, stood up by a quarter turn.
class ArmBehindCard : public engine::Behaviour {
 public:
  static constexpr float kInset = 20.0f;  // the card's transparent margin and its border
  engine::Ref<engine::GameObject> card;

  void LateUpdate() override {
    engine::GameObject* cover = card.get();
    auto* image = GetComponent<engine::Image>();
    if (!cover || !image) return;
    const engine::Rect r = gameObject().rect();
    const engine::Matrix2D paw = gameObject().localToWorld();
    const float palm = paw.MultiplyPoint({r.xMin(), r.center().y}).y;
    const float end = paw.MultiplyPoint({r.xMax(), r.center().y}).y;
    if (end - palm < 1e-3f) return;
    const float top = cover->localToWorld().MultiplyPoint({0.0f, cover->rect().yMax() - kInset}).y;
    image->fillAmount = std::clamp((top - palm) / (end - palm), 0.0f, 1.0f);
  }
};

// `side` -1: the paw of the first group, below the plate; +1: the other one, above it. The
// pictures reach in from the left and the right; a quarter turn makes them reach up and down.
engine::Animator& BuildPaw(engine::GameObject& canvas, const char* name, const char* sprite,
                           const char* controller, float side) {
  // Its palm (child 0, the held cookie) rests kPawReach from the plate's middle.
  engine::Vector2 centre{kPlate.x, kPlate.y + side * (kPawReach + kPalmOffset)};
  auto& paw = UiKit::Picture(canvas, name, sprite, kPawSize, centre);
  paw.SetLocalRotation(90.0f);
  paw.GetComponent<engine::Image>()->SetRaycastTarget(false);
  auto& held = UiKit::Picture(paw, "HeldCookie", "sprites/cookies/cookie", {90.0f, 90.0f},
                              {-side * kPalmOffset, 0.0f});
  held.GetComponent<engine::Image>()->SetRaycastTarget(false);
  auto& animator = paw.AddComponent<engine::Animator>();
  animator.SetController(engine::Resources::LoadController(controller));
  return animator;
}

CookieSetup& BuildController(engine::Scene& scene) {
  auto& setup = ActivityScene::Controller<CookieSetup>(scene, "CookieSetup", "levels/Cookies");
  // The two groups of a sum look different, so the child sees its two parts on the plate.
  setup.cookiesDown = {engine::Resources::LoadSprite("sprites/cookies/cookie")};
  setup.cookiesUp = {engine::Resources::LoadSprite("sprites/cookies/cookie_chocolate")};
  setup.missingCookies = {engine::Resources::LoadSprite("sprites/cookies/cookie_missing")};
  setup.cookie = CookieTemplate();
  return setup;
}

}  // namespace

void CookiesScene::Build(engine::Scene& scene) {
  auto& canvas = ActivityScene::Begin(scene, "sprites/ui/background_kitchen", kWall);
  CookieSetup& setup = BuildController(scene);

  setup.questionParent = &BuildPlate(canvas);
  setup.pawDown = &BuildPaw(canvas, "PawDown", "sprites/cookies/paw_down", "Animations/PawDown", -1.0f);
  setup.pawUp = &BuildPaw(canvas, "PawUp", "sprites/cookies/paw_up", "Animations/PawUp", 1.0f);
  // Drawn over the upper paw's arm.
  QuestionLine line = BuildQuestionLine(canvas);
  setup.pawUp->gameObject().AddComponent<ArmBehindCard>().card = line.q1->gameObject().parent();
  setup.q1 = line.q1;
  setup.op = line.op;
  setup.q2 = line.q2;
  setup.qBG = line.qBG;

  NumberPalette::Slots slots = NumberPalette::BuildSlots(canvas, {465.0f, -60.0f});
  ActivityScene::Finish(scene, canvas, setup, {.mascot = {520.0f, 175.0f}, .mascotSize = 230.0f});
  NumberPalette::BuildPalette(canvas, slots);
}

}  // namespace wumblers
