/*
 * Sends presses, moves and releases at screen positions through a harness and checks which objects
 * get which pointer events, and in what order. The handlers append "kind:object" strings to one
 * list shared by the whole process, so the fixture empties it, along with the event system's own
 * state, before a test loads its scene. The order in which a scene adds its images matters,
 * because later siblings lie on top and are hit first. A second, parameterised fixture leaves
 * events out and asks only for the raycast result after one change to a pair of overlapping
 * images.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

using engine::EventSystem;
using engine::GameObject;
using engine::Image;
using engine::PointerEventData;
using engine::Vector2;

namespace {

// The list is a function-local static that outlives a single test, so entries stay until SetUp
// clears them. Handlers on different objects append to it, which gives the order of events across
// objects.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Writes every pointer event it receives as "kind:object".
class Recorder : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  bool throwOnDown = false;
  // Full copies of the events in order of arrival, for this object alone. Tests index into it, so
  // the position of an event in the expected sequence is also its index here.
  std::vector<PointerEventData> received;

  void OnPointerDown(const PointerEventData& e) override {
    Note("down", e);
    // The event is noted before the throw, so "down:A" is in the list even when the handler fails.
    if (throwOnDown) throw std::runtime_error("handler broke");
  }
  void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
  void OnBeginDrag(const PointerEventData& e) override { Note("beginDrag", e); }
  void OnDrag(const PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(const PointerEventData& e) override { Note("endDrag", e); }

 private:
  void Note(const std::string& kind, const PointerEventData& e) {
    Events().push_back(kind + ":" + gameObject().name());
    received.push_back(e);
  }
};

// Only reacts to presses, so ups, clicks and drags look further up the tree.
class DownOnly : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  void OnPointerDown(const PointerEventData&) override { Events().push_back("down:" + gameObject().name()); }
};

// At 1920 × 1080 one canvas unit is one pixel and the canvas centre is the screen centre.
Vector2 Screen(float canvasX, float canvasY) { return {960.0f + canvasX, 540.0f - canvasY}; }

// The position is relative to the parent: "Icon" at (100, 0) under "Key" at (0, 300) is found at
// canvas (100, 300). The child is created behind its existing siblings in order, and so is drawn
// over them.
GameObject& AddImage(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
  GameObject& object = parent.CreateChild(name);
  object.SetLocalPosition({position.x, position.y, 0.0f});
  object.AddComponent<Image>().SetSize(size);
  return object;
}

// Two squares A (left) and B (right) with recorders, over a background image without handlers;
// a button "Key" with a label and an icon child.
class PointerRoutingTest : public ::testing::Test {
 protected:
  // The event list, the event system and the log are static and carry over from earlier tests, so
  // all three are reset before the scene loads. The sink is replaced as well, and TearDown has to
  // put the default back for later tests.
  void SetUp() override {
    Events().clear();
    EventSystem::Reset();
    engine::Log::Clear();
    engine::Log::SetSink({});
    harness_.Load("Pointer", [](engine::Scene& scene) {
      GameObject& canvas = engine::Canvas::Create(scene);
      // Covers the whole screen, so a press beside the squares still hits an object, just one
      // without a handler.
      AddImage(canvas, "Background", {0, 0}, {1920, 1080});
      // A spans x -400 to -200 and B x 200 to 400, both y -100 to 100. The points used in the
      // tests depend on these ranges.
      AddImage(canvas, "A", {-300, 0}, {200, 200}).AddComponent<Recorder>();
      AddImage(canvas, "B", {300, 0}, {200, 200}).AddComponent<Recorder>();
      GameObject& key = AddImage(canvas, "Key", {0, 300}, {300, 120});
      key.AddComponent<engine::Button>();
      GameObject& label = key.CreateChild("Label");
      label.AddComponent<engine::Text>().SetText("7");
      AddImage(key, "Icon", {100, 0}, {60, 60});
    });
  }
  void TearDown() override { engine::Log::SetDefaultSink(); }

  GameObject& Find(const std::string& path) {
    GameObject* object = harness_.Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }

  engine::testing::Harness harness_;
};

TEST_F(PointerRoutingTest, TapOnAnObjectSendsDownUpAndClick) {
  harness_.PressScreen(Screen(-300, 0));
  harness_.ReleaseScreen(Screen(-300, 0));
  EXPECT_EQ(Events(), (std::vector<std::string>{"down:A", "up:A", "click:A"}));
}

TEST_F(PointerRoutingTest, UpGoesToThePressedObjectAndNoClickElsewhere) {
  harness_.PressScreen(Screen(-300, 0));
  harness_.ReleaseScreen(Screen(300, 0));
  // Guards front() below, which must not be called on an empty list. Press and release are 600
  // pixels apart, so drag events may be listed too; hence the checks on single entries instead of
  // the exact list.
  ASSERT_GE(Events().size(), 2u);
  EXPECT_EQ(Events().front(), "down:A");
  EXPECT_NE(std::find(Events().begin(), Events().end(), "up:A"), Events().end());
  for (const std::string& e : Events()) {
    EXPECT_EQ(e.find(":B"), std::string::npos) << e;
    EXPECT_NE(e, "click:A");
  }
}

// The first tap slides 5 pixels but stays on A and still counts as a click; the second is released
// on the background and does not. A count of one covers both halves.
TEST_F(PointerRoutingTest, ReleaseOnTheBackgroundIsNoClick) {
  harness_.PressScreen(Screen(-300, 0));
  harness_.MoveScreen(Screen(-300, -5));
  harness_.ReleaseScreen(Screen(-300, -5));
  harness_.PressScreen(Screen(-300, 0));
  harness_.ReleaseScreen(Screen(0, -400));
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "click:A"), 1);
}

// The 5 pixel move sends nothing. The move to 50 pixels from the press sends beginDrag and the
// first drag together, so three moves past the threshold give three drags. At the release, up
// comes before endDrag.
TEST_F(PointerRoutingTest, DragStartsBeyondTheThresholdAndEndsAtTheRelease) {
  harness_.PressScreen(Screen(-300, 0));
  harness_.MoveScreen(Screen(-295, 0));  // within the threshold: no drag yet
  harness_.MoveScreen(Screen(-250, 0));
  harness_.MoveScreen(Screen(0, 0));
  harness_.MoveScreen(Screen(300, 0));
  harness_.ReleaseScreen(Screen(300, 0));
  EXPECT_EQ(Events(), (std::vector<std::string>{"down:A", "beginDrag:A", "drag:A", "drag:A", "drag:A", "up:A",
                                                "endDrag:A"}));
  // Indices follow the list above: 0 is down, 1 beginDrag, 2 to 4 the drags, 5 up and 6 endDrag.
  const auto& received = Find("A").GetComponent<Recorder>()->received;
  const PointerEventData& begin = received[1];
  EXPECT_EQ(begin.pressPosition, Screen(-300, 0));
  EXPECT_EQ(begin.position, Screen(-250, 0));
  EXPECT_EQ(begin.pointerPress, &Find("A"));
  // Index 3 is the move from x -250 to x 0. The delta is counted from the previous move, not from
  // the press.
  EXPECT_EQ(received[3].delta, Vector2(250, 0));
  // The event goes to A, yet its hit is the object under the pointer at the release, which is B.
  EXPECT_EQ(received.back().hit, &Find("B"));
}

// At x -450 the pointer is already 50 pixels from the press but still left of A's edge at -400, so
// no handler is found until the move to -300. A gets no down, up or click, since the press was not
// its own, and the press position stays where the pointer first went down.
TEST_F(PointerRoutingTest, APressNothingTookDragsTheFirstDragHandlerItMovesOnto) {
  harness_.PressScreen(Screen(-500, 0));  // the background
  harness_.MoveScreen(Screen(-450, 0));
  harness_.MoveScreen(Screen(-300, 0));  // onto A
  harness_.MoveScreen(Screen(0, 0));     // off A again: A keeps the drag
  harness_.ReleaseScreen(Screen(0, 0));
  EXPECT_EQ(Events(), (std::vector<std::string>{"beginDrag:A", "drag:A", "drag:A", "endDrag:A"}));
  EXPECT_EQ(Find("A").GetComponent<Recorder>()->received.front().pressPosition, Screen(-500, 0));
}

// The button takes the press, so crossing A starts no drag there and the release on A is no click.
// The button writes nothing to the list, which therefore stays empty.
TEST_F(PointerRoutingTest, APressSomethingTookHandsNoDragOn) {
  harness_.PressScreen(Screen(0, 300));  // the key
  harness_.MoveScreen(Screen(-300, 0));
  harness_.ReleaseScreen(Screen(-300, 0));
  EXPECT_EQ(Events(), std::vector<std::string>{});
}

// The raycast still returns the icon itself; the press and the selection go to its parent, the key
// that holds the button.
TEST_F(PointerRoutingTest, EventsGoToTheNearestHandlerUpThroughParents) {
  GameObject& icon = Find("Canvas/Key/Icon");
  harness_.PressScreen(Screen(100, 300));  // on the icon, which has no handler of its own
  auto* button = Find("Canvas/Key").GetComponent<engine::Button>();
  EXPECT_TRUE(button->pressed());
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), &Find("Canvas/Key"));
  EXPECT_EQ(EventSystem::RaycastScreen(Screen(100, 300)), &icon);
  harness_.ReleaseScreen(Screen(100, 300));
  EXPECT_FALSE(button->pressed());
}

TEST_F(PointerRoutingTest, EachKindOfEventFindsItsOwnHandler) {
  // A child of A that only handles presses: down stops at it, up and click go on to A.
  GameObject& spot = AddImage(Find("A"), "Spot", {0, 0}, {50, 50});
  spot.AddComponent<DownOnly>();
  harness_.PressScreen(Screen(-300, 0));
  harness_.ReleaseScreen(Screen(-300, 0));
  EXPECT_EQ(Events(), (std::vector<std::string>{"down:Spot", "up:A", "click:A"}));
}

// The point is the centre of the key, where the label sits. The icon starts at x 70 and is not in
// the way.
TEST_F(PointerRoutingTest, LabelsAreNotHitButTheirParentIs) {
  EXPECT_EQ(EventSystem::RaycastScreen(Screen(0, 300)), &Find("Key"));
}

// Only the recorder is switched off. The image stays enabled, so A is still hit but has no handler
// to offer.
TEST_F(PointerRoutingTest, DisabledHandlersAreSkipped) {
  Find("A").GetComponent<Recorder>()->SetEnabled(false);
  harness_.PressScreen(Screen(-300, 0));
  harness_.ReleaseScreen(Screen(-300, 0));
  EXPECT_TRUE(Events().empty());
}

// The exception must not escape from PressScreen, and the failed down must not cost A its up and
// click.
TEST_F(PointerRoutingTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  Find("A").GetComponent<Recorder>()->throwOnDown = true;
  harness_.PressScreen(Screen(-300, 0));
  harness_.ReleaseScreen(Screen(-300, 0));
  EXPECT_TRUE(engine::Log::Contains("handler broke", engine::LogLevel::Error));
  EXPECT_EQ(Events(), (std::vector<std::string>{"down:A", "up:A", "click:A"}));
}

// The event system has to notice that the pressed object is gone: neither up nor click may reach
// it after the frame step.
TEST_F(PointerRoutingTest, ObjectDestroyedDuringThePressGetsNoMoreEvents) {
  harness_.PressScreen(Screen(-300, 0));
  engine::Destroy(Find("A"));
  harness_.Step();
  harness_.ReleaseScreen(Screen(-300, 0));
  EXPECT_EQ(Events(), (std::vector<std::string>{"down:A"}));
}

// The press alone clears the selection, before any release. A has a recorder but no button, so
// handling pointer events does not make an object selectable.
TEST_F(PointerRoutingTest, PressOnNothingSelectableClearsTheSelection) {
  harness_.Tap(Find("Key"));
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), &Find("Key"));
  harness_.PressScreen(Screen(-300, 0));
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

// One change to the loaded scene and the name of the object then hit, empty for no hit. The case
// name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
struct RaycastCase {
  std::string name;
  std::function<void(GameObject& under, GameObject& over)> change;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const RaycastCase& c, std::ostream* os) { *os << c.name; }

class RaycastTest : public ::testing::TestWithParam<RaycastCase> {
 protected:
  // "Under" spans x -200 to 200 and "Over" x -150 to 250, so the probe at the centre lies in both.
  // There is no background, so a miss on both gives null.
  void SetUp() override {
    harness_.Load("Raycast", [](engine::Scene& scene) {
      GameObject& canvas = engine::Canvas::Create(scene);
      AddImage(canvas, "Under", {0, 0}, {400, 400});
      AddImage(canvas, "Over", {50, 0}, {400, 400});  // a later sibling: drawn on top
    });
  }
  engine::testing::Harness harness_;
};

TEST_P(RaycastTest, TopMostTargetInDrawOrder) {
  GameObject& under = *harness_.Find("Canvas/Under");
  GameObject& over = *harness_.Find("Canvas/Over");
  GetParam().change(under, over);
  GameObject* hit = EventSystem::RaycastScreen(Screen(0, 0));
  EXPECT_EQ(hit ? hit->name() : "", GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, RaycastTest,
    ::testing::Values(
        RaycastCase{"LaterSiblingWins", [](GameObject&, GameObject&) {}, "Over"},
        RaycastCase{"ReorderedSiblings", [](GameObject& under, GameObject&) { under.SetAsLastSibling(); },
                    "Under"},
        RaycastCase{
            "NotATarget",
            [](GameObject&, GameObject& over) { over.GetComponent<Image>()->SetRaycastTarget(false); },
            "Under"},
        RaycastCase{"InactiveObject", [](GameObject&, GameObject& over) { over.SetActive(false); }, "Under"},
        RaycastCase{"DisabledImage",
                    [](GameObject&, GameObject& over) { over.GetComponent<Image>()->SetEnabled(false); },
                    "Under"},
        RaycastCase{"ChildOverItsParent",
                    [](GameObject& under, GameObject& over) {
                      over.SetActive(false);
                      AddImage(under, "Inner", {0, 0}, {10, 10});
                    },
                    "Inner"},
        RaycastCase{"InactiveParentHidesChild",
                    [](GameObject& under, GameObject& over) {
                      // Placed at -50 inside "Over", which is itself at 50, so the child would lie
                      // exactly under the probe if its parent were active.
                      AddImage(over, "Inner", {-50, 0}, {10, 10});
                      over.SetActive(false);
                      // Switched off too; otherwise "Under" would be hit and the expected name
                      // could not be empty.
                      under.SetActive(false);
                    },
                    ""},
        RaycastCase{"ScaledToNothing",
                    [](GameObject&, GameObject& over) {
                      // With no extent in x and y the image covers no point, so the raycast falls
                      // through to the sibling below.
                      over.SetLocalScale({0, 0, 1});
                    },
                    "Under"}),
    [](const auto& testInfo) { return testInfo.param.name; });

}  // namespace
