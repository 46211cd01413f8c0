// The scene-entry report of --timing: for every scene entered, the longest frame of its first
// second (the frame that builds it and those that finish drawing it) and how many frames of
// that second took longer than a 30-per-second frame, with the memory in use when the second
// ends.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace wumblers {

class SceneEntryTiming {
 public:
  static constexpr double kWindowSeconds = 1.0;
  static constexpr double kSlowFrameSeconds = 1.0 / 30.0;

  // One frame took `frameSeconds` of work and ended at `clock` (seconds) with `scene` active,
  // `loads` scene loads after the start. Gives the report line of a scene's entry once its
  // first second is over.
  std::optional<std::string> Frame(const std::string& scene, std::size_t loads, double clock,
                                   double frameSeconds);

  // The process's resident memory now and at its peak, in MB; 0 where the system does not say.
  static double ResidentMegabytes();
  static double PeakResidentMegabytes();

 private:
  std::string scene_;
  std::size_t loads_ = 0;
  bool open_ = false;
  double start_ = 0.0;
  double longest_ = 0.0;
  double first_ = 0.0;
  int frames_ = 0;
  int slow_ = 0;
};

}  // namespace wumblers
