// The app: the runtime on the SDL platform, the scene list, the first scene, and the main
// loop (a window in real time, or headless on a fixed 1/60 s clock), optionally driven by
// the automation console. In a browser the page runs the loop: Start() sets everything up,
// then the browser calls BrowserFrame() once per animation frame.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/runtime.h"
#include "src/app/console_host.h"
#include "src/app/frame_timing.h"
#include "src/app/options.h"
#include "src/app/scene_entry_timing.h"

namespace engine {
class Scene;
namespace sdl {
class Platform;
}
}  // namespace engine

namespace wumblers {

class App : public ConsoleHost {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr double kLongestFrame = 0.1;  // a stalled frame does not jump the clock further
  // A frame's work, of the 33 ms of a 30-per-second frame: what follows the making of pictures
  // (showing them, a scene's first layout) fits in the rest.
  static constexpr double kDrawBudget = 0.018;

  App(Options options, std::filesystem::path executable);
  ~App() override;
  // Runs until the app quits; returns the process exit code.
  int Run();
  // Sets up the services and the platform and loads the first scene: nothing when the app
  // is ready for its frames, otherwise the exit code.
  std::optional<int> Start();
  // One frame in real time, paced by the caller (a browser's animation frame): no wait.
  // False when the scene is at rest and the frame was skipped.
  bool BrowserFrame();
  // The quit handlers have run and the store is saved.
  void Finish();
  bool quitRequested() const { return runtime_.quitRequested(); }
  engine::Runtime& runtime() { return runtime_; }

  void RunFrames(int count) override;
  double frameSeconds() const override { return kStep; }
  bool SaveScreenshot(const std::string& file) override;
  void RequestQuit() override;

 private:
  void SetUpServices();
  void AddResourceRoots();
  // The grown-ups' settings from the store, with what the command line says of the online
  // check (--no-network turns it off whatever the setting).
  void ApplySettings();
  void Frame();
  // --timing: the frame's work time into the reports.
  void NoteFrame(double begin, double cpuBegin, FrameTiming::Switches switchesBegin);
  void Draw(engine::Scene& scene);
  int RunPlain();
  int RunControlHeadless();
  int RunControlWindowed();
  double MillisecondsSinceStart() const;

  Options options_;
  std::filesystem::path executable_;
  std::chrono::steady_clock::time_point start_;
  engine::Runtime runtime_;
  std::unique_ptr<engine::sdl::Platform> platform_;
  double lastFrame_ = 0.0;
  double drawingCpu_ = 0.0;   // the main thread's processor time spent drawing this frame
  double drawingWall_ = 0.0;  // and the wall time
  double rested_ = 0.0;       // how long the scene needs no frame after the last one (at rest)
  std::set<std::string> drawnScenes_;
  std::size_t drawnLoads_ = 0;  // the scene load whose first frame was drawn last
  int exitCode_ = 0;
  bool pacedByCaller_ = false;  // frames come from BrowserFrame: the console steps the clock
  FrameTiming timing_;
  SceneEntryTiming entries_;
};

}  // namespace wumblers
