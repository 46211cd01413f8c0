#include "src/activities/sequence/number_line/number_line_scene.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/activities/sequence/number_line/answer_setup.h"
#include "src/activities/sequence/number_line/draggable_answer.h"
#include "src/activities/sequence/number_line/light_setup.h"
#include "src/activities/sequence/number_line/placement.h"
#include "src/shell/activity_scene.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

namespace {

constexpr engine::Color kSky = engine::Color::Hex(0xdff4ff);
constexpr float kStep = Light_Setup::kStep;
constexpr float kRuleY = 40.0f;                         // the line with its ticks, in the question's space
constexpr float kBlocksY = kRuleY + 10.0f + kStep / 2;  // the blocks stand on the line
constexpr float kFirstTickX = Light_Setup::kStartTickX - kStep;
constexpr float kDropWidth = kStep * NumberLineScene::kTicks;
constexpr engine::Vector2 kBoard{-25.0f, 125.0f};
constexpr engine::Vector2 kBoardSize{1120.0f, 290.0f};
constexpr float kBoardBottom = kBoard.y - kBoardSize.y / 2.0f;
constexpr float kPoolY = -265.0f;  // the pool of bars, the check button and the mascot
constexpr float kPoolGap = 30.0f;  // at least, from the board to the pool's first row
constexpr float kEdgeMargin = 20.0f;
constexpr float kLargestZoom = 1.2f;
constexpr float kCheckX = 565.0f;
constexpr float kCheckSize = 190.0f;
constexpr float kMascotX = -590.0f;
constexpr float kMascotSize = 200.0f;

using Sprites = Light_Setup::Sprites;

// Light goes first and dark second, because AnswerSetup and Placement pick the sprites by index.
Sprites Blocks(const std::string& colour, const char* suffix) {
  return {engine::Resources::LoadSprite("sprites/numberline/block_" + colour + "_light" + suffix),
          engine::Resources::LoadSprite("sprites/numberline/block_" + colour + "_dark" + suffix)};
}

engine::Prefab BlockTemplate() {
  return engine::Prefab([] {
    auto block = engine::GameObject::Create("Block");
    block->SetSizeDelta({kStep, kStep});
    block->AddComponent<engine::Image>();
    return block;
  });
}

struct Equation {
  engine::Text* start;
  engine::Text* target;
  engine::Text* answer;
};

// "start + ? = target"; the answer is child 3 of the card.
Equation BuildEquation(engine::GameObject& canvas) {
  auto& card = UiKit::Picture(canvas, "Equation", "sprites/tiles/question_card", {600.0f, 130.0f},
                              {0.0f, 335.0f}, engine::Color::white());
  card.GetComponent<engine::Image>()->SetRaycastTarget(false);
  Equation e{};
  e.start = &UiKit::Label(card, "Start", "", 96.0f, {140.0f, 130.0f}, {-210.0f, 4.0f});
  UiKit::Label(card, "Plus", "+", 96.0f, {70.0f, 130.0f}, {-110.0f, 4.0f}, engine::Color::Hex(0xff6fa8));
  e.target = &UiKit::Label(card, "Target", "", 96.0f, {140.0f, 130.0f}, {205.0f, 4.0f});
  // Created after Target although it stands to its left: Light_Setup writes the 0 of a zero answer
  // to child 3, so the order of these calls must not follow the order on screen.
  e.answer = &UiKit::Label(card, "Answer", "?", 96.0f, {140.0f, 130.0f}, {-5.0f, 4.0f},
                           engine::Color::Hex(0x9b6bff));
  UiKit::Label(card, "Equals", "=", 96.0f, {70.0f, 130.0f}, {100.0f, 4.0f});
  return e;
}

engine::GameObject& BuildTicks(engine::GameObject& question) {
  // Light_Setup takes child 0 of the question for the ticks, so this must be the first child
  // created there; the label must likewise stay the first child of its tick.
  auto& ticks = question.CreateChild("Ticks");
  for (int i = 0; i < NumberLineScene::kTicks; ++i) {
    auto& tick = UiKit::Picture(ticks, "Tick" + std::to_string(i), "sprites/numberline/tick", {14.0f, 40.0f},
                                {kFirstTickX + kStep * i, kRuleY});
    tick.GetComponent<engine::Image>()->SetRaycastTarget(false);
    UiKit::Label(tick, "Number", "", 46.0f, {kStep, 56.0f}, {0.0f, -46.0f});
  }
  return ticks;
}

Placement& BuildLine(engine::GameObject& question, const engine::Prefab& block) {
  auto& line = question.CreateChild("Line");
  line.SetLocalPosition({0.0f, kBlocksY});
  // DropPlace has to stay child 0 of the line: Placement takes child 1 to be the dropped bar.
  auto& drop = line.CreateChild("DropPlace");
  drop.SetPivot({0.0f, 0.5f});
  drop.SetSizeDelta({kDropWidth, kStep * 2});
  drop.SetLocalPosition({kFirstTickX, 0.0f});
  auto& area = drop.AddComponent<engine::BoxTrigger>();
  area.size = {kDropWidth, kStep * 2.5f};
  area.offset = {kDropWidth / 2.0f, 0.0f};
  // The line's own block: from one before the start up to the start.
  // Its children are placed from its left edge, the pivot.
  engine::GameObject* own = engine::Instantiate(block, &drop, false);
  // Anchored to the left edge, x = 37.5 is the centre of a block spanning 0 to 75, which is -475
  // to -400 in the line's space. A dropped bar continues from there.
  own->SetAnchors({0.0f, 0.5f});
  own->SetLocalPosition({kStep / 2.0f, 0.0f});
  drop.AddComponent<engine::AudioSource>();
  return drop.AddComponent<Placement>();
}

Light_Setup& BuildQuestion(engine::GameObject& canvas, const Equation& equation, const engine::Prefab& block,
                           Placement*& placement) {
  auto& question = canvas.CreateChild("Question");
  question.SetLocalPosition({0.0f, 40.0f});
  BuildTicks(question);
  UiKit::Picture(question, "Rule", "sprites/numberline/rule", {kDropWidth + 40.0f, 22.0f},
                 {kFirstTickX + kStep * (NumberLineScene::kTicks - 1) / 2.0f, kRuleY})
      .GetComponent<engine::Image>()
      ->SetRaycastTarget(false);
  // The centre height is 87.5 + 37.5 + 49 = 174. Half the arrow's height of 82 reaches down to
  // 133, 8 above the top of the blocks at 125. Light_Setup later changes only x.
  auto& arrow = UiKit::Picture(question, "Arrow", "sprites/numberline/arrow", {72.0f, 82.0f},
                               {Light_Setup::kStartTickX, kBlocksY + kStep / 2 + 49.0f});
  arrow.GetComponent<engine::Image>()->SetRaycastTarget(false);
  placement = &BuildLine(question, block);

  auto& setup = question.AddComponent<Light_Setup>();
  // These references are assigned after AddComponent, and Light_Setup::OnCreate already uses them,
  // so it relies on running later than this.
  setup.quest = equation.start;
  setup.target = equation.target;
  setup.targetArrow = &arrow;
  // Light_Setup recolours each child of the drop place as a block, and Placement counts them to
  // find where a bar snaps, so nothing but blocks may be parented there.
  setup.blockParent = &placement->gameObject();
  return setup;
}

// Upright, the board, the equation, the line and the bars are drawn larger, as the width allows.
float Zoom() {
  if (!engine::Canvas::Upright()) return 1.0f;
  const engine::Rect safe = engine::Canvas::SafeArea();
  const float half = std::min(-safe.xMin(), safe.xMax()) - kEdgeMargin;
  return std::clamp(half / (kBoardSize.x / 2.0f - kBoard.x), 1.0f, kLargestZoom);
}

// Where the pool of bars, the check button and the mascot go (canvas units): under the board,
// lower where the rows stand a finger apart (upright, where the button goes under the pool); in
// two columns, with the button and the mascot at the sides, where four such rows would pass the
// screen's bottom (a phone on its side).
struct PoolLayout {
  float zoom = 1.0f;
  int columns = 1;
  float y = kPoolY;
  engine::Vector2 check{kCheckX, kPoolY};
  float mascotX = kMascotX;

  static PoolLayout Current() {
    PoolLayout at;
    at.zoom = Zoom();
    const float pitch = AnswerSetup::RowPitch(at.zoom) * at.zoom,
                reach = AnswerSetup::Reach(1, at.zoom).y * at.zoom;
    auto under = [&](int rows) {
      return std::min(kPoolY, kBoardBottom * at.zoom - kPoolGap -
                                  pitch * static_cast<float>(rows - 1) / 2.0f - reach / 2.0f);
    };
    at.y = under(AnswerSetup::kBars);
    at.check.y = at.y;
    const engine::Rect safe = engine::Canvas::SafeArea();
    const float bottom = at.y - pitch * (AnswerSetup::kBars - 1) / 2.0f - reach / 2.0f;
    if (at.zoom > 1.0f) at.check.y = bottom - kPoolGap - UiKit::Finger(kCheckSize) / 2.0f;
    if (bottom >= safe.yMin() + kPoolGap) return at;
    at.columns = 2;
    at.y = at.check.y = under(AnswerSetup::kBars / 2);
    at.check.x = safe.xMax() - kPoolGap - UiKit::Finger(kCheckSize) / 2.0f;
    at.mascotX = safe.xMin() + kPoolGap + kMascotSize / 2.0f;
    return at;
  }
};

void Zoomed(engine::GameObject& object, float zoom) {
  const engine::Vector3 at = object.localPosition();
  object.SetLocalPosition({at.x * zoom, at.y * zoom, at.z});
  object.SetLocalScale({zoom, zoom, 1.0f});
}

AnswerSetup& BuildBars(engine::GameObject& canvas, engine::Prefab block, const PoolLayout& at) {
  auto& pool = canvas.CreateChild("Bars");
  pool.SetLocalPosition({0.0f, at.y});
  pool.SetLocalScale({at.zoom, at.zoom, 1.0f});
  auto pickUp = engine::Resources::LoadAudioClip("Wumblers/Sounds/pickup");
  auto drop = engine::Resources::LoadAudioClip("Wumblers/Sounds/drop");
  for (int i = 0; i < AnswerSetup::kBars; ++i) {
    auto& bar = pool.CreateChild("Bar" + std::to_string(i));
    bar.SetSizeDelta(AnswerSetup::Reach(1, at.zoom));
    // The reach, clear; the blocks from its left edge.
    bar.AddComponent<engine::Image>().SetColor(engine::Color::clear());
    bar.AddComponent<engine::HorizontalLayout>().childAlignment = {0.0f, 0.5f};
    bar.AddComponent<engine::BoxTrigger>();
    bar.AddComponent<engine::MovingBody>();
    bar.AddComponent<engine::AudioSource>();
    auto& drag = bar.AddComponent<DraggableAnswer>();
    drag.picked = &bar;
    drag.a = {pickUp, drop};
  }
  auto& answers = pool.AddComponent<AnswerSetup>();
  answers.block = std::move(block);
  answers.columns = at.columns;
  answers.zoom = at.zoom;
  answers.blue = Blocks("blue", "");
  answers.green = Blocks("green", "");
  answers.lightblue = Blocks("lightblue", "");
  answers.teal = Blocks("teal", "");
  answers.pink = Blocks("pink", "");
  return answers;
}

}  // namespace

void NumberLineScene::Build(engine::Scene& scene) {
  auto& canvas = ActivityScene::Begin(scene, "sprites/numberline/background", kSky);
  auto& board =
      UiKit::Picture(canvas, "Board", "sprites/numberline/board", kBoardSize, kBoard, UiKit::kCream);
  board.GetComponent<engine::Image>()->SetRaycastTarget(false);
  Equation equation = BuildEquation(canvas);
  Placement* placement = nullptr;
  BuildQuestion(canvas, equation, BlockTemplate(), placement);
  const PoolLayout pool = PoolLayout::Current();
  for (const char* part : {"Board", "Equation", "Question"}) Zoomed(*canvas.FindChild(part), pool.zoom);
  BuildBars(canvas, BlockTemplate(), pool);

  engine::Button& check =
      UiKit::PictureButton(canvas, "Check", "sprites/numberline/check", {kCheckSize, kCheckSize}, pool.check);
  engine::GameObject* checkObject = &check.gameObject();
  check.AddListener([placement, checkObject] { placement->CheckAnswer(*checkObject); });

  placement->ans = equation.answer;
  placement->blue = Blocks("blue", "_lit");
  placement->green = Blocks("green", "_lit");
  placement->lightblue = Blocks("lightblue", "_lit");
  placement->teal = Blocks("teal", "_lit");
  placement->pink = Blocks("pink", "_lit");
  placement->Q_BG_LightOn = engine::Resources::LoadSprite("sprites/numberline/board_lit");
  placement->b_LightOn = engine::Resources::LoadSprite("sprites/numberline/check_lit");
  placement->Q_BG = board.GetComponent<engine::Image>();
  placement->clip = ActivityScene::ClickAndWin();

  ActivityScene::Finish(
      scene, canvas, *placement,
      {.mascot = {pool.mascotX, pool.y - 35.0f}, .mascotSize = kMascotSize, .stars = Placement::kQuestions},
      [placement] { placement->Exit(); });
}

}  // namespace wumblers
