// The frog of Froggy hop: a tap on a pad makes it hop there. On the product it rides the
// pad's row to the end of the stack while the equation shows; on a wrong number it sinks
// with a splash and hops back to where it stood.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class Text;
struct AudioClip;
}  // namespace engine

namespace wumblers {

class Frog : public engine::Behaviour {
 public:
  static constexpr float kHopTime = 0.1f;  // seconds per world unit of the hop
  static constexpr float kRest = 1.5f;     // on the pad, then with the row on its way
  static constexpr float kShowEquation = 0.8f;
  static constexpr float kBeforeSplash = 1.0f;
  static constexpr float kUnderWater = 0.5f;
  static constexpr float kFinalHop = 1.4f;
  // The frog stands this far above the middle of its pad (world units).
  static constexpr engine::Vector3 kAbovePad{0.0f, 0.5f, 0.0f};

  // Set up with the scene.
  engine::Ref<engine::GameObject> end;  // the finish; its child 0 is the landing point
  engine::Ref<engine::GameObject> ans;  // the equation display; its child 0 is a label
  engine::Ref<engine::Text> q1;
  engine::Ref<engine::Text> q2;
  engine::Ref<engine::Text> a;
  std::vector<std::shared_ptr<engine::AudioClip>> clips;  // [0] jump, [1] splash

  // The hop under way; `target` (0, 0, 0) means at rest.
  float t = 0.0f;
  engine::Vector3 startPosition;
  engine::Vector3 target;
  float timeToReachTarget = kHopTime;

  // Every pad's tap: `dest` is the pad.
  void CheckAns(engine::GameObject& dest);
  void SetDestination(engine::Vector3 destination, float time);
  engine::Routine waitforNext(engine::Ref<engine::GameObject> dest);
  engine::Routine waitforPrev(engine::Vector3 prevDest, engine::Ref<engine::GameObject> nextDest);
  // Each child of `t` gets its index as its tag.
  static void SetTag(engine::GameObject& t);
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);

  void Start() override;
  void Update() override;

  // A pad's number.
  static engine::Text* PadLabel(engine::GameObject& pad);

 private:
  engine::Animator* BodyAnimator() const;
  void SetChildrenActive(bool active);
  // The height of the hop's arc over the straight way, for the picture above the shadow.
  void Lift(float height);

  engine::RoutineHandle wrongHop_;  // the splash and the way back of a wrong pad
  engine::Vector3 restPoint_;       // where the frog stands between hops (world)
  float hopLength_ = 0.0f;          // world units from the start of the hop to its target
};

}  // namespace wumblers
