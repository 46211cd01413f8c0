#include "src/activities/sequence/froggy_hop/froggy_hop_scene.h"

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
#include "src/activities/sequence/froggy_hop/frog.h"
#include "src/activities/sequence/froggy_hop/hop_build.h"
#include "src/shell/activity_scene.h"
#include "src/shell/number_text.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

namespace {

constexpr engine::Color kWater = engine::Color::Hex(0x9fdcf0);
constexpr int kRows = 4;  // three take pads, the last carries the frog
constexpr float kRowHeight = 170.0f;
constexpr float kRowGap = 10.0f;
constexpr float kRowWidth = 1000.0f;
constexpr engine::Vector2 kRowsCentre{0.0f, -150.0f};
constexpr float kPadX[4] = {-330.0f, -110.0f, 110.0f, 330.0f};
constexpr engine::Vector2 kPadSize{200.0f, 140.0f};
// The question card sits clear below the row of ten (smaller) stars and the buttons beside the
// level badge, even at 4:3 where they reach over it, and clear above the pads of the first row.
constexpr float kQuestionY = 312.0f;
constexpr engine::Vector2 kCardSize{640.0f, 160.0f};
constexpr float kLabelHeight = 140.0f;
constexpr float kStarSize = 60.0f;
// The pond on this screen: the pads at least a finger's height (scaled evenly), the rows and
// the pads as far apart as that needs. A taller pond grows downwards, below the question.
struct Pond {
  float padScale, rowHeight, padPitch;
  engine::Vector2 centre;

  static Pond ForScreen() {
    Pond pond{};
    pond.padScale = UiKit::Finger(kPadSize.y) / kPadSize.y;
    pond.rowHeight = std::max(kRowHeight, kPadSize.y * pond.padScale + kRowGap);
    pond.padPitch = std::max(1.0f, (kPadSize.x * pond.padScale + 20.0f) / (kPadX[2] - kPadX[1]));
    pond.centre = {kRowsCentre.x, kRowsCentre.y - (pond.height() - Height(kRowHeight)) / 2.0f};
    return pond;
  }
  static float Height(float row) { return kRows * row + (kRows - 1) * kRowGap; }
  float height() const { return Height(rowHeight); }
  // The middle of the last row, where the frog starts.
  float lastRowY() const { return centre.y - height() / 2.0f + rowHeight / 2.0f; }
};

// A picture that takes no taps, so it can lie over a button without blocking it.
engine::GameObject& Decoration(engine::GameObject& parent, std::string name, const std::string& sprite,
                               engine::Vector2 size, engine::Vector2 position) {
  auto& picture = UiKit::Picture(parent, std::move(name), sprite, size, position);
  picture.GetComponent<engine::Image>()->SetRaycastTarget(false);
  return picture;
}

struct QuestionCard {
  engine::Text* q1;
  engine::Text* q2;
  engine::Text* a;
};

QuestionCard BuildQuestionCard(engine::GameObject& canvas) {
  auto& card =
      Decoration(canvas, "QuestionCard", "sprites/tiles/question_card", kCardSize, {0.0f, kQuestionY});
  QuestionCard labels{};
  // One even row, clear of the card's inner border even for "11 × 10 = 110".
  labels.q1 = &UiKit::Label(card, "q1", "", 92.0f, {124.0f, kLabelHeight}, {-200.0f, 4.0f});
  UiKit::Label(card, "Times", NumberText::kTimes, 100.0f, {64.0f, kLabelHeight}, {-108.0f, 4.0f},
               engine::Color::Hex(0x2ea84a));
  labels.q2 = &UiKit::Label(card, "q2", "", 92.0f, {124.0f, kLabelHeight}, {-16.0f, 4.0f});
  UiKit::Label(card, "Equals", "=", 100.0f, {64.0f, kLabelHeight}, {76.0f, 4.0f});
  labels.a = &UiKit::Label(card, "a", "?", 92.0f, {150.0f, kLabelHeight}, {185.0f, 4.0f},
                           engine::Color::Hex(0xff6fa8));
  return labels;
}

// The equation of a solved question, shown over the card for a moment.
engine::GameObject& BuildEquation(engine::GameObject& canvas) {
  auto& banner =
      Decoration(canvas, "Equation", "sprites/froggy/leaf_banner", {640.0f, 176.0f}, {0.0f, kQuestionY});
  UiKit::OutlinedLabel(banner, "Text", "", 100.0f, {560.0f, kLabelHeight}, {0.0f, 4.0f});
  banner.SetActive(false);
  return banner;
}

// A lily pad: the leaf (the tap target) with the splash ring and the number above it.
engine::GameObject& BuildPad(engine::GameObject& row, int k, Frog& frog, const Pond& pond) {
  auto& pad = row.CreateChild("Pad" + std::to_string(k));
  pad.SetSizeDelta(kPadSize);
  pad.SetLocalPosition({kPadX[k] * pond.padPitch, 0.0f});
  pad.SetLocalScale({pond.padScale, pond.padScale, 1.0f});
  auto& leaf = UiKit::Picture(pad, "Leaf", "sprites/froggy/lily_pad", kPadSize, {0.0f, 0.0f});
  auto& ripple = Decoration(leaf, "Ripple", "sprites/froggy/ripple", {240.0f, 160.0f}, {0.0f, 0.0f});
  ripple.GetComponent<engine::Image>()->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
  auto& holder = leaf.CreateChild("Sign");
  holder.SetSizeDelta({160.0f, 100.0f});
  holder.SetLocalPosition({0.0f, 8.0f});
  UiKit::OutlinedLabel(holder, "Number", "", 76.0f, {170.0f, 100.0f}, {0.0f, 0.0f});

  auto& animator = pad.AddComponent<engine::Animator>();
  animator.SetController(engine::Resources::LoadController("Animations/LilyPad"));
  auto& button = pad.AddComponent<engine::Button>();
  engine::Ref<Frog> frogRef(&frog);
  engine::Ref<engine::GameObject> padRef(&pad);
  button.AddListener([frogRef, padRef] { frogRef->CheckAns(*padRef); });
  pad.SetActive(false);
  return pad;
}

engine::GameObject& BuildRows(engine::GameObject& canvas, Frog& frog, const Pond& pond) {
  auto& rows = canvas.CreateChild("Pond");
  rows.SetLocalPosition(pond.centre);
  rows.SetSizeDelta({kRowWidth, pond.height()});
  auto& layout = rows.AddComponent<engine::VerticalLayout>();
  layout.spacing = {0.0f, kRowGap};
  auto controller = engine::Resources::LoadController("Animations/HopRow");
  for (int i = 0; i < kRows; ++i) {
    auto& row = rows.CreateChild("Row" + std::to_string(i));
    row.SetSizeDelta({kRowWidth, pond.rowHeight});
    row.SetTag(std::to_string(i));
    for (int k = 0; k < 4; ++k) BuildPad(row, k, frog, pond);
    row.AddComponent<engine::Animator>().SetController(controller);
  }
  return rows;
}

// The finish: a flowery bank on the left, shown for the last question.
engine::GameObject& BuildFinish(engine::GameObject& canvas) {
  auto& bank = Decoration(canvas, "Finish", "sprites/froggy/finish", {280.0f, 240.0f}, {-580.0f, 110.0f});
  // An empty object that marks where the last hop ends. Frog finds it as child 0 of the bank.
  auto& landing = bank.CreateChild("Landing");
  landing.SetLocalPosition({-10.0f, -40.0f});
  bank.SetActive(false);
  return bank;
}

Frog& BuildFrog(engine::GameObject& canvas, const Pond& pond) {
  auto& frog = canvas.CreateChild("Frog");
  frog.SetSizeDelta({180.0f, 160.0f});
  frog.SetLocalPosition({0.0f, pond.lastRowY() + Frog::kAbovePad.y * engine::Canvas::kUnitsPerWorldUnit});
  Decoration(frog, "Shadow", "sprites/froggy/shadow", {130.0f, 40.0f}, {0.0f, -62.0f});
  auto& body = Decoration(frog, "Body", "sprites/froggy/frog", {180.0f, 160.0f}, {0.0f, 0.0f});
  body.AddComponent<engine::Animator>().SetController(
      engine::Resources::LoadController("Animations/FrogBody"));
  frog.AddComponent<engine::AudioSource>();
  auto& behaviour = frog.AddComponent<Frog>();
  behaviour.clips = {engine::Resources::LoadAudioClip("Wumblers/Sounds/jump"),
                     engine::Resources::LoadAudioClip("Wumblers/Sounds/splash")};
  return behaviour;
}

}  // namespace

void FroggyHopScene::Build(engine::Scene& scene) {
  auto& canvas = ActivityScene::Begin(scene, "sprites/froggy/background", kWater);
  auto& hop = ActivityScene::Controller<HopBuild>(scene, "HopBuild", "levels/FroggyHop");

  const Pond pond = Pond::ForScreen();
  QuestionCard card = BuildQuestionCard(canvas);
  hop.q1 = card.q1;
  hop.q2 = card.q2;
  hop.startPoint =
      &Decoration(canvas, "Log", "sprites/froggy/log", {260.0f, 120.0f}, {0.0f, pond.lastRowY() - 10.0f});

  // The frog is built first (the pads call it) and drawn last.
  Frog& frog = BuildFrog(canvas, pond);
  hop.ansParent = &BuildRows(canvas, frog, pond);
  frog.end = &BuildFinish(canvas);
  frog.gameObject().SetAsLastSibling();
  frog.ans = &BuildEquation(canvas);
  frog.q1 = card.q1;
  frog.q2 = card.q2;
  frog.a = card.a;

  ActivityScene::Finish(scene, canvas, hop,
                        {.mascot = {590.0f, -300.0f},
                         .mascotSize = 220.0f,
                         .stars = HopBuild::kQuestions,
                         .starSize = kStarSize});
}

}  // namespace wumblers
