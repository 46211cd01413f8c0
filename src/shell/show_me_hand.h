// The "show me" hand: a friendly hand that performs, slowly and over the real screen, the
// gestures that answer the question on show (the activity's right answer): it carries a copy
// of a tile to its place, presses a pad, taps a button. It only demonstrates: no pointer
// event reaches the scene, so nothing is answered, no star lights and no progress is kept.
// The pieces it lifts are dimmed while their copies travel and come back as they were when
// the hand leaves. A press anywhere puts the hand away at once (and goes on to the scene).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "src/shell/gesture.h"

namespace engine {
class GameObject;
class Graphic;
class Text;
}  // namespace engine

namespace wumblers {

class InstructionVoice;

class ShowMeHand : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "ShowMe";
  static constexpr float kTravelSeconds = 0.8f;  // the hand's flight to where it presses
  static constexpr float kDragSeconds = 1.4f;    // carrying a copy to its place
  static constexpr float kPressSeconds = 0.35f;
  static constexpr float kAfterSeconds = 0.8f;     // the finished answer stays on show
  static constexpr float kWaitForQuestion = 8.0f;  // a request made between questions waits this long
  static constexpr float kLiftedAlpha = 0.35f;     // a lifted piece, while its copy travels
  static constexpr float kHoldSeconds = 0.8f;      // the speaker button held this long shows too
  static constexpr float kGhostAlpha = 0.7f;       // a copy is a see-through ghost of its piece
  static constexpr float kTrailSpacing = 0.45f;    // world units between the dots of a carried copy's trail
  static constexpr float kTrailSeconds = 0.7f;     // a trail dot fades in this time

  // Set up with the scene.
  std::string sceneName;
  engine::Ref<engine::GameObject> home;        // the hand button: the hand comes out of it and goes back
  engine::Ref<engine::GameObject> hand;        // the hand's picture, hidden at rest
  engine::Ref<engine::GameObject> holdButton;  // held, shows the hand as the hand button does

  // The gestures of the question on show, once there is one (a request between questions
  // waits for the next). A demonstration already on show goes on.
  void Show();
  // Hand and copies away, the lifted pieces as they were.
  void PutAway();
  // A demonstration asked for or on show.
  bool showing() const { return showing_; }
  // Whether the press now ending held `holdButton` long enough to show the hand (its click
  // then does nothing else); asking clears it.
  bool TakeHeld();

  // The store's record that the demonstration of a child's very first play of the scene has
  // been given.
  static std::string ShownKey(std::string_view sceneName);

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Lifted {
    engine::Ref<engine::Graphic> graphic;
    engine::Color original;
    engine::Color dimmed;
  };
  struct Relabelled {
    engine::Ref<engine::Text> label;
    std::string original;
    bool wasShown;
  };

  engine::Routine Play();
  engine::Routine Glide(engine::Vector2 to, float seconds, engine::GameObject* carried);
  engine::Routine Press(bool ring);
  engine::Routine Fade(engine::Ref<engine::GameObject> dot);
  void DropTrailDot(engine::Vector2 at);
  // The text a gesture shows on a label (the digit a key writes), put back with the hand.
  void ShowText(const Gesture& gesture);
  engine::GameObject& Copy(engine::GameObject& piece);
  void Lift(engine::GameObject& piece);
  engine::Color ColourBeforeLift(const engine::Graphic& graphic) const;
  // A voice other than the instruction's is speaking (a question read out, a number).
  static bool OtherVoiceSpeaking(const InstructionVoice* instruction);
  engine::Vector2 HandAt() const;
  void PlaceHand(engine::Vector2 world);
  void FollowHold();

  bool showing_ = false;
  bool firstPlayDue_ = false;
  long startedFrame_ = -1;
  double holdSince_ = -1.0;  // unscaled time the press on `holdButton` began; negative: none
  bool held_ = false;
  std::vector<Lifted> lifted_;
  std::vector<Relabelled> relabelled_;
  std::vector<engine::Ref<engine::GameObject>> copies_;
};

}  // namespace wumblers
