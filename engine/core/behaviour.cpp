#include "engine/core/behaviour.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/safe_call.h"
#include "engine/core/scene_internals.h"
#include "engine/core/time.h"

namespace engine {

Behaviour::Behaviour() { isBehaviour_ = true; }

// Handles are shared and may outlive the behaviour, so its routines are stopped here.
Behaviour::~Behaviour() { StopAllRoutines(); }

void Behaviour::OnEnabledChanged() { SceneInternals::BehaviourEnabledChanged(*this); }

// --- routines ---

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->owner = this;
  if (!routine.valid()) {
    state->done = true;
    return state;
  }
  if (!SceneInternals::ActiveAndLive(gameObject())) {
    Log::Error("Routine couldn't be started because the game object '" + gameObject().name() +
               "' is inactive!");
    state->done = true;
    return state;  // `routine` destroys the unstarted coroutine frame
  }
  state->handle = routine.release();
  // Listed before its first run, so a StopAllRoutines made from inside that run finds it too.
  routines_.push_back(state);
  SceneInternals::CallbackScope scope;
  state->Resume();
  std::erase_if(routines_, [](const RoutineHandle& r) { return r->done; });
  return state;
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
  // A handle of another behaviour is ignored: its entry is in that owner's list.
  if (!handle || handle->owner != this) return;
  handle->Stop();
  std::erase_if(routines_, [](const RoutineHandle& r) { return r->done; });
}

void Behaviour::StopAllRoutines() {
  // Destroying a frame may free objects whose behaviours stop routines too: work on a copy.
  auto routines = std::move(routines_);
  routines_.clear();
  for (auto& r : routines) r->Stop();
}

int Behaviour::runningRoutineCount() const {
  return static_cast<int>(
      std::count_if(routines_.begin(), routines_.end(), [](const RoutineHandle& r) { return !r->done; }));
}

void Behaviour::ResumeRoutines() {
  // A routine started during this pass joins routines_ but not the copy, so it is not stepped
  // again in the same pass.
  auto routines = routines_;
  for (auto& r : routines) r->Step();
  std::erase_if(routines_, [](const RoutineHandle& r) { return r->done; });
}

bool Behaviour::keepsAwake() const {
  return !invokes_.empty() || std::any_of(routines_.begin(), routines_.end(),
                                          [](const RoutineHandle& r) { return r->WaitsForTime(); });
}

// --- delayed calls ---

void Behaviour::Invoke(const std::string& name, float seconds, std::function<void()> operation) {
  invokes_.push_back({name, Time::time() + seconds, Time::frameCount(), std::move(operation)});
}

void Behaviour::CancelInvoke(const std::string& name) {
  std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.name == name; });
}

void Behaviour::CancelInvoke() { invokes_.clear(); }

bool Behaviour::IsInvoking(const std::string& name) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const PendingInvoke& p) { return p.name == name; });
}

void Behaviour::RunDueInvokes() {
  constexpr double kEpsilon = 1e-9;  // so that whole frames reach a delay despite rounding
  // By index: a call may schedule or cancel others.
  for (std::size_t i = 0; i < invokes_.size();) {
    const PendingInvoke& p = invokes_[i];
    // Even a delay of 0 waits for a later frame. Ten steps of 0.1 add up to 0.9999999999999999,
    // which the epsilon lets reach a due time of 1.0.
    if (p.frame >= Time::frameCount() || Time::time() + kEpsilon < p.due) {
      ++i;
      continue;
    }
    // The operation and its description are taken out first because p refers into the vector. The
    // entry is erased before the call, so the operation can schedule its own name again, and i
    // stays put because the next entry has moved into its place.
    auto operation = std::move(invokes_[i].operation);
    std::string what = SceneInternals::Describe(*this, ("Invoke \"" + p.name + "\"").c_str());
    invokes_.erase(invokes_.begin() + static_cast<std::ptrdiff_t>(i));
    if (operation) CallSafely(what, operation);
  }
}

}  // namespace engine
