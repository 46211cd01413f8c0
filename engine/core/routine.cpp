#include "engine/core/routine.h"

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

constexpr double kEpsilon =
    1e-6;  // so that whole frames reach a pause despite rounding (pauses are float seconds)
RoutineState* activeRoutine = nullptr;  // whose code runs now

// Stamps the pause with the current frame, which PauseOver compares, so that even
// WaitForSeconds(0) waits for the next frame.
Routine::Pause MakePause(Routine::Pause::Kind kind, double until = 0.0) {
  Routine::Pause p;
  p.kind = kind;
  p.until = until;
  p.frame = Time::frameCount();
  return p;
}

}  // namespace

// --- Routine ---

Routine Routine::promise_type::get_return_object() { return Routine(Handle::from_promise(*this)); }

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> outer) {
  auto inner = std::make_shared<RoutineState>();
  inner->owner = activeRoutine ? activeRoutine->owner : nullptr;
  inner->handle = release();
  if (!inner->handle) return false;
  inner->Resume();
  // Returning true keeps the outer coroutine suspended, so its own Resume can destroy it; false
  // would run on in a stopped routine.
  if (activeRoutine && activeRoutine->done) return true;  // the outer routine was stopped meanwhile
  if (inner->done) return false;
  Pause p = MakePause(Pause::Kind::Inner);
  p.inner = std::move(inner);
  outer.promise().pause = std::move(p);
  return true;
}

// --- awaitables ---

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  h.promise().pause = MakePause(Routine::Pause::Kind::ScaledUntil, Time::time() + seconds);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  h.promise().pause = MakePause(Routine::Pause::Kind::RealUntil, Time::unscaledTime() + seconds);
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  h.promise().pause = MakePause(Routine::Pause::Kind::Frame);
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  auto p = MakePause(Routine::Pause::Kind::Condition);
  p.condition = std::move(condition);
  h.promise().pause = std::move(p);
}

// --- RoutineState ---

RoutineState::~RoutineState() { DestroyFrame(); }

RoutineState* RoutineState::current() { return activeRoutine; }

void RoutineState::DestroyFrame() {
  if (!handle) return;
  // The member is cleared before the destroy, since destructors of the coroutine's locals may call
  // back here and must find no frame to destroy twice.
  auto h = handle;
  handle = {};
  h.destroy();
}

void RoutineState::Stop() {
  done = true;
  if (!running) DestroyFrame();
}

void RoutineState::Resume() {
  if (done || !handle) return;
  RoutineState* outer = activeRoutine;
  activeRoutine = this;
  running = true;
  handle.resume();
  running = false;
  activeRoutine = outer;
  // The final suspend keeps a finished frame alive, so the stored exception can still be read
  // before DestroyFrame.
  if (handle && handle.done()) {
    if (auto error = handle.promise().error) {
      std::string where = owner ? " of '" + owner->gameObject().name() + "'" : std::string();
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        Log::Error("Exception in routine" + where + ": " + e.what());
      } catch (...) {
        Log::Error("Exception in routine" + where + ": unknown exception");
      }
    }
    done = true;
  }
  if (done) DestroyFrame();
}

bool RoutineState::PauseOver() {
  auto& p = handle.promise().pause;
  long frame = Time::frameCount();
  using Kind = Routine::Pause::Kind;
  switch (p.kind) {
    case Kind::Inner:
      // The outer routine steps its inner one; when that ends here, the outer resumes in the same
      // frame.
      if (p.inner && !p.inner->done) p.inner->Step();
      return !p.inner || p.inner->done;
    case Kind::None:
    case Kind::Frame:
      return frame > p.frame;
    case Kind::ScaledUntil:
      return frame > p.frame && Time::time() + kEpsilon >= p.until;
    case Kind::RealUntil:
      return frame > p.frame && Time::unscaledTime() + kEpsilon >= p.until;
    case Kind::Condition:
      return frame > p.frame && (!p.condition || p.condition());
  }
  return true;
}

bool RoutineState::WaitsForTime() const {
  if (done || !handle) return false;
  const auto& p = handle.promise().pause;
  if (p.kind == Routine::Pause::Kind::Inner) return p.inner && p.inner->WaitsForTime();
  return p.kind != Routine::Pause::Kind::Condition;
}

void RoutineState::Step() {
  if (done || !handle) return;
  // Marked as running because the condition may call Stop, which would otherwise destroy the frame
  // that holds the condition.
  running = true;
  bool over = false;
  try {
    over = PauseOver();
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in a routine's wait condition: ") + e.what());
    done = true;
  } catch (...) {
    Log::Error("Exception in a routine's wait condition: unknown exception");
    done = true;
  }
  running = false;
  if (done) {
    DestroyFrame();
    return;
  }
  if (over) {
    handle.promise().pause = {};
    Resume();
  }
}

}  // namespace engine
