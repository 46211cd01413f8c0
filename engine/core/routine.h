// Resumable routines: C++20 coroutines owned by a behaviour.
//
//   engine::Routine CookieSetup::wait() {
//     quest_no += 1;
//     co_await engine::WaitForSeconds(2.0f);
//     ...
//   }
//   StartRoutine(wait());
//
// A routine runs synchronously until its first pause when it is started. Paused routines
// are resumed by the runtime once per frame, right after Update (step 6 in runtime.h). A pause
// of N seconds resumes on the first frame whose time is at or after start + N (scaled time;
// WaitForSecondsRealtime uses unscaled time). A routine ends when it returns, when its
// owner is destroyed or deactivated, when StopRoutine is called, or when its scene unloads.
// An exception thrown inside a routine is logged with its message and ends that routine only.
// A routine may await another Routine: it then resumes when the inner one has ended.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // What a paused routine waits for; checked by the runtime each frame.
  struct Pause {
    enum class Kind { None, Frame, ScaledUntil, RealUntil, Condition, Inner } kind = Kind::None;
    double until = 0.0;
    long frame = 0;  // the frame the pause began in: a pause never ends in that frame
    std::function<bool()> condition;
    std::shared_ptr<struct RoutineState> inner;
  };

  struct promise_type {
    Pause pause;
    std::exception_ptr error;
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine inside another one runs it as a sub-routine.
  bool await_ready() const noexcept { return false; }
  // Runs the inner routine at once; the outer one goes on without pausing when it ends
  // before its first pause.
  bool await_suspend(std::coroutine_handle<promise_type> outer);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// The handle StartRoutine returns: lets the owner stop it and tells whether it still runs.
struct RoutineState {
  Routine::Handle handle;
  Behaviour* owner = nullptr;
  bool done = false;
  bool running = false;  // its code is on the stack: the frame is destroyed once it pauses
  ~RoutineState();

  // Runs the routine until its next pause or its end (logging an error that ends it).
  void Resume();
  // Runtime step 6: resumes the routine if its pause is over.
  void Step();
  // Ends the routine; its coroutine frame is destroyed (at once, or when it next pauses).
  void Stop();
  // Whether it pauses for time or a frame (itself or the routine it awaits) rather than
  // waiting for a condition: something is under way that someone watches.
  bool WaitsForTime() const;
  // The routine whose code is running now (null outside routines).
  static RoutineState* current();

 private:
  bool PauseOver();
  void DestroyFrame();
};
using RoutineHandle = std::shared_ptr<RoutineState>;

// --- awaitables ---
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};
// Resumes on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};
// Resumes on the first frame (checked once per frame, the current one excluded) where the condition holds.
// Name the condition before awaiting it:
//   auto loaded = [load] { return load->isDone; };
//   co_await engine::WaitUntil(loaded);
// GCC 12 destroys a lambda written inside a co_await expression a second time when the
// routine is stopped during that wait, so the lambda's captures would be released twice.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

}  // namespace engine
