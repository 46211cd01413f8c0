// Animators: triggers and bools by name, and controllers loaded from JSON by resource path.
//
// A controller has parameters (triggers and bools), states and transitions. A state has a
// length in seconds, a loop flag and key-framed tracks; each track names a target (a child
// path from the animator's object, "" for the object itself), a property ("position",
// "rotation", "scale", "color", "alpha", "sprite") and its keys (time, value), interpolated
// linearly (sprites step). Transitions go from a state (or from any state, "*") to another
// when their conditions hold: a trigger (consumed by the transition), a bool value, or the
// end of the state ("exit": after its length). See assets/Animations/README.md for the format.
//
// Positions and rotations are offsets from the pose the target had when it was first
// animated, scales multiply that pose; colours, alphas and sprites are set as they stand.
// Entering a state first puts back that pose, so what a state does not animate returns to
// its rest. Triggers stay set until a transition consumes them or ResetTrigger clears them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

struct Sprite;

struct AnimationKey {
  float time = 0.0f;
  std::vector<float> value;  // 1 to 4 numbers, by property
  std::string sprite;        // for "sprite" tracks: a resource path
};

struct AnimationTrack {
  std::string target;  // child path, "#n" = child n, "" = the animator's object
  std::string property;
  std::vector<AnimationKey> keys;
};

struct AnimationState {
  std::string name;
  float length = 1.0f;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
};

struct AnimationTransition {
  std::string from;  // a state name or "*"
  std::string to;
  std::string trigger;   // non-empty: needs this trigger
  std::string boolName;  // non-empty: needs this bool == boolValue
  bool boolValue = true;
  bool onExit = false;  // needs the state to have played its length
};

struct AnimatorController {
  std::string name;
  std::map<std::string, std::string> parameters;  // name -> "trigger" | "bool"
  std::string defaultState;
  std::vector<AnimationState> states;
  std::vector<AnimationTransition> transitions;
  // Parses the JSON text of a controller; throws std::runtime_error on a malformed file.
  static std::shared_ptr<AnimatorController> FromJson(const std::string& json, const std::string& name = {});
  const AnimationState* FindState(const std::string& name) const;
};

class Animator : public Behaviour {
 public:
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Forgets the rest pose without touching the objects: the next animated step takes their
  // placement then as the rest. For an object that something else (a layout) has moved since
  // it was last animated.
  void Rebind() { bindings_.clear(); }
  // Replaces the controller and enters its default state.
  void SetController(std::shared_ptr<AnimatorController> controller);
  std::shared_ptr<AnimatorController> runtimeAnimatorController() const { return controller_; }
  const std::string& currentState() const { return state_; }
  float stateTime() const { return stateTime_; }
  // Runtime step 7: advances time, takes transitions, applies the tracks.
  void Advance(float dt);
  float speed = 1.0f;

 private:
  // One animated property of one object, with the pose it had before animation began:
  // positions and rotations are offsets from that pose, scales multiply it.
  struct Binding {
    std::string target;
    std::string property;
    Ref<GameObject> object;
    bool missing = false;  // the target or its graphic was not found (logged once)
    Vector3 basePosition;
    float baseRotation = 0.0f;
    Vector3 baseScale = Vector3::one();
    Color baseColor;
    std::shared_ptr<Sprite> baseSprite;
    std::optional<std::string> lastSprite;  // the sprite key applied last: loaded once per step
  };

  void EnterState(const std::string& name, float time);
  bool TakeTransition();
  bool Holds(const AnimationTransition& t) const;
  // `amplitude` scales how far positions, rotations and scales move from the rest pose.
  void ApplyState(float amplitude = 1.0f);
  Binding* Bind(const AnimationTrack& track);
  void Apply(Binding& binding, const AnimationTrack& track, float time, float amplitude);
  void RestoreBasePose();

  std::shared_ptr<AnimatorController> controller_;
  std::string state_;
  float stateTime_ = 0.0f;
  std::map<std::string, bool> triggers_;
  std::map<std::string, bool> bools_;
  std::vector<Binding> bindings_;
};

// Runtime step 7 for the given scene.
void StepAnimators(class Scene& scene, float dt);

}  // namespace engine
