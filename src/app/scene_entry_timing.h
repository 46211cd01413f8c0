// The scene-entry report of --timing: for every scene entered, the longest frame from a
// little before its load (the tap on the menu, the loading panel) to a while after it (the
// frame that builds it, those that finish drawing it and its first motions), and how many
// of those frames took longer than a 30-per-second frame, with the memory in use when the
// window ends. Beside each frame's wall time it weighs the main thread's own processor time
// (what a busy machine's other work does not inflate) and the part of it spent drawing.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace wumblers {

class SceneEntryTiming {
 public:
  static constexpr double kLeadInSeconds = 2.0;  // the menu's wait after a tap, and the load
  static constexpr double kWindowSeconds = 2.5;
  static constexpr double kSlowFrameSeconds = 1.0 / 30.0;

  // The time one frame's work took, in seconds.
  struct Work {
    double wall = 0.0;         // from its start to its end
    double cpu = 0.0;          // the main thread's processor time
    double drawing = 0.0;      // the main thread's processor time spent drawing
    double drawingWall = 0.0;  // the wall time of the drawing
    long waits = 0;            // how often the main thread waited (a lock, the disk, the display)
    long preempted = 0;        // how often the system gave its processor to other work
  };

  // One frame took `work` and ended at `clock` (seconds) with `scene` active, `loads` scene
  // loads after the start. Gives the report line of a scene's entry once its window is over.
  std::optional<std::string> Frame(const std::string& scene, std::size_t loads, double clock, Work work);

  // The process's resident memory now and at its peak, in MB; 0 where the system does not say.
  static double ResidentMegabytes();
  static double PeakResidentMegabytes();

 private:
  struct Recent {
    double clock;
    Work work;
  };
  void Count(const Work& work);

  std::deque<Recent> recent_;  // the frames of the last kLeadInSeconds
  std::string scene_;
  std::size_t loads_ = 0;
  bool open_ = false;
  double start_ = 0.0;
  Work longest_;  // the frame of the window with the longest wall time
  Work busiest_;  // the frame of the window with the most processor time
  double first_ = 0.0;
  double before_ = 0.0;  // the longest frame of the lead-in
  int frames_ = 0;
  int slow_ = 0;
  int slowCpu_ = 0;
};

}  // namespace wumblers
