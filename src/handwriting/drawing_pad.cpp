/*
 * Assembles a writing pad under a canvas and connects its parts. Build makes the paper with its
 * input component, the stroke displays, the two buttons, a listener and a drawer; the listener is
 * subscribed to the pad's casts here, the drawer in its own Start. Pads share one digit reader,
 * which ScenesReader makes on the first request and keeps for the rest of the run.
 */
#include "src/handwriting/drawing_pad.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "src/glyphs/engine/cap_stretch_stroke_graphic.h"
#include "src/glyphs/input/digit_reader.h"
#include "src/glyphs/input/glyph_draw_input.h"
#include "src/glyphs/input/sample_glyph_drawer.h"
#include "src/handwriting/learned_digits.h"
#include "src/handwriting/sample_listener.h"
#include "src/shell/ui_kit.h"

namespace Orvik::GlyphRecognition {

namespace {

constexpr engine::Color kInk = engine::Color::Hex(0x2f6fd6);    // the child's pen
constexpr engine::Color kMorph = engine::Color::Hex(0x2f9e44);  // the digit read
constexpr float kButtonSize = 150.0f;
constexpr float kButtonGap = 40.0f;
// Part of the reader's sample distance used while recording: a reader spacing of 0.05, for
// instance, would record at 0.02.
constexpr float kRecordingShare = 0.4f;

CapStretchStrokeGraphic& Ribbons(engine::GameObject& pad, const char* name, float height) {
  auto& object = pad.CreateChild(name);
  // Pad coordinates reach 0.5 at 80 % of the pad's height, in both directions, so the
  // ribbons' rectangle is that square (strokes beside it, on a wide pad, are drawn too).
  object.SetSizeDelta({height * 0.8f, height * 0.8f});
  auto& graphic = object.AddComponent<CapStretchStrokeGraphic>();
  graphic.relativeWidth = DrawingPad::kStrokeWidth;
  // The ribbons are children of the paper and lie over it, so they must not take the touches meant
  // for it.
  graphic.SetRaycastTarget(false);
  return graphic;
}

std::shared_ptr<DigitReader> scenesReader;  // made once, by the first scene that asks

}  // namespace

std::shared_ptr<DigitReader> DrawingPad::MadeScenesReader() { return scenesReader; }

std::shared_ptr<DigitReader> DrawingPad::ScenesReader() {
  std::shared_ptr<DigitReader>& reader = scenesReader;
  static bool tried = false;
  // A failure is remembered as well: if the first call finds no digits or cannot build the reader,
  // later calls return the empty pointer without another try, so callers must check for null.
  if (tried) return reader;
  tried = true;
  const auto digits = engine::Resources::Resolve(DigitReaderSettings::glyphSets[0], {".json"});
  if (!digits) {
    engine::Log::Error("Drawing pad: no stored digits at \"" +
                       std::string(DigitReaderSettings::glyphSets[0]) + "\"");
    return reader;
  }
  try {
    // Passes the folder two levels above the resolved file: for a/b/c.json that is a.
    reader =
        std::make_shared<DigitReader>(DigitReader::Default(digits->parent_path().parent_path().string()));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Drawing pad: ") + e.what());
  }
  if (reader) LearnedDigits::Load(*reader);
  return reader;
}

DrawingPad::Pieces DrawingPad::Build(engine::GameObject& canvas, engine::Vector2 centre, engine::Vector2 size,
                                     engine::Vector2 controls, engine::GameObject* numbers) {
  // The wide paper needs a width more than 1.1 times the height: 900 by 600 gets it, 620 by 600
  // does not.
  const char* paper = size.x > size.y * 1.1f ? "sprites/pad/paper_wide" : "sprites/pad/paper";
  auto& object = wumblers::UiKit::Picture(canvas, kPadName, paper, size, centre);
  auto& pad = object.AddComponent<GlyphDrawInput>();
  pad.reader = ScenesReader();
  pad.readsNumbers = true;
  pad.matchingMethod = Matching_Method::SqrDistanceDTWMatchingMethod;
  // Recorded finer than the reader's spacing: a digit of a number fills a third of the pad or
  // less, and is resampled at the reader's spacing once brought to its normal size.
  if (pad.reader) pad.sampleDistance = pad.reader->settings().sampleDistance * kRecordingShare;
  auto& morph = Ribbons(object, "Morph", size.y);
  auto& refused = Ribbons(object, "Refused", size.y);
  auto& glyph = Ribbons(object, "Glyph", size.y);
  auto& stroke = Ribbons(object, "Stroke", size.y);

  auto& drawing = canvas.CreateChild(kControlsName);
  drawing.SetLocalPosition(controls);
  drawing.SetSizeDelta({2 * kButtonSize + kButtonGap, kButtonSize});
  // The buttons' centres lie at -95 and 95: half of 150 plus 40. Each then reaches from 20 to 170
  // on its side, which fills the 340 of the row and leaves the gap of 40 in the middle.
  const float x = (kButtonSize + kButtonGap) / 2;
  auto& wipe = wumblers::UiKit::PictureButton(drawing, "Wipe", "sprites/pad/wipe", {kButtonSize, kButtonSize},
                                              {-x, 0});
  auto& done = wumblers::UiKit::PictureButton(drawing, "Done", SampleListener::kDonePicture,
                                              {kButtonSize, kButtonSize}, {x, 0});
  auto& result =
      wumblers::UiKit::OutlinedLabel(done.gameObject(), "Result", "", 96.0f, {110.0f, 110.0f}, {0, 4});
  wumblers::UiKit::ClickSoundOnTap(wipe);
  wumblers::UiKit::ClickSoundOnTap(done);
  drawing.SetActive(false);

  auto& listener = object.AddComponent<SampleListener>();
  listener.pad = &pad;
  listener.result = &result;
  listener.target = done.gameObject().GetComponent<engine::Image>();
  listener.drawing = &drawing;
  listener.numbers = numbers;
  listener.g1 = &glyph;
  listener.g2 = &stroke;
  listener.g3 = &refused;
  // The captured names are references to the components themselves, not to locals of Build, so the
  // handlers stay valid after it returns, for as long as the components exist.
  pad.OnGlyphCast.Add(&listener, [&listener](int index, const GlyphMatchPtr& match) {
    listener.GlyphCastResult(index, match);
  });
  pad.OnNumberCast.Add(
      &listener, [&listener](const std::vector<DigitCast>& digits) { listener.NumberCastResult(digits); });

  // The drawer's Start subscribes to glyphInput and applies the two materials, so these fields
  // must be set before it runs.
  auto& drawer = object.AddComponent<SampleGlyphDrawer>();
  drawer.drawingUI = &drawing;
  drawer.clear = &wipe.gameObject();
  drawer.target = &done.gameObject();
  drawer.numbers = numbers;
  drawer.glyphInput = &pad;
  drawer.targetGlyphGraphic = &morph;
  drawer.currentGlyphGraphic = &glyph;
  drawer.currentStrokeGraphic = &stroke;
  drawer.refusedGlyphGraphic = &refused;
  const auto brush = engine::Resources::LoadSprite("sprites/pad/brush");
  drawer.drawMaterial = {brush, kInk};
  drawer.morphMaterial = {brush, kMorph};

  // Done casts what was written; once the digit read shows on it, the next tap answers.
  done.AddListener([&pad, &listener] {
    // The flag is static in GlyphDrawInput, so it is shared by all pads rather than kept for this
    // one.
    if (GlyphDrawInput::done) {
      pad.Done();
    } else {
      listener.CheckAns();
    }
  });
  wipe.AddListener([&pad, &listener] {
    pad.ClearInput();
    pad.Clear();
    listener.Clear();
  });
  // The pieces are references and own nothing: they must not be used once the objects under the
  // canvas are destroyed.
  return {pad, listener, drawer, drawing, done, wipe};
}

}  // namespace Orvik::GlyphRecognition
