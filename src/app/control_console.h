// The automation console: one command per line, one JSON object per answer, always with
// "ok" (true, or false with "error"). A bad command never stops the app.
//
//   scene                  the active scene:            {"ok":true,"scene":"Menu"}
//   tree [PATH]            every object (or PATH and what is below it), in draw order:
//                          {"ok":true,"scene":..,"objects":[{"path","name","tag","activeSelf",
//                          "activeInHierarchy","rect":{"x","y","w","h"}, and "text" of labels,
//                          "sprite" of images, "button" (interactable) of buttons}]}
//                          rect: the bounding box on screen in pixels, origin top-left
//   tap PATH               press at the object's centre, one frame, release, one frame
//   press X Y | move X Y | release X Y    the pointer at screen pixels, one frame each
//   drag PATH PATH         press on the first, move in 8 frames to the second, release
//   key back               the back key, one frame
//   answer                 performs the taps and drags that answer the question on show
//                          rightly (the activity's row knows them; a drag goes along, then
//                          up or down to its place): {"ok":true,"gestures":[..]}
//   step SECONDS           runs frames for SECONDS (at most 3600)
//   load SCENE             loads a scene of the scene list by name, then one frame
//   log [N]                the last N log lines (default 20)
//   heard [N]              the last N clips started (default 20), oldest first: {"ok":true,
//                          "clips":[{"clip","source","category" ("effect" or "voice"),"time",
//                          "length","cutShort", and "cutAt" when cut short,"muted"}]}
//   screenshot FILE        a PNG of the screen
//   quit                   the app quits (quit handlers run)
//   help                   the list of commands
//
// Paths are those of ObjectPath ("Canvas/Dialog/Yes", "Row/Tile[1]"). TAP and TREE take the
// rest of the line as the path; DRAG takes two words, each may be put in double quotes
// when it holds spaces. A line whose words leave a quote open is refused.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Runtime;
class GameObject;
}  // namespace engine

namespace wumblers {

class ConsoleHost;

class ControlConsole {
 public:
  static constexpr int kDragFrames = 8;
  static constexpr double kMaxStepSeconds = 3600.0;

  ControlConsole(engine::Runtime& runtime, ConsoleHost& host) : runtime_(runtime), host_(host) {}
  // Runs one command line and returns its answer (one line of JSON, no line feed).
  std::string Execute(const std::string& line);

 private:
  using Json = nlohmann::ordered_json;
  using Args = std::vector<std::string>;

  Json Run(const std::string& command, const Args& args, const std::string& rest);
  Json Scene();
  Json Tree(const std::string& path);
  Json Tap(const std::string& path);
  Json Pointer(int type, const Args& args);
  Json Drag(const Args& args);
  Json Key(const Args& args);
  Json Type(const std::string& text);
  Json AnswerRightly();
  // Presses at the first point, moves through the others (8 frames a leg), releases at the last.
  void DragAlong(const std::vector<engine::Vector2>& points);
  Json Step(const Args& args);
  Json Load(const std::string& scene);
  Json LogLines(const Args& args);
  Json Heard(const Args& args);
  static std::size_t LastCount(const Args& args, std::size_t size);
  Json Screenshot(const std::string& file);
  Json Quit();
  Json Help();

  engine::GameObject& Resolve(const std::string& path);
  static Json Describe(engine::GameObject& object);

  engine::Runtime& runtime_;
  ConsoleHost& host_;
};

}  // namespace wumblers
