// Behaviours: components with the lifecycle calls, routines, delayed calls and the
// pointer and trigger events (the event interfaces are in ui/event_system.h; trigger
// events are the virtual OnTriggerEnter2D / OnTriggerExit2D below).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {

class BoxTrigger;

class Behaviour : public Component {
 public:
  Behaviour();
  ~Behaviour() override;

  // --- lifecycle, overridden by the system's classes ---
  virtual void OnCreate() {}           // once, at the first activation in a live scene
  virtual void OnEnable() {}           // every activation
  virtual void Start() {}              // once, before the first Update
  virtual void Update() {}             // every frame
  virtual void LateUpdate() {}         // every frame, after all Updates and routines
  virtual void OnDisable() {}          // every deactivation, and before OnDestroy
  virtual void OnDestroy() {}          // once
  virtual void OnApplicationQuit() {}  // the app quits (quit handlers)

  // --- trigger contacts (physics2d) ---
  // `other` is the trigger area of the other object of the pair.
  virtual void OnTriggerEnter2D(BoxTrigger& other) { (void)other; }
  virtual void OnTriggerExit2D(BoxTrigger& other) { (void)other; }

  // --- routines ---
  // Starts a routine owned by this behaviour; it runs at once until its first pause.
  // Starting on an inactive behaviour logs an error and does nothing (returns an ended handle).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  int runningRoutineCount() const;

  // --- delayed calls by name ---
  // Calls `operation` after `seconds` of scaled time. The call ends only when the owner is
  // destroyed or its scene unloads: an inactive owner still receives it.
  void Invoke(const std::string& name, float seconds, std::function<void()> operation);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // --- state, used by the runtime ---
  bool created() const { return created_; }
  bool started() const { return started_; }

 protected:
  void OnEnabledChanged() override;

 private:
  friend class SceneInternals;
  struct PendingInvoke {
    std::string name;
    double due;
    long frame;  // the frame it was scheduled in: never called in that same frame
    std::function<void()> operation;
  };
  // Runtime step 6 for this behaviour.
  void ResumeRoutines();
  void RunDueInvokes();
  bool hasScheduledWork() const { return !routines_.empty() || !invokes_.empty(); }
  // A delayed call or a routine pausing for time is pending (see engine/core/rest.h).
  bool keepsAwake() const;
  bool created_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and no OnDisable since
  std::vector<RoutineHandle> routines_;
  std::vector<PendingInvoke> invokes_;
};

}  // namespace engine
