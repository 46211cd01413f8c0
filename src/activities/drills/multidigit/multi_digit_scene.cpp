#include "src/activities/drills/multidigit/multi_digit_scene.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/activities/drills/multidigit/multi_digit_setup.h"
#include "src/activities/drills/multidigit/number_ans.h"
#include "src/glyphs/input/cast_after_pause.h"
#include "src/glyphs/input/glyph_draw_input.h"
#include "src/handwriting/drawing_pad.h"
#include "src/handwriting/sample_listener.h"
#include "src/shell/activity_scene.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

namespace {

using Orvik::GlyphRecognition::DigitCast;
using Orvik::GlyphRecognition::DrawingPad;
using Orvik::GlyphRecognition::GlyphMatchPtr;

constexpr engine::Color kWall = engine::Color::Hex(0xfff1d6);
constexpr engine::Color kChalk = engine::Color::Hex(0xfffdf5);
// The question, the answer and the keys take the middle and right of the safe area, the pad
// its left, the mascot the bottom right.
constexpr float kColumn = 120.0f;
constexpr engine::Vector2 kBoard{kColumn, 280.0f};
constexpr engine::Vector2 kAnswerLine{kColumn, 75.0f};
constexpr float kKeyRows[] = {-125.0f, -260.0f};
constexpr float kKeyPitch = 140.0f;
constexpr float kKeySize = 124.0f;
constexpr engine::Vector2 kCheck{kColumn, -420.0f};
constexpr engine::Vector2 kPad{-495.0f, -40.0f};
constexpr engine::Vector2 kPadSize{430.0f, 345.0f};  // room for three digits
constexpr engine::Vector2 kPadControls{-495.0f, -370.0f};
constexpr engine::Vector2 kMascot{610.0f, -260.0f};

// Where everything stands: the keys at least a finger's size; upright, in one column from the
// question down to the pad, the mascot beside the check button.
struct Arrangement {
  engine::Vector2 board, answerLine, check, pad, padControls, mascot;
  float keysX, keyRows[2], key, pitch;

  static Arrangement ForScreen() {
    Arrangement a{};
    a.key = UiKit::Finger(kKeySize);
    a.pitch = std::max(kKeyPitch, a.key + 16.0f);
    if (!engine::Canvas::Upright()) {
      // Larger keys grow to the right, clear of the pad, and down; the mascot and the check
      // button make room.
      const float keysX = kColumn + 2.0f * (a.pitch - kKeyPitch);
      const float secondRow = kKeyRows[0] - std::max(kKeyRows[0] - kKeyRows[1], a.pitch - 4.0f);
      const engine::Vector2 check{kColumn, std::min(kCheck.y, secondRow - a.key / 2.0f - 85.0f)};
      const engine::Vector2 mascot{std::max(kMascot.x, keysX + 2.0f * a.pitch + a.key / 2.0f + 110.0f),
                                   kMascot.y};
      return {kBoard, kAnswerLine, check, kPad, kPadControls, mascot, keysX, {kKeyRows[0], secondRow},
              a.key,  a.pitch};
    }
    a.board = {0.0f, kBoard.y};
    a.answerLine = {0.0f, kAnswerLine.y};
    a.keysX = 0.0f;
    a.keyRows[0] = kKeyRows[0];
    a.keyRows[1] = kKeyRows[0] - std::max(kKeyRows[0] - kKeyRows[1], a.pitch);
    a.check = {0.0f, a.keyRows[1] - a.key / 2.0f - 95.0f};
    a.pad = {0.0f, a.check.y - 115.0f - kPadSize.y / 2.0f};
    a.padControls = {a.pad.x + kPadSize.x / 2.0f + 130.0f, a.pad.y};
    a.mascot = {-560.0f, a.check.y};
    return a;
  }
};

// The chalkboard with the first number, the operator, the second number and "=".
void BuildQuestion(engine::GameObject& canvas, MultiDigitSetup& setup, const Arrangement& at) {
  auto& board = UiKit::Picture(canvas, "Question", "sprites/multidigit/board", {880.0f, 240.0f}, at.board);
  board.GetComponent<engine::Image>()->SetRaycastTarget(false);
  setup.num1 = &UiKit::Label(board, "Num1", "", 120.0f, {300.0f, 150.0f}, {-200.0f, 4.0f}, kChalk);
  setup.op = &UiKit::Label(board, "Op", "", 120.0f, {100.0f, 150.0f}, {-20.0f, 4.0f}, kChalk);
  setup.num2 = &UiKit::Label(board, "Num2", "", 120.0f, {300.0f, 150.0f}, {160.0f, 4.0f}, kChalk);
  UiKit::Label(board, "Equals", "=", 120.0f, {100.0f, 150.0f}, {340.0f, 4.0f}, kChalk);
}

engine::Text& BuildAnswerLine(engine::GameObject& canvas, NumberAns& ans, const Arrangement& at) {
  auto& line = UiKit::Picture(canvas, NumberAns::kAnswerName, "sprites/multidigit/answer_line",
                              {500.0f, 160.0f}, at.answerLine);
  line.GetComponent<engine::Image>()->SetRaycastTarget(false);
  auto& text = UiKit::Label(line, "Answer", "", 120.0f, {460.0f, 150.0f}, {0.0f, 8.0f});
  text.SetColor(engine::Color::Hex(0x1f6fb2));
  auto& wipe =
      UiKit::PictureButton(line, "Wipe", "sprites/multidigit/wipe_button", {176.0f, 110.0f}, {350.0f, 0.0f});
  UiKit::ClickSoundOnTap(wipe);
  wipe.AddListener([&ans] { ans.Wipe(); });
  return text;
}

void BuildDigits(engine::GameObject& canvas, NumberAns& ans, const Arrangement& keys) {
  auto& row = canvas.CreateChild(NumberAns::kDigitsName);
  for (int d = 0; d < 10; ++d) {
    const int digit = (d + 1) % 10;  // 1 to 9, then 0, as on a phone's keypad
    const engine::Vector2 at{keys.keysX + (d % 5 - 2) * keys.pitch, keys.keyRows[d / 5]};
    auto& key = UiKit::PictureButton(row, std::to_string(digit), "sprites/tiles/palette_key",
                                     {kKeySize, kKeySize}, at);
    UiKit::OutlinedLabel(key.gameObject(), "Digit", std::to_string(digit), 80.0f * keys.key / kKeySize,
                         {keys.key, keys.key}, {0.0f, 6.0f});
    UiKit::ClickSoundOnTap(key);
    engine::GameObject* object = &key.gameObject();
    key.AddListener([&ans, object] { ans.AddTextToAns(*object); });
  }
}

}  // namespace

void MultiDigitScene::Build(engine::Scene& scene) {
  auto& canvas = ActivityScene::Begin(scene, "sprites/ui/background_classroom", kWall);

  auto& ans = ActivityScene::Controller<NumberAns>(scene, "MultiDigit");
  auto& controller = ans.gameObject();
  // Made inactive so that the setup is created (and shows its first question) only once the
  // labels are set.
  controller.SetActive(false);
  auto& setup = controller.AddComponent<MultiDigitSetup>();
  setup.path = "levels/MultiDigit";
  const Arrangement at = Arrangement::ForScreen();
  BuildQuestion(canvas, setup, at);
  ans.num1 = setup.num1;
  ans.num2 = setup.num2;
  ans.op = setup.op;
  ans.c_Ans = &BuildAnswerLine(canvas, ans, at);
  BuildDigits(canvas, ans, at);
  auto& check = UiKit::PictureButton(canvas, NumberAns::kCheckName, "sprites/multidigit/check_button",
                                     {240.0f, 150.0f}, at.check);
  UiKit::ClickSoundOnTap(check);
  check.AddListener([&ans] { ans.CheckAns(); });

  // What is written on the pad is read once the child pauses, a digit or several side by side;
  // the digits read join the answer line, and the pad is ready for the next: no done control
  // beside the check button.
  auto pad = DrawingPad::Build(canvas, at.pad, kPadSize, at.padControls, nullptr);
  pad.done.gameObject().SetActive(false);
  pad.wipe.gameObject().SetLocalPosition({0.0f, 0.0f});
  pad.pad.gameObject().AddComponent<Orvik::GlyphRecognition::CastAfterPause>().pad = &pad.pad;
  ans.listener = &pad.listener;
  ans.pad = &pad.pad;
  pad.pad.OnGlyphCast.Add(
      &ans, [&ans, &input = pad.pad, &listener = pad.listener](int, const GlyphMatchPtr& match) {
        if (!match || !(match->Cost() < match->Threshold()) || !match->target) return;
        ans.AddDigit(match->target->name, input.castedGlyph);
        listener.Clear();
      });
  // A number read whole joins the line, left to right. A refused digit fades alone and the
  // others stay written on the pad (SampleListener), to join with it once it is written again.
  pad.pad.OnNumberCast.Add(&ans, [&ans, &listener = pad.listener](const std::vector<DigitCast>& digits) {
    for (const DigitCast& digit : digits)
      if (!digit.reading.accepted || digit.reading.digit < 0) return;
    for (const DigitCast& digit : digits) ans.AddDigit(std::to_string(digit.reading.digit), digit.points);
    listener.Clear();
  });

  ActivityScene::Finish(scene, canvas, ans, {.mascot = at.mascot, .mascotSize = 200.0f});
  controller.SetActive(true);
}

}  // namespace wumblers
