// The way into the grown-ups' page from the menu, built so that a young child does not open
// it by chance: a small padlock in the corner that must be held for two seconds, then a
// multiplication an adult answers at once, with four choices. A wrong choice closes the
// question, and after two wrong choices in a row the gate stays shut for a minute; the back
// key leaves it.
#pragma once

#include <array>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"

namespace engine {
class Text;
}

namespace wumblers {

// Opens `gate` once the padlock has been held down for kHold seconds; its ring fills meanwhile.
// The back key (or the exit dialog it opens) ends the hold.
class HoldToOpen : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
 public:
  static constexpr float kHold = 2.0f;

  engine::Ref<engine::GameObject> gate;
  engine::Ref<engine::GameObject> ring;  // grows while held

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnDisable() override;
  void Update() override;

 private:
  static bool Interrupted();
  bool held_ = false;
  double since_ = 0.0;
};

// The gate's question: a fresh product each time it opens, its place among the choices and
// its rank by size both drawn at random. While the gate is locked it says so and offers no
// choice.
class GateQuestion : public engine::Behaviour {
 public:
  static constexpr int kChoices = 4;
  static constexpr int kWrongBeforeLock = 2;
  static constexpr double kLockSeconds = 60.0;
  static constexpr float kQuestionFontSize = 110.0f;
  static constexpr float kLockedFontSize = 50.0f;  // the longer words of the locked gate

  // After kWrongBeforeLock wrong choices in a row, for kLockSeconds (on the app's clock, so it
  // holds while the menu is left and entered again).
  static bool Locked();
  static void Unlock() {
    lockedUntil_ = 0.0;
    wrong_ = 0;
  }

  engine::Ref<engine::Text> question;
  // What a right answer opens in place of the grown-ups' page, this time the gate opens.
  std::function<void()> instead;
  std::array<engine::Ref<engine::Text>, kChoices> choices;
  int answer = 0;  // the right product

  void OnEnable() override;
  void OnDisable() override { instead = nullptr; }
  // A choice was tapped: the right one opens the grown-ups' page, a wrong one closes the gate.
  void Choose(int index);

 private:
  static inline int wrong_ = 0;
  static inline double lockedUntil_ = 0.0;
};

class GrownUpsGate {
 public:
  static constexpr const char* kScene = "GrownUps";
  // The padlock in the top-right corner and its question panel, hidden.
  static void Build(engine::GameObject& canvas);
  // Asks the gate's question at once (a button already in a grown-up's reach); a right answer
  // calls `opened` in place of opening the page.
  static void Ask(engine::GameObject& canvas, std::function<void()> opened);
};

}  // namespace wumblers
