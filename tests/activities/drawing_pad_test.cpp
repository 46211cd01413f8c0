// The drawing pad: its recording rules, its method settings, the handwritten answer in
// "QuickFacts", and the morph and fades of its display.
#include "src/handwriting/drawing_pad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/activities/drills/counting/counting_setup.h"
#include "src/activities/drills/quickfacts/level_build.h"
#include "src/glyphs/engine/cap_stretch_stroke_graphic.h"
#include "src/glyphs/engine/glyph_set_loader.h"
#include "src/glyphs/engine/sqr_distance_dtw_matching_method.h"
#include "src/glyphs/engine/stroke_graphic.h"
#include "src/glyphs/input/glyph_draw_input.h"
#include "src/glyphs/input/glyph_drawer.h"
#include "src/glyphs/input/sample_glyph_drawer.h"
#include "src/handwriting/sample_listener.h"
#include "tests/activities/activity_fixture.h"
#include "tests/activities/pad_writing.h"

namespace wumblers::testing {
namespace {

using namespace Orvik::GlyphRecognition;
using engine::Vector2;

// Points in these tests are in pad coordinates, with the centre at 0,0. A pad 400 units wide ends
// at 0.625, so one pad unit is 320 canvas units. Tests of the recording rules call the drag
// handlers directly with At, while Write sends a whole stroke through the harness.
class PadFixture : public ActivityFixture {
 protected:
  // A bare pad, 400 units square at the centre of a test scene.
  GlyphDrawInput& BarePad() {
    h_.Load("PadTest", [](engine::Scene& scene) {
      auto& canvas = engine::Canvas::Create(scene);
      auto& pad = canvas.CreateChild("Pad");
      pad.SetSizeDelta({400.0f, 400.0f});
      pad.AddComponent<engine::Image>();
      pad.AddComponent<GlyphDrawInput>();
    });
    h_.Step();
    return *Get("Canvas/Pad").GetComponent<GlyphDrawInput>();
  }
  // The press position falls back to the pad's centre. Only the events for OnBeginDrag give one
  // here, because a stroke may begin beside the pad.
  engine::PointerEventData At(const GlyphDrawInput& pad, Vector2 p, Vector2 press = {}) {
    engine::PointerEventData e;
    e.position = PadScreenPoint(pad.gameObject(), p);
    e.pressPosition = PadScreenPoint(pad.gameObject(), press);
    return e;
  }
  void Write(const engine::GameObject& pad, const std::vector<Vector2>& points) {
    WriteStroke(h_, pad, points);
  }
  // The flag is static and stays set after a finished stroke until something casts it. A test that
  // ends with a stroke uncast would hand a waiting stroke to the next test, so it is cleared
  // before the base fixture tears down.
  void TearDown() override {
    GlyphDrawInput::done = false;
    ActivityFixture::TearDown();
  }
};

// The size assertion comes first because it leaves this helper before got or want could be indexed
// past its end; the calling test still goes on. The tolerance allows for the float error of going
// from pad to screen coordinates and back.
void ExpectPoints(const std::vector<Vector2>& got, const std::vector<Vector2>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << i;
  }
}

TEST_F(PadFixture, PointsAreSpacedAlongTheWayAndTheNextMoveGoesOnFromTheLast) {
  GlyphDrawInput& pad = BarePad();
  pad.OnBeginDrag(At(pad, {0, 0}, {0, 0}));
  // With points 0.05 apart, a move of 0.12 records 0.05 and 0.10. The remaining 0.02 is not
  // recorded, and the pointer's own position is not kept as a point.
  pad.OnDrag(At(pad, {0.12f, 0}));
  ExpectPoints(*pad.stroke, {{0, 0}, {0.05f, 0}, {0.10f, 0}});
  // Spacing is measured from the last recorded point, 0.10, and not from the pointer's last
  // position, 0.12, which would give 0.17. The place exactly under the pointer, 0.2, is left out
  // while the drag goes on.
  pad.OnDrag(At(pad, {0.2f, 0}));
  ExpectPoints(*pad.stroke, {{0, 0}, {0.05f, 0}, {0.10f, 0}, {0.15f, 0}});
  // Ending the drag adds 0.2 itself, which makes the points 0, 0.05, 0.10, 0.15 and 0.20. It also
  // moves the stroke into strokeList and raises the static flag.
  pad.OnEndDrag(At(pad, {0.2f, 0}));
  ASSERT_EQ(pad.strokeList->size(), 1u);
  EXPECT_EQ(pad.strokeList->front()->Length(), 5);  // the end point, unspaced
  EXPECT_TRUE(GlyphDrawInput::done);
}

TEST_F(PadFixture, WithoutASampleDistanceEveryPositionIsRecorded) {
  GlyphDrawInput& pad = BarePad();
  // Zero turns the spacing off: 0.01 and 0.015 lie only 0.005 apart and both are kept, and the
  // long move to 0.3 gets no points in between.
  pad.sampleDistance = 0.0f;
  pad.OnBeginDrag(At(pad, {0, 0}, {0, 0}));
  for (float x : {0.01f, 0.015f, 0.3f}) pad.OnDrag(At(pad, {x, 0}));
  ExpectPoints(*pad.stroke, {{0, 0}, {0.01f, 0}, {0.015f, 0}, {0.3f, 0}});
}

TEST_F(PadFixture, ATapIsDroppedAndEndsTheStrokeOnShow) {
  GlyphDrawInput& pad = BarePad();
  std::vector<int> shown;
  pad.OnPointDraw.Add(this,
                      [&shown](const std::vector<Vector2>& points) { shown.push_back(int(points.size())); });
  pad.OnBeginDrag(At(pad, {0, 0}, {0, 0}));
  // A stroke that ends where it began is thrown away, so no list is created and no cast is left
  // waiting. Listeners still get one call with an empty list, which lets a display remove what it
  // showed of the stroke.
  pad.OnEndDrag(At(pad, {0, 0}));
  EXPECT_FALSE(pad.stroke);
  EXPECT_FALSE(pad.strokeList);
  EXPECT_EQ(shown, std::vector<int>{0});
  EXPECT_FALSE(GlyphDrawInput::done);
}

TEST_F(PadFixture, MovesOutsideAreIgnoredAndAStrokeBegunBesideThePadStartsWhereItEnters) {
  GlyphDrawInput& pad = BarePad();
  // A start at the old end point would fill the way from -0.5, -0.5 to the entry with spaced
  // points. The expected list below has none of them.
  pad.prevPos = {-0.5f, -0.5f};                    // the end of an earlier stroke
  pad.OnBeginDrag(At(pad, {0.7f, 0}, {0.7f, 0}));  // the pad's edge is at 0.625
  // Both 0.7 and 0.66 lie beyond the edge. The stroke object exists from the start of the drag but
  // holds no point until the pointer is inside.
  pad.OnDrag(At(pad, {0.66f, 0.1f}));
  EXPECT_TRUE(pad.stroke->empty());
  pad.OnDrag(At(pad, {0.5f, 0.1f}));
  // The entry at 0.1 is taken as it is, and the move up to 0.2 adds 0.15. The drag then ends
  // outside the pad, so no end point is added and the stroke keeps two points.
  pad.OnDrag(At(pad, {0.5f, 0.2f}));
  pad.OnDrag(At(pad, {0.9f, 0.2f}));  // out again
  pad.OnEndDrag(At(pad, {0.9f, 0.2f}));
  ExpectPoints(pad.strokeList->front()->points(), {{0.5f, 0.1f}, {0.5f, 0.15f}});
}

TEST_F(PadFixture, AStrokeBegunBesideThePadIsDrawnThroughThePointerToo) {
  GlyphDrawInput& pad = BarePad();
  // The first two positions are outside and 0.4 is the first inside. The stroke starts there, and
  // not at the edge crossing of 0.625.
  Write(pad.gameObject(), {{0.8f, 0}, {0.7f, 0}, {0.4f, 0}, {0.1f, 0}});
  ASSERT_TRUE(pad.strokeList);
  EXPECT_NEAR(pad.strokeList->front()->points().front().x, 0.4f, 1e-3f);
}

TEST_F(PadFixture, DoneTwiceCastsOnce) {
  GlyphDrawInput& pad = BarePad();
  // A cast needs both a method to compare with and a set of glyphs to compare against, so both are
  // set before anything is written.
  pad.SetMethod(Matching_Method::SqrDistanceDTWMatchingMethod);
  pad.targetGlyphSet = GlyphSetLoader::Load("glyphs/Digits");
  int casts = 0;
  pad.OnGlyphCast.Add(this, [&casts](int, const GlyphMatchPtr&) { ++casts; });
  Write(pad.gameObject(), {{0, 0.4f}, {0, 0}, {0, -0.4f}});
  // The first call uses up the finished stroke and lowers the flag, so the second finds nothing
  // waiting. The match and the cast glyph stay readable afterwards, and the glyph's name carries
  // the name of the pad's object.
  pad.Done();
  pad.Done();
  EXPECT_EQ(casts, 1);
  EXPECT_FALSE(GlyphDrawInput::done);
  ASSERT_TRUE(pad.currentMatch);
  EXPECT_EQ(pad.castedGlyph->name, "NewGlyph [Pad]");
}

TEST_F(PadFixture, ThresholdFollowsTheMethodUnlessOverridden) {
  GlyphDrawInput& pad = BarePad();
  // The built field tells whether SetMethod leaves a method object behind. The threshold is
  // checked in both cases, since the pad reports one even without an object.
  struct Case {
    Matching_Method method;
    Series_Generator generator;
    bool built;
    float threshold;
  };
  // The four squared distance methods share 0.09, and so does None. Legendre reports 1.6 with or
  // without a series, but only the row that has a series gets a method object.
  for (const Case& c : std::vector<Case>{
           {Matching_Method::SqrDistanceDTWMatchingMethod, Series_Generator::None, true, 0.09f},
           {Matching_Method::SqrDTWMatchingMemoryCostMethod, Series_Generator::None, true, 0.09f},
           {Matching_Method::SqrDistanceMatchingMethod, Series_Generator::None, true, 0.09f},
           {Matching_Method::SqrMemoryMatchingMethod, Series_Generator::None, true, 0.09f},
           {Matching_Method::LegendreMatchingMethod, Series_Generator::None, false, 1.6f},
           {Matching_Method::LegendreMatchingMethod, Series_Generator::LegendreSeries, true, 1.6f},
           {Matching_Method::None, Series_Generator::None, false, 0.09f}}) {
    // The generator goes in before SetMethod, because the Legendre method can only be built when a
    // series is already chosen.
    pad.generator = c.generator;
    pad.SetMethod(c.method);
    EXPECT_EQ(pad.method != nullptr, c.built) << int(c.method);
    EXPECT_FLOAT_EQ(pad.Threshold(), c.threshold) << int(c.method);
    pad.SetThreshold(0.5f);  // ignored without the override
    EXPECT_FLOAT_EQ(pad.Threshold(), c.threshold) << int(c.method);
  }
  // With the override on, a set value counts. It is clamped at zero, so -1 becomes 0, and it
  // reaches the method that already exists as well as the pad's own field.
  pad.overrideThreshold = true;
  pad.SetMethod(Matching_Method::SqrDistanceMatchingMethod);
  pad.SetThreshold(-1.0f);
  EXPECT_EQ(pad.threshold, 0.0f);
  EXPECT_EQ(pad.method->threshold, 0.0f);
  pad.SetThreshold(0.3f);
  // The newly built method takes over the overriding 0.3 and not the 0.09 it would otherwise start
  // with.
  pad.SetMethod(Matching_Method::SqrDistanceDTWMatchingMethod);
  EXPECT_FLOAT_EQ(pad.method->threshold, 0.3f);
}

TEST_F(PadFixture, MethodIsBuiltAnewAndDroppedWhenASettingItUsesChanges) {
  GlyphDrawInput& pad = BarePad();
  pad.SetMethod(Matching_Method::SqrMemoryMatchingMethod);
  auto first = pad.method;
  // Choosing the same method again still replaces the object, so a pointer taken earlier no longer
  // refers to the one the pad uses.
  pad.SetMethod(Matching_Method::SqrMemoryMatchingMethod);
  EXPECT_NE(pad.method, first);
  // Alpha is clamped from 3 to 1. The change drops the method without building another, so the pad
  // has none until SetMethod is called again.
  pad.SetAlpha(3.0f);
  EXPECT_EQ(pad.Alpha(), 1.0f);
  EXPECT_FALSE(pad.method);
  pad.SetMethod(Matching_Method::LegendreMatchingMethod);
  EXPECT_FALSE(pad.method);  // no series
  // Choosing a series builds the waiting Legendre method at once, with no further call to
  // SetMethod.
  pad.SetSeriesGenerator(Series_Generator::LegendreSobolevSeries);
  ASSERT_TRUE(pad.method);
  // The factor is clamped from -2 to 0 and the object is dropped. The choice of method outlives
  // it, so Method() still names Legendre while the pointer is null.
  pad.SetSobolevFactor(-2.0f);
  EXPECT_EQ(pad.SobolevFactor(), 0.0f);
  EXPECT_FALSE(pad.method);
  EXPECT_EQ(pad.Method(), Matching_Method::LegendreMatchingMethod);
}

// These tests run in the real scene, with its own pad, buttons and palette. The first card's
// question is overwritten with a known sum so that the right answer is fixed.
class QuickFactsPad : public PadFixture {
 protected:
  void SetUp() override {
    PadFixture::SetUp();
    EnterScene("QuickFacts", 1);
    // The frames run before the card is touched, as quest must hold it by then. Child 0 of a card
    // is the question and child 1 receives the answer.
    h_.Step(2);
    LevelBuild::quest[0]->GetChild(0).GetComponent<engine::Text>()->SetText("3+4");
  }
  engine::GameObject& Pad() { return Get("Canvas/Pad"); }
};

TEST_F(QuickFactsPad, ASevenWrittenForThreePlusFourIsReadAndAnswersTheCard) {
  EXPECT_TRUE(Get("Canvas/Numbers").activeSelf());
  // Only the first stroke of the stored digit is written. It is enough to swap the number palette
  // for the drawing buttons.
  Write(Pad(), StoredDigit("7", 1).front());
  EXPECT_TRUE(Get("Canvas/Drawing").activeSelf());  // drawing mode
  EXPECT_FALSE(Get("Canvas/Numbers").activeSelf());
  // One button does two jobs. The first tap casts the writing and shows what was read, and the
  // check picture then marks that the next tap hands in the answer.
  h_.Tap(Get("Canvas/Drawing/Done"));  // cast
  EXPECT_EQ(TextOf("Canvas/Drawing/Done/Result"), "7");
  EXPECT_EQ(Get("Canvas/Drawing/Done").GetComponent<engine::Image>()->sprite()->name,
            SampleListener::kDoneCheckPicture);
  h_.Tap(Get("Canvas/Drawing/Done"));  // answer
  EXPECT_EQ(LevelBuild::quest_no, 1);
  EXPECT_EQ(LevelBuild::quest[0]->GetChild(1).GetComponent<engine::Text>()->text(), "7");
  EXPECT_TRUE(Get("Canvas/Numbers").activeSelf());  // the palette is back
  EXPECT_FALSE(Get("Canvas/Drawing").activeSelf());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(QuickFactsPad, ANumberWrittenDigitBesideDigitIsReadBackAndAnswersTheCard) {
  const auto reader = DrawingPad::ScenesReader();
  ASSERT_TRUE(reader);
  // The reader is emptied at both ends of the test. The count below then covers only the digits
  // learned here, and none of them is left to influence a later reading.
  reader->Forget();
  LevelBuild::quest[0]->GetChild(0).GetComponent<engine::Text>()->SetText("7+5");
  WriteNumber(h_, Pad(), "12");
  h_.Tap(Get("Canvas/Drawing/Done"));
  EXPECT_EQ(TextOf("Canvas/Drawing/Done/Result"), "12");
  EXPECT_EQ(Get("Canvas/Drawing/Done").GetComponent<engine::Image>()->sprite()->name,
            SampleListener::kDoneCheckPicture);
  h_.Tap(Get("Canvas/Drawing/Done"));
  EXPECT_EQ(LevelBuild::quest_no, 1);
  EXPECT_EQ(LevelBuild::quest[0]->GetChild(1).GetComponent<engine::Text>()->text(), "12");
  EXPECT_TRUE(Get("Canvas/Numbers").activeSelf());
  EXPECT_TRUE(Errors().empty());
  // Each digit of the right answer is learned as it was written.
  ASSERT_EQ(reader->RememberedCount(), 2);
  EXPECT_EQ(reader->Remembered()[0]->name, "1");
  EXPECT_EQ(reader->Remembered()[1]->name, "2");
  reader->Forget();
}

TEST_F(QuickFactsPad, ARefusedDigitOfANumberFadesAloneAndTheOthersStayToBeReadAgain) {
  LevelBuild::quest[0]->GetChild(0).GetComponent<engine::Text>()->SetText("7+5");
  // The 1 stands at -0.3 and the scribble at 0.3, far enough apart to be taken as two digits of
  // one number.
  for (const auto& stroke : PlacedDigit("1", -0.3f)) Write(Pad(), stroke);
  h_.StepSeconds(0.2);
  Write(Pad(), Scribble(0.3f));
  h_.Tap(Get("Canvas/Drawing/Done"));
  // One refused digit refuses the whole number. No partial "1" is shown, as it could be handed in
  // as an answer.
  EXPECT_EQ(TextOf("Canvas/Drawing/Done/Result"), "");
  EXPECT_TRUE(Get("Canvas/Drawing").activeSelf());  // still writing: the tiles stay away
  const auto& input = *Pad().GetComponent<GlyphDrawInput>();
  ASSERT_TRUE(input.strokeList);
  EXPECT_EQ(input.strokeList->size(), PlacedDigit("1", 0).size());  // the 1 stays written
  // The two parts are drawn by separate graphics, so the scribble can fade on Refused while the
  // accepted 1 stays as it is on Glyph.
  EXPECT_FALSE(Get("Canvas/Pad/Glyph").GetComponent<StrokeGraphic>()->IsClear());
  EXPECT_FALSE(Get("Canvas/Pad/Refused").GetComponent<StrokeGraphic>()->IsClear());

  // After a second the 2 is written where the scribble stood. The 1 is not written again, so a
  // reading of 12 proves that its strokes were kept and are read along with the new ones.
  h_.StepSeconds(1.0);
  for (const auto& stroke : PlacedDigit("2", 0.3f)) Write(Pad(), stroke);
  h_.Tap(Get("Canvas/Drawing/Done"));
  EXPECT_EQ(TextOf("Canvas/Drawing/Done/Result"), "12");
  h_.Tap(Get("Canvas/Drawing/Done"));
  EXPECT_EQ(LevelBuild::quest_no, 1);
}

TEST_F(QuickFactsPad, ADigitWrittenOverAfterALookIsTheOneRead) {
  LevelBuild::quest[0]->GetChild(0).GetComponent<engine::Text>()->SetText("7+5");
  WriteNumber(h_, Pad(), "13");
  // The pause is the look of the test's name. Strokes that come over the 3 after it replace that
  // digit, where strokes of the same digit would join it; the 1 beside it is untouched.
  h_.StepSeconds(1.5);
  for (const auto& stroke : PlacedDigit("2", 0.225f)) Write(Pad(), stroke);
  h_.Tap(Get("Canvas/Drawing/Done"));
  EXPECT_EQ(TextOf("Canvas/Drawing/Done/Result"), "12");
}

// This test enters a scene of its own, so it uses the plain fixture and not the one that opens
// QuickFacts.
TEST_F(PadFixture, AThreeDigitCountIsWrittenOnTheCountingPad) {
  EnterScene("Counting", 4);
  h_.Step(2);
  // The written number is right only while this level asks for 110. The assertion stops the test
  // here if that changes, before a wrong answer confuses the checks below.
  ASSERT_EQ(CountingSetup::total, 110);
  WriteNumber(h_, Get("Canvas/Pad"), "110", 0.3);
  h_.Tap(Get("Canvas/Drawing/Done"));
  EXPECT_EQ(TextOf("Canvas/Drawing/Done/Result"), "110");
  h_.Tap(Get("Canvas/Drawing/Done"));
  EXPECT_EQ(CountingSetup::quest_no, 2);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(QuickFactsPad, CheckAnsDoesNothingWhileAFinishedStrokeWaitsForItsCast) {
  auto& listener = *Pad().GetComponent<SampleListener>();
  // The result is filled in by hand so that CheckAns is tested without any reading. Seven is the
  // right answer to 3+4, so only the flag can hold it back.
  listener.result->SetText("7");
  GlyphDrawInput::done = true;
  listener.CheckAns();
  EXPECT_EQ(LevelBuild::quest_no, 0);
  EXPECT_EQ(TextOf("Canvas/Drawing/Done/Result"), "7");
  // With the flag lowered, the same text is judged and the question moves on. While it was raised
  // the text was neither judged nor wiped.
  GlyphDrawInput::done = false;
  listener.CheckAns();
  EXPECT_EQ(LevelBuild::quest_no, 1);
}

TEST_F(QuickFactsPad, AProductIsJudgedByMultiplyingAndAWrongDigitLoses) {
  LevelBuild::quest[0]->GetChild(0).GetComponent<engine::Text>()->SetText("2x4");
  auto& listener = *Pad().GetComponent<SampleListener>();
  // Six is 2+4, so a check that added the factors would accept it. Only multiplying makes it wrong
  // and 8 right.
  listener.result->SetText("6");
  listener.CheckAns();
  EXPECT_EQ(LevelBuild::quest_no, 0);
  EXPECT_TRUE(Played("Wumblers/Sounds/wrong"));
  EXPECT_EQ(TextOf("Canvas/Drawing/Done/Result"), "");  // wiped either way
  listener.result->SetText("8");
  listener.CheckAns();
  EXPECT_EQ(LevelBuild::quest_no, 1);
}

TEST_F(QuickFactsPad, AMatchAtItsThresholdIsRefusedAsItIsShown) {
  auto& listener = *Pad().GetComponent<SampleListener>();
  auto seven = GlyphSetLoader::Load("glyphs/Digits")->Glyphs()[32];
  // The last two arguments are equal, which puts the match exactly at its limit. It must lie below
  // the threshold to be accepted, so nothing is shown.
  auto match =
      std::make_shared<GlyphMatch>(seven, seven, std::vector<std::shared_ptr<StrokeMatch>>{}, 0.1f, 0.1f);
  listener.GlyphCastResult(0, match);
  EXPECT_EQ(TextOf("Canvas/Drawing/Done/Result"), "");
}

TEST_F(QuickFactsPad, DegenerateWritingIsAnsweredWithoutACrash) {
  std::vector<Vector2> scribble;
  // The two different frequencies give a tangle that stays within 0.4 of the centre on both axes
  // and is the same on every run.
  for (int i = 0; i < 500; ++i) scribble.push_back({0.4f * std::sin(i * 0.7f), 0.4f * std::cos(i * 1.3f)});
  const std::vector<std::vector<Vector2>> writings = {
      {{0, 0}, {0.01f, 0.01f}, {0.012f, 0.01f}},                // a dot
      scribble,                                                 // 500 points
      {{0, 0}, {0.3f, 0}, {0.6f, 0}, {1.2f, 0}, {2.0f, 0.3f}},  // leaving the pad
  };
  // The second tap hands in whatever the first one read. After the wait, the wipe button is tapped
  // if it is showing, so that leftover writing does not join the next case.
  for (const auto& writing : writings) {
    Write(Pad(), writing);
    h_.Tap(Get("Canvas/Drawing/Done"));
    h_.Tap(Get("Canvas/Drawing/Done"));
    h_.StepSeconds(2.5);
    auto& wipe = Get("Canvas/Drawing/Wipe");
    if (wipe.activeInHierarchy()) h_.Tap(wipe);
  }
  // What was read does not matter here. The test asks only that no error was logged and that the
  // scene is still open.
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "QuickFacts");
}

TEST_F(PadFixture, TheScenesPadsHoldThreeDigitsInsideTheSafeArea) {
  for (const char* scene : {"Counting", "QuickFacts", "MultiDigit"}) {
    EnterScene(scene, 1);
    h_.Step();
    const engine::GameObject& pad = Get("Canvas/Pad");
    const Vector2 size = pad.size();
    EXPECT_GE(size.x, 1.2f * size.y) << scene;  // three digits of a child's width side by side
    // The centre's distance from the middle plus half the width gives the outer edge on either
    // side. A pad 600 wide at x = 400 would reach 700 and fit.
    EXPECT_LE(std::fabs(pad.localPosition().x) + size.x / 2, 720.0f) << scene;
    // A digit keeps its shape in pad coordinates: one scale across and up.
    Vector2 across, up;
    const auto& input = *pad.GetComponent<GlyphDrawInput>();
    // A point placed by the test helper goes back through the pad's own conversion. The pads are
    // wider than they are high, so a scale taken from each side separately would return something
    // other than 0.2 on one of the axes.
    ASSERT_TRUE(input.RectEventPoint(PadScreenPoint(pad, {0.2f, 0.0f}), across)) << scene;
    ASSERT_TRUE(input.RectEventPoint(PadScreenPoint(pad, {0.0f, 0.2f}), up)) << scene;
    EXPECT_NEAR(across.x, 0.2f, 1e-3f) << scene;
    EXPECT_NEAR(up.y, 0.2f, 1e-3f) << scene;
    EXPECT_TRUE(pad.GetComponent<GlyphDrawInput>()->reader) << scene;
  }
}

// The display alone, on a match of two small glyphs.
class DrawerFixture : public PadFixture {
 protected:
  SampleGlyphDrawer& Drawer() {
    h_.Load("DrawerTest", [](engine::Scene& scene) {
      auto& canvas = engine::Canvas::Create(scene);
      auto& object = canvas.CreateChild("Drawer");
      auto& drawer = object.AddComponent<SampleGlyphDrawer>();
      drawer.targetGlyphGraphic = &object.CreateChild("Morph").AddComponent<CapStretchStrokeGraphic>();
      drawer.currentGlyphGraphic = &object.CreateChild("Glyph").AddComponent<CapStretchStrokeGraphic>();
      // The green part of this colour is 0x9e, about 0.62, so a later green value near 1 shows
      // that the morph has really turned white.
      drawer.morphMaterial.color = engine::Color::Hex(0x2f9e44);
    });
    h_.Step();
    return *Get("Canvas/Drawer").GetComponent<SampleGlyphDrawer>();
  }
  // The lines differ in direction, so their cost is above zero. A threshold of 10 accepts the
  // match and a threshold of 0 refuses it, which is how the tests below choose between morph and
  // red fade.
  static GlyphMatchPtr Match(float threshold) {
    auto line = [](Vector2 a, Vector2 b) {
      return Glyph::CreateGlyph({std::make_shared<Stroke>(std::vector<Vector2>{a, b})}, 0.05f);
    };
    SqrDistanceDTWMatchingMethod method(threshold);
    return method.Match(line({0, 0}, {1, 1}), line({0, 0}, {1, 0}));
  }
};

TEST_F(DrawerFixture, TheMorphShowsTwentyBlendsThenTheStoredGlyphFadingWhite) {
  SampleGlyphDrawer& drawer = Drawer();
  StrokeGraphic& morph = *drawer.targetGlyphGraphic;
  // Building the mesh clears the dirty flag. From here on a raised flag means that a new shape was
  // set, and the loop counts those by rebuilding after each look.
  morph.mesh();
  const double start = engine::Time::time();
  drawer.OnGlyphCast(0, Match(10.0f));
  int blends = 0;
  // Twenty blends of 0.05 s fill one second. The loop stops just short of it so that the stored
  // glyph, set at the end, is not counted as another blend.
  while (engine::Time::time() - start < 0.999) {
    if (morph.verticesDirty()) ++blends;
    morph.mesh();
    h_.Step();
  }
  EXPECT_EQ(blends, 20);
  EXPECT_FALSE(morph.IsClear());
  EXPECT_FLOAT_EQ(morph.color().a, 1.0f);
  h_.StepSeconds(0.25);  // half the fade: white already, fading in white
  EXPECT_NEAR(morph.color().g, 1.0f, 0.01f);
  // The first part of the fade, up to kFadeTurn, only changes the colour; the rest takes alpha
  // from 1 to 0. If the turn were 0.2, halfway would give 1 - 0.3 / 0.8 = 0.625.
  EXPECT_NEAR(morph.color().a,
              1.0f - (0.5f - SampleGlyphDrawer::kFadeTurn) / (1.0f - SampleGlyphDrawer::kFadeTurn), 0.05f);
  // This makes 0.70 s since the fade began. The graphic is invisible by now but still holds its
  // shape until the wipe at 0.75 s, which also sets alpha back to 1 for the next use.
  h_.StepSeconds(0.45);
  EXPECT_FALSE(morph.IsClear());
  h_.StepSeconds(0.07);  // 0.75 s after the fade began
  EXPECT_TRUE(morph.IsClear());
  EXPECT_FLOAT_EQ(morph.color().a, 1.0f);
}

TEST_F(DrawerFixture, ThePlainDrawerMorphsInTwentyFiveStepsAndShowsWhatWasWritten) {
  // Called only for its scene. The plain drawer is added to the same object with graphics of its
  // own, and the cast goes straight to it.
  Drawer();
  auto& object = Get("Canvas/Drawer");
  auto& plain = object.AddComponent<GlyphDrawer>();
  plain.targetGlyphGraphic = &object.CreateChild("Target").AddComponent<CapStretchStrokeGraphic>();
  plain.castedGlyphGraphic = &object.CreateChild("Casted").AddComponent<CapStretchStrokeGraphic>();
  StrokeGraphic& target = *plain.targetGlyphGraphic;
  target.mesh();
  const double start = engine::Time::time();
  plain.OnGlyphCast(0, Match(0.0f));  // no threshold test
  int shown = 0;  // the blends, then the stored glyph; each pause lasts at least its 0.04 s
  // Twenty-five pauses of 0.04 s take at least one second, and more when each is rounded up to
  // whole frames. At 60 frames a second each would take three frames, 1.25 s in all, so two
  // seconds leave room.
  while (engine::Time::time() - start < 2.0) {
    if (target.verticesDirty()) ++shown;
    target.mesh();
    h_.Step();
  }
  EXPECT_EQ(shown, 25 + 1);
  EXPECT_FALSE(target.IsClear());
  EXPECT_FALSE(plain.castedGlyphGraphic->IsClear());
}

TEST_F(DrawerFixture, ARefusedGlyphFadesRedAndIsWipedAfterThreeQuartersOfASecond) {
  SampleGlyphDrawer& drawer = Drawer();
  StrokeGraphic& glyph = *drawer.currentGlyphGraphic;
  // Something must be on the graphic before the refusal, or the later checks for a wipe would have
  // nothing to tell apart.
  drawer.OnStrokeDraw({std::make_shared<Stroke>(std::vector<Vector2>{{0, 0}, {0.2f, 0.2f}})});
  drawer.OnGlyphCast(0, Match(0.0f));
  h_.StepSeconds(0.2);  // plainly red, and still there: not a pale pink
  EXPECT_GT(glyph.color().r, 0.95f);
  EXPECT_LT(glyph.color().g, 0.3f);
  EXPECT_LT(glyph.color().b, 0.3f);
  EXPECT_GT(glyph.color().a, 0.8f);
  // Half a second after the refusal the glyph has faded out while still red. It is cleared only at
  // 0.75 s, so IsClear stays false here and turns true after the last step, at 0.77 s.
  h_.StepSeconds(0.3);
  EXPECT_NEAR(glyph.color().a, 0.0f, 0.05f);
  EXPECT_GT(glyph.color().r, glyph.color().g);
  EXPECT_FALSE(glyph.IsClear());
  h_.StepSeconds(0.27);
  EXPECT_TRUE(glyph.IsClear());
}

TEST_F(DrawerFixture, ANewStrokeStopsTheRedFade) {
  SampleGlyphDrawer& drawer = Drawer();
  StrokeGraphic& glyph = *drawer.currentGlyphGraphic;
  // A null match counts as a refusal and starts the red fade.
  drawer.OnGlyphCast(0, nullptr);
  h_.StepSeconds(0.3);
  drawer.OnStrokeDraw({std::make_shared<Stroke>(std::vector<Vector2>{{0, 0}, {0.2f, 0.2f}})});
  // By now 1.3 s have passed since the refusal, well beyond its wipe at 0.75 s. Had the old fade
  // gone on, it would have erased the new stroke.
  h_.StepSeconds(1.0);
  EXPECT_FALSE(glyph.IsClear());
  EXPECT_FLOAT_EQ(glyph.color().a, 1.0f);
}

}  // namespace
}  // namespace wumblers::testing
