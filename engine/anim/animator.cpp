#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/rest.h"
#include "engine/core/safe_call.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

using nlohmann::json;

// How many numbers a key of each property carries (0: a sprite path).
int ValueCount(const std::string& property) {
  // Apply indexes the sampled numbers without checking, so these counts must match what it reads
  // for each property. An unknown property throws here, while loading, and never reaches playback.
  if (property == "position" || property == "scale") return 2;
  if (property == "rotation" || property == "alpha") return 1;
  if (property == "color") return 4;
  if (property == "sprite") return 0;
  throw std::runtime_error("unknown property \"" + property + "\"");
}

AnimationKey ParseKey(const json& j, int count) {
  AnimationKey key;
  key.time = j.at("time").get<float>();
  if (count == 0) {
    key.sprite = j.at("sprite").get<std::string>();
    return key;
  }
  const json& v = j.at("value");
  // A bare number is taken as a list of one, so rotation and alpha keys may be written either way.
  key.value = v.is_array() ? v.get<std::vector<float>>() : std::vector<float>{v.get<float>()};
  if (count == 4 && key.value.size() == 3) key.value.push_back(1.0f);  // opaque by default
  // Every key of a track ends up with the same count, which lets Sample blend two keys index by
  // index.
  if (static_cast<int>(key.value.size()) != count)
    throw std::runtime_error("a key needs " + std::to_string(count) + " numbers");
  return key;
}

AnimationTrack ParseTrack(const json& j) {
  AnimationTrack track;
  track.target = j.value("target", "");
  track.property = j.at("property").get<std::string>();
  int count = ValueCount(track.property);
  for (const json& k : j.at("keys")) track.keys.push_back(ParseKey(k, count));
  // Sample and StepKey read the first key without asking whether there is one, so an empty track
  // is refused here.
  if (track.keys.empty()) throw std::runtime_error("track \"" + track.property + "\" has no keys");
  // Both samplers use a binary search and need the keys in time order. The stable sort keeps keys
  // of equal time in file order, so two keys at 1.0 between others make a jump: the first is
  // approached, the second holds from 1.0 on.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
  return track;
}

AnimationState ParseState(const json& j) {
  AnimationState state;
  state.name = j.at("name").get<std::string>();
  state.length = j.value("length", 1.0f);
  state.loop = j.value("loop", false);
  // Written as a negation so that NaN fails too. The length is later the divisor of fmod, and a
  // length of 0 would end the state at once.
  if (!(state.length > 0.0f)) throw std::runtime_error("state \"" + state.name + "\" needs a length above 0");
  const json tracks = j.value("tracks", json::array());
  for (const json& t : tracks) state.tracks.push_back(ParseTrack(t));
  return state;
}

AnimationTransition ParseTransition(const json& j) {
  AnimationTransition t;
  t.from = j.at("from").get<std::string>();
  t.to = j.at("to").get<std::string>();
  t.trigger = j.value("trigger", "");
  t.boolName = j.value("bool", "");
  // With no "value" given, a named bool must be true for the transition to hold.
  t.boolValue = j.value("value", true);
  t.onExit = j.value("exit", false);
  return t;
}

void RequireParameter(const AnimatorController& c, const std::string& name, const char* kind) {
  auto it = c.parameters.find(name);
  if (it == c.parameters.end() || it->second != kind)
    throw std::runtime_error("\"" + name + "\" is not a " + kind + " parameter");
}

void Validate(const AnimatorController& c) {
  for (const auto& [name, kind] : c.parameters)
    if (kind != "trigger" && kind != "bool")
      throw std::runtime_error("parameter \"" + name + "\" has kind \"" + kind + "\"");
  // Playback looks states up by name, so every name used by the default or a transition has to
  // resolve here. "*" as a source stands for any state and is the one exception.
  if (!c.FindState(c.defaultState)) throw std::runtime_error("no default state \"" + c.defaultState + "\"");
  for (const AnimationTransition& t : c.transitions) {
    if (t.from != "*" && !c.FindState(t.from)) throw std::runtime_error("no state \"" + t.from + "\"");
    if (!c.FindState(t.to)) throw std::runtime_error("no state \"" + t.to + "\"");
    // Without a condition the transition would be taken on every frame.
    if (t.trigger.empty() && t.boolName.empty() && !t.onExit)
      throw std::runtime_error("transition " + t.from + " -> " + t.to + " has no condition");
    if (!t.trigger.empty()) RequireParameter(c, t.trigger, "trigger");
    if (!t.boolName.empty()) RequireParameter(c, t.boolName, "bool");
  }
}

// The numbers of a track at `time`: linear between keys, held before the first and after the last.
std::vector<float> Sample(const AnimationTrack& track, float time) {
  const auto& keys = track.keys;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The time is now strictly between the first and last key, so the key found has both a
  // predecessor and a valid position. With keys 0 at 0.0 and 10 at 2.0, time 0.5 gives f = 0.25
  // and the value 2.5.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  float f = (b.time > a.time) ? (time - a.time) / (b.time - a.time) : 1.0f;
  std::vector<float> v(a.value.size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
  return v;
}

// Sprites step: the last key at or before `time` (the first key before it starts).
const AnimationKey& StepKey(const AnimationTrack& track, float time) {
  auto next = std::upper_bound(track.keys.begin(), track.keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
  return next == track.keys.begin() ? *next : *(next - 1);
}

// "" is the animator's object, "#2" its child at index 2, anything else a child name or path.
GameObject* FindTarget(GameObject& self, const std::string& target) {
  if (target.empty()) return &self;
  if (target[0] == '#') {
    char* end = nullptr;
    long index = std::strtol(target.c_str() + 1, &end, 10);
    // The whole text after '#' must be a number within the child count: "#", "#2x" and "#-1" all
    // give null.
    bool valid = end != target.c_str() + 1 && *end == '\0' && index >= 0 && index < self.childCount();
    return valid ? &self.GetChild(static_cast<int>(index)) : nullptr;
  }
  return self.FindChild(target);
}

}  // namespace

// --- controller ---

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const std::string& text,
                                                                 const std::string& name) {
  try {
    json j = json::parse(text);
    auto c = std::make_shared<AnimatorController>();
    c->name = name.empty() ? j.value("name", "") : name;
    // Kept in a named variable because items() only refers to the object, and a temporary would be
    // gone before the loop ran.
    const json parameters = j.value("parameters", json::object());
    for (const auto& [param, kind] : parameters.items()) c->parameters[param] = kind.get<std::string>();
    for (const json& s : j.at("states")) c->states.push_back(ParseState(s));
    if (c->states.empty()) throw std::runtime_error("no states");
    c->defaultState = j.value("defaultState", c->states.front().name);
    const json transitions = j.value("transitions", json::array());
    for (const json& t : transitions) c->transitions.push_back(ParseTransition(t));
    Validate(*c);
    return c;
  } catch (const json::exception& e) {
    // The JSON library's exceptions do not derive from std::runtime_error, so both kinds are
    // caught and rethrown as one type that carries the controller's name.
    throw std::runtime_error("animation controller " + name + ": " + e.what());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("animation controller " + name + ": " + e.what());
  }
}

const AnimationState* AnimatorController::FindState(const std::string& stateName) const {
  // If two states share a name, the first wins. The pointer is into the states vector and lasts
  // only while that is left unchanged.
  for (const AnimationState& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

// --- parameters ---

void Animator::SetTrigger(const std::string& name) {
  if (controller_ && !controller_->parameters.count(name))
    Log::Warning("Animator on " + this->name() + ": no parameter \"" + name + "\"");
  // The trigger is recorded even after the warning. It stays pending across steps until a
  // transition uses it, ResetTrigger removes it or the controller is replaced.
  triggers_[name] = true;
}

void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }

void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }

bool Animator::GetBool(const std::string& name) const {
  // A bool never set reads as false, so a transition that wants false can hold from the start.
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  // The old controller's changes are undone before it goes. Parameters are cleared as well, so set
  // them after the controller. Bindings are kept and serve the new controller's tracks with the
  // same target and property. A null controller leaves the state empty, and Advance then does
  // nothing.
  RestoreBasePose();
  controller_ = std::move(controller);
  triggers_.clear();
  bools_.clear();
  state_.clear();
  stateTime_ = 0.0f;
  if (controller_) EnterState(controller_->defaultState, 0.0f);
}

// --- states and transitions ---

void Animator::EnterState(const std::string& name, float time) {
  // Without this, a property moved by the old state but not by the new one would stay where the
  // old state left it.
  RestoreBasePose();
  state_ = name;
  stateTime_ = time;
}

bool Animator::Holds(const AnimationTransition& t) const {
  if (t.from != "*" && t.from != state_) return false;
  // An any-state transition back into the current state would restart it on every frame
  // unless a trigger asks for the restart.
  if (t.from == "*" && t.to == state_ && t.trigger.empty()) return false;
  if (!t.trigger.empty() && !triggers_.count(t.trigger)) return false;
  if (!t.boolName.empty() && GetBool(t.boolName) != t.boolValue) return false;
  // Any trigger and bool must hold as well as the end being reached, so a trigger set early waits
  // for the end of the state.
  if (t.onExit) {
    const AnimationState* s = controller_->FindState(state_);
    if (!s || stateTime_ < s->length) return false;
  }
  return true;
}

bool Animator::TakeTransition() {
  // Transitions are tried in file order and the first that holds is taken, so order sets priority.
  for (const AnimationTransition& t : controller_->transitions) {
    if (!Holds(t)) continue;
    // Only the trigger of the transition taken is used up; others stay pending.
    if (!t.trigger.empty()) triggers_.erase(t.trigger);
    float carried = 0.0f;  // an exit transition keeps the time played past the end
    // Worked out before EnterState changes the current state and time. A state of length 1.0 at
    // time 1.05 hands 0.05 to the next.
    if (t.onExit) carried = stateTime_ - controller_->FindState(state_)->length;
    EnterState(t.to, carried);
    return true;
  }
  return false;
}

void Animator::Advance(float dt) {
  if (!controller_ || state_.empty()) return;
  const AnimationState* s = controller_->FindState(state_);
  // A looping state is an idle motion: it slows and settles into its rest pose as the
  // scene comes to rest, and starts from its beginning when the scene wakes.
  const float motion = s && s->loop ? Rest::motion() : 1.0f;
  stateTime_ = motion > 0.0f ? stateTime_ + dt * speed * motion : 0.0f;
  TakeTransition();  // one per step, so chains of transitions cannot cycle within a frame
  s = controller_->FindState(state_);
  if (s && s->loop && stateTime_ >= s->length) stateTime_ = std::fmod(stateTime_, s->length);
  if (s && !s->loop && stateTime_ < s->length) Rest::RequestFrame();  // a one-off still playing
  ApplyState(s && s->loop ? Rest::motion() : 1.0f);
}

// --- tracks ---

void Animator::ApplyState(float amplitude) {
  const AnimationState* s = controller_->FindState(state_);
  if (!s) return;
  float time = std::min(stateTime_, s->length);
  for (const AnimationTrack& track : s->tracks)
    if (Binding* b = Bind(track)) Apply(*b, track, time, amplitude);
}

Animator::Binding* Animator::Bind(const AnimationTrack& track) {
  // One binding serves each pair of target and property, shared by all states. The pointer
  // returned points into a vector that the next new binding may move, so use it before calling
  // Bind again.
  auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
    return b.target == track.target && b.property == track.property;
  });
  if (it != bindings_.end()) return (it->missing || !it->object) ? nullptr : &*it;

  Binding b;
  b.target = track.target;
  b.property = track.property;
  GameObject* object = FindTarget(gameObject(), track.target);
  Graphic* graphic = object ? object->GetComponent<Graphic>() : nullptr;
  bool needsGraphic = track.property == "color" || track.property == "alpha";
  bool needsImage = track.property == "sprite";
  if (!object || (needsGraphic && !graphic) || (needsImage && !object->GetComponent<Image>())) {
    Log::Warning("Animator on " + name() + ": nothing to animate for \"" + track.property + "\" of \"" +
                 track.target + "\"");
    // The miss is stored too, so the search and the warning are not repeated every frame.
    b.missing = true;
  } else {
    b.object = object;
    b.basePosition = object->localPosition();
    b.baseRotation = object->localRotation();
    b.baseScale = object->localScale();
    if (graphic) b.baseColor = graphic->color();
    if (auto* image = object->GetComponent<Image>()) b.baseSprite = image->sprite();
  }
  bindings_.push_back(std::move(b));
  return bindings_.back().missing ? nullptr : &bindings_.back();
}

void Animator::Apply(Binding& b, const AnimationTrack& track, float time, float amplitude) {
  GameObject& o = *b.object;
  const std::string& p = track.property;
  if (p == "sprite") {
    const AnimationKey& key = StepKey(track, time);
    if (b.lastSprite == key.sprite) return;
    b.lastSprite = key.sprite;
    o.GetComponent<Image>()->SetSprite(key.sprite.empty() ? nullptr : Resources::LoadSprite(key.sprite));
    return;
  }
  std::vector<float> v = Sample(track, time);
  auto part = [amplitude](float value, float rest) { return rest + (value - rest) * amplitude; };
  if (p == "position") {
    o.SetLocalPosition(
        {b.basePosition.x + part(v[0], 0.0f), b.basePosition.y + part(v[1], 0.0f), b.basePosition.z});
  } else if (p == "rotation") {
    o.SetLocalRotation(b.baseRotation + part(v[0], 0.0f));
  } else if (p == "scale") {
    o.SetLocalScale({b.baseScale.x * part(v[0], 1.0f), b.baseScale.y * part(v[1], 1.0f), b.baseScale.z});
  } else if (Graphic* g = o.GetComponent<Graphic>()) {
    Color c = g->color();
    g->SetColor(p == "color" ? Color(v[0], v[1], v[2], v[3]) : Color(c.r, c.g, c.b, v[0]));
  }
}

void Animator::RestoreBasePose() {
  for (Binding& b : bindings_) {
    GameObject* o = b.object.get();
    if (!o) continue;
    const std::string& p = b.property;
    if (p == "position") o->SetLocalPosition(b.basePosition);
    if (p == "rotation") o->SetLocalRotation(b.baseRotation);
    if (p == "scale") o->SetLocalScale(b.baseScale);
    if (p == "color" || p == "alpha") {
      if (Graphic* g = o->GetComponent<Graphic>()) g->SetColor(b.baseColor);
    }
    if (p == "sprite") {
      if (Image* image = o->GetComponent<Image>()) image->SetSprite(b.baseSprite);
      // Forgetting the last path makes the next sprite track set its picture again, even if it is
      // the same one.
      b.lastSprite.reset();
    }
  }
}

// --- the runtime step ---

void StepAnimators(Scene& scene, float dt) {
  // The animators are gathered before any of them runs, and the shared pointers keep each alive
  // until the step ends. Whether one is enabled is asked here, not again before its turn.
  std::vector<std::shared_ptr<Animator>> animators;
  scene.Visit(
      [&](GameObject& o) {
        for (Animator* a : o.GetComponents<Animator>())
          if (a->isActiveAndEnabled())
            animators.push_back(std::static_pointer_cast<Animator>(a->shared_from_this()));
      },
      false);
  for (const auto& a : animators) CallSafely("Animator on " + a->name(), [&] { a->Advance(dt); });
}

}  // namespace engine
