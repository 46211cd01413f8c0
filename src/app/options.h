// The command line of the wumblers executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wumblers {

class Options {
 public:
  bool headless = false;
  bool fullscreen = false;
  bool control = false;
  bool help = false;
  bool timing = false;
  std::string scene;    // empty: the logo scene
  std::string dataDir;  // empty: the user's data folder
  std::optional<std::uint64_t> seed;
  std::string screenshot;     // empty: none
  double after = 0.0;         // seconds before the screenshot
  int frames = 0;             // quit after this many frames; 0: run until closed
  bool noNetwork = false;     // the online check never runs
  std::string checkUrl;       // empty: the online check's own page
  std::string checkMarker;    // empty: its own marker
  bool forgetDigits = false;  // the digits the pad has learned are forgotten at start
  std::string recordGlyphs;   // a developer's glyph-set file to record digits into; empty: off
  std::string classroom;      // --classroom URL: join the class --class-code on this server
  std::string classCode;
  std::string childName;                // the name the class sees; empty: "Child" and a few letters
  std::optional<std::string> language;  // --language CODE: this run's language, not kept
  int daysAhead = 0;                    // the clock of the child's path, moved on by days
  double inches = 10.0;                 // the screen's diagonal, for the size of buttons
  int width = 1280;
  int height = 800;

  // Parses the arguments after the program name; on a bad argument returns nullopt and
  // sets `error`.
  static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
  static std::string Usage();
};

}  // namespace wumblers
