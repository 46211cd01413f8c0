// The runtime: owns the engine's services and runs frames in one fixed order.
//
// Frame order (Runtime::Frame):
//   1. time advances (scaled by the time scale);
//   2. input: the platform's pointer and key events of the frame are applied to the polled
//      state, then pointer events are dispatched to UI objects;
//   3. trigger contacts are computed and enter / exit events sent;
//   4. Start of every behaviour that has not started;
//   5. Update of every active behaviour;
//   6. routines and delayed calls whose pause has ended are resumed / called;
//   7. animators advance;
//   8. LateUpdate;
//   9. deferred destroys, then a pending scene load (unloading the old scene);
//  10. layouts place their children;
//  11. audio is updated and the platform draws the frame.
// Input, sounds, timed routines, delayed calls and new scenes keep the scene awake; a scene
// left alone comes to rest and then needs frames only now and then (engine/core/rest.h).
// Within each step behaviours are visited in scene order (pre-order over the tree).
// An exception thrown by any call of the system is logged and ends that call only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class AudioBackend;
class Scene;

// What a platform (the SDL backend, or the headless harness) gives the runtime.
// Widths kept clear at the four edges of a screen.
struct Insets {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

struct PointerEvent {
  enum class Type { Down, Move, Up } type;
  Vector2 screen;  // pixels, origin top-left
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime of the process (one at a time); services reach it through this.
  static Runtime& Current();
  static bool HasCurrent();

  // The size of the screen in pixels; the canvas follows it. When the screen turns (upright
  // to landscape or back) the active scene is loaded again, to be arranged for its new shape.
  void SetScreenSize(int width, int height);
  Vector2 screenSize() const;
  // What the platform keeps clear at each edge (a notch, rounded corners), in pixels; the
  // canvas fits its play area inside the rest (see canvas.h). None unless the platform says.
  void SetSafeInsets(Insets pixels);
  Insets safeInsets() const;
  // The screen's diagonal in inches, for sizes a finger needs (see canvas.h). A desktop
  // window counts as a 10-inch tablet.
  static constexpr float kTabletInches = 10.0f;
  void SetScreenInches(float inches);
  float screenInches() const;

  void SetAudioBackend(std::unique_ptr<AudioBackend> backend);  // default: headless
  AudioBackend& audio();

  // Platform input for the next frame.
  void QueuePointer(PointerEvent e);
  void QueueBackKey();
  bool hasQueuedInput() const;
  void QueueText(const std::string& text);  // see Input::inputString

  // Runs one frame of `seconds` (unscaled).
  void Frame(double seconds);
  // Called after step 10 with the active scene, to draw it.
  void SetDrawHook(std::function<void(Scene&)> draw);

  // Quit: every behaviour's OnApplicationQuit runs once, then quit handlers.
  void AddQuitHandler(std::function<void()> handler);
  void Quit();
  bool quitRequested() const;

 private:
  void FitCanvases();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
