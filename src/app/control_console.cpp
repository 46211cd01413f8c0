#include "src/app/control_console.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "src/activities/activities.h"
#include "src/app/console_host.h"
#include "src/app/object_path.h"

namespace wumblers {

namespace {

using engine::PointerEvent;

// Carries a refusal out of a command from however deep a helper; its text becomes the "error" of
// the answer, so it is worded for whoever typed the line.
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Words of a line; double quotes keep spaces inside a word. `unclosed` tells whether the
// line ends inside quotes.
std::vector<std::string> Words(const std::string& line, bool& unclosed) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      // A quote alone starts a word, so "" yields an empty word instead of vanishing, and a"b c"d
      // yields the single word ab cd.
      any = true;
    } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  unclosed = quoted;
  return words;
}

// Outer whitespace goes first and then one surrounding pair of quotes, so spaces just inside the
// quotes survive. The size check keeps a lone quote from counting as both ends of a pair.
std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t\r\n");
  std::string t = s.substr(b, e - b + 1);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  return t;
}

// strtod stops at the first character it cannot use, so the end pointer must reach the end of the
// string: 12px stops after 12 and is refused. The finite check refuses nan, inf and overflowing
// values such as 1e999, so the range checks of callers never meet a NaN.
double Number(const std::string& s, const char* what) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v))
    throw CommandError(std::string(what) + " must be a number, not \"" + s + "\"");
  return v;
}

// A screen coordinate: a number that stays finite as a float.
float Coordinate(const std::string& s, const char* what) {
  double v = Number(s, what);
  // 1e39 is a finite double but lies beyond the largest float, about 3.4e38, where the cast below
  // would be undefined.
  if (std::fabs(v) > std::numeric_limits<float>::max())
    throw CommandError(std::string(what) + " is out of range: \"" + s + "\"");
  return static_cast<float>(v);
}

// The rect's centre is in the object's own space, so it goes through the object's transform and
// then the camera to reach the pixels that pointer events use.
engine::Vector2 CentreOnScreen(const engine::GameObject& object) {
  engine::Vector2 world = object.TransformPoint(object.rect().center());
  return engine::Camera::WorldToScreenPoint(world);
}

const char* LevelName(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Debug:
      return "debug";
    case engine::LogLevel::Warning:
      return "warning";
    case engine::LogLevel::Error:
      return "error";
  }
  return "debug";
}

}  // namespace

std::string ControlConsole::Execute(const std::string& line) {
  Json answer;
  try {
    std::string trimmed = Trim(line);
    bool unclosed = false;
    auto words = Words(trimmed, unclosed);
    if (words.empty()) throw CommandError("empty command");
    std::string command = words.front();
    Args args(words.begin() + 1, words.end());
    std::string rest = Trim(trimmed.substr(std::min(trimmed.size(), command.size())));
    // The commands that take the rest of the line as one name read quotes as they stand.
    bool takesRest = command == "tap" || command == "tree" || command == "load" || command == "screenshot" ||
                     command == "type";
    if (unclosed && !takesRest) throw CommandError("a double quote is not closed");
    answer = Run(command, args, rest);
  } catch (const std::exception& e) {
    answer = Json{{"ok", false}, {"error", e.what()}};
  }
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ControlConsole::Json ControlConsole::Run(const std::string& command, const Args& args,
                                         const std::string& rest) {
  if (command == "scene") return Scene();
  if (command == "tree") return Tree(rest);
  if (command == "tap") return Tap(rest);
  if (command == "press") return Pointer(static_cast<int>(PointerEvent::Type::Down), args);
  if (command == "move") return Pointer(static_cast<int>(PointerEvent::Type::Move), args);
  if (command == "release") return Pointer(static_cast<int>(PointerEvent::Type::Up), args);
  if (command == "drag") return Drag(args);
  if (command == "key") return Key(args);
  if (command == "type") return Type(rest);
  if (command == "answer") return AnswerRightly();
  if (command == "step") return Step(args);
  if (command == "load") return Load(rest);
  if (command == "log") return LogLines(args);
  if (command == "heard") return Heard(args);
  if (command == "screenshot") return Screenshot(rest);
  if (command == "quit") return Quit();
  if (command == "help") return Help();
  throw CommandError("unknown command \"" + command + "\" (try help)");
}

ControlConsole::Json ControlConsole::Scene() {
  return Json{{"ok", true}, {"scene", engine::SceneManager::ActiveSceneName()}};
}

ControlConsole::Json ControlConsole::Tree(const std::string& path) {
  engine::Scene* scene = engine::SceneManager::activeScene();
  if (!scene) throw CommandError("no scene is loaded");
  Json objects = Json::array();
  auto add = [&](engine::GameObject& o) { objects.push_back(Describe(o)); };
  if (path.empty()) {
    scene->Visit(add, true);
  } else {
    Resolve(path).Visit(add, true);
  }
  return Json{{"ok", true}, {"scene", scene->name()}, {"objects", std::move(objects)}};
}

// All four corners are projected before the box is taken, so a rotated object gets the upright box
// around it. Width and height are rounded from the exact extent, not from rounded edges: 10.4 to
// 20.6 gives x 10 and w 10, though the right edge alone would round to 21.
ControlConsole::Json ControlConsole::Describe(engine::GameObject& object) {
  engine::Vector2 corners[4];
  object.GetWorldCorners(corners);
  engine::Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (auto& c : corners) {
    engine::Vector2 s = engine::Camera::WorldToScreenPoint(c);
    lo = engine::Vector2::Min(lo, s);
    hi = engine::Vector2::Max(hi, s);
  }
  Json j{{"path", ObjectPath::Of(object)},
         {"name", object.name()},
         {"tag", object.tag()},
         {"activeSelf", object.activeSelf()},
         {"activeInHierarchy", object.activeInHierarchy()},
         {"rect",
          {{"x", std::round(lo.x)},
           {"y", std::round(lo.y)},
           {"w", std::round(hi.x - lo.x)},
           {"h", std::round(hi.y - lo.y)}}}};
  if (auto* text = object.GetComponent<engine::Text>()) j["text"] = text->text();
  if (auto* image = object.GetComponent<engine::Image>()) {
    auto sprite = image->sprite();
    // An image without a sprite reports null, which keeps it apart from an object with no image,
    // whose answer lacks the key.
    j["sprite"] = sprite ? Json(sprite->name) : Json(nullptr);
  }
  if (auto* button = object.GetComponent<engine::Button>()) j["button"] = button->interactable;
  return j;
}

// Throws instead of returning null, so callers use the result unchecked. The reference must not be
// kept across RunFrames, which may unload the scene that owns the object.
engine::GameObject& ControlConsole::Resolve(const std::string& path) {
  engine::Scene* scene = engine::SceneManager::activeScene();
  if (!scene) throw CommandError("no scene is loaded");
  if (path.empty()) throw CommandError("a path is needed");
  engine::GameObject* object = ObjectPath::Find(*scene, path);
  if (!object) throw CommandError("no object at \"" + path + "\" in scene \"" + scene->name() + "\"");
  return *object;
}

// The point is fixed before the first frame, so the release lands where the press did even if the
// object moves. What lies under the point is only reported as "hit": a covered object still
// answers ok, and the caller must compare the paths.
ControlConsole::Json ControlConsole::Tap(const std::string& path) {
  engine::GameObject& object = Resolve(path);
  engine::Vector2 p = CentreOnScreen(object);
  // Named before the frames run: the tap may unload the scene the hit object lives in.
  engine::GameObject* hitObject = engine::EventSystem::RaycastScreen(p);
  Json hit = hitObject ? Json(ObjectPath::Of(*hitObject)) : Json(nullptr);
  runtime_.QueuePointer({PointerEvent::Type::Down, p});
  host_.RunFrames(1);
  runtime_.QueuePointer({PointerEvent::Type::Up, p});
  host_.RunFrames(1);
  return Json{{"ok", true}, {"x", p.x}, {"y", p.y}, {"hit", std::move(hit)}};
}

ControlConsole::Json ControlConsole::Pointer(int type, const Args& args) {
  if (args.size() != 2) throw CommandError("two numbers are needed: X Y (screen pixels)");
  engine::Vector2 p{Coordinate(args[0], "X"), Coordinate(args[1], "Y")};
  runtime_.QueuePointer({static_cast<PointerEvent::Type>(type), p});
  host_.RunFrames(1);
  return Json{{"ok", true}, {"x", p.x}, {"y", p.y}};
}

// Both ends are resolved before the press, so a wrong second path fails without leaving the
// pointer down.
ControlConsole::Json ControlConsole::Drag(const Args& args) {
  if (args.size() != 2) throw CommandError("two paths are needed: drag FROM TO");
  engine::Vector2 from = CentreOnScreen(Resolve(args[0]));
  engine::Vector2 to = CentreOnScreen(Resolve(args[1]));
  DragAlong({from, to});
  return Json{{"ok", true}, {"from", {from.x, from.y}}, {"to", {to.x, to.y}}};
}

// Needs at least one point, as front and back of an empty vector are undefined. Two points take 10
// frames: the press, 8 moves and the release; three points take 18.
void ControlConsole::DragAlong(const std::vector<engine::Vector2>& points) {
  runtime_.QueuePointer({PointerEvent::Type::Down, points.front()});
  host_.RunFrames(1);
  for (std::size_t leg = 1; leg < points.size(); ++leg) {
    // Counting from 1 to 8 skips the start, already pressed, and lands the last move exactly on
    // the end of the leg: from x 100 to x 180 the moves are at 110, 120 and so on to 180.
    for (int i = 1; i <= kDragFrames; ++i) {
      runtime_.QueuePointer({PointerEvent::Type::Move,
                             engine::Vector2::Lerp(points[leg - 1], points[leg], i / float(kDragFrames))});
      host_.RunFrames(1);
    }
  }
  runtime_.QueuePointer({PointerEvent::Type::Up, points.back()});
  host_.RunFrames(1);
}

ControlConsole::Json ControlConsole::AnswerRightly() {
  std::string scene = engine::SceneManager::ActiveSceneName();
  const Activity* activity = Activities::Of(scene);
  if (!activity || !activity->rightAnswer) throw CommandError("the scene \"" + scene + "\" takes no answers");
  // The list is taken once, but each path is resolved when its turn comes, because earlier
  // gestures may have changed the scene. If one fails midway, those before it have already been
  // played and the answer holds only the error.
  std::vector<Gesture> gestures = activity->rightAnswer();
  if (gestures.empty()) throw CommandError("nothing to answer yet in \"" + scene + "\"");
  Json done = Json::array();
  for (const Gesture& g : gestures) {
    if (g.to.empty()) {
      Tap(g.from);
      done.push_back({{"tap", g.from}});
    } else {
      // Along first, then straight to the place, as a child drags a tile up from the palette
      // without brushing the places it passes.
      engine::Vector2 from = CentreOnScreen(Resolve(g.from));
      engine::Vector2 to = CentreOnScreen(Resolve(g.to));
      // From (100, 900) to (400, 300) the corner is (400, 900): first sideways at the starting
      // height, then straight up.
      DragAlong({from, {to.x, from.y}, to});
      done.push_back({{"drag", {g.from, g.to}}});
    }
  }
  return Json{{"ok", true}, {"gestures", done}};
}

ControlConsole::Json ControlConsole::Key(const Args& args) {
  const std::string keys = "the keys are: key back, key erase, key return";
  if (args.size() != 1) throw CommandError(keys);
  if (args[0] == "back")
    runtime_.QueueBackKey();
  else if (args[0] == "erase")
    runtime_.QueueText("\b");
  else if (args[0] == "return")
    runtime_.QueueText("\n");
  else
    throw CommandError(keys);
  host_.RunFrames(1);
  return Json{{"ok", true}};
}

ControlConsole::Json ControlConsole::Type(const std::string& text) {
  if (text.empty()) throw CommandError("a text is needed: type TEXT");
  runtime_.QueueText(text);
  host_.RunFrames(1);
  return Json{{"ok", true}, {"typing", engine::Input::textInputActive()}};
}

ControlConsole::Json ControlConsole::Step(const Args& args) {
  if (args.size() != 1) throw CommandError("seconds are needed: step SECONDS");
  double seconds = Number(args[0], "SECONDS");
  if (seconds < 0 || seconds > kMaxStepSeconds) throw CommandError("SECONDS must lie between 0 and 3600");
  // Part of a frame counts as a whole one, so 0.01 s at 60 frames a second runs 1 frame. The small
  // subtraction absorbs rounding error in the division, which could otherwise turn 0.5 s into 31
  // frames instead of 30.
  int frames = static_cast<int>(std::ceil(seconds / host_.frameSeconds() - 1e-6));
  host_.RunFrames(frames);
  return Json{{"ok", true}, {"frames", frames}, {"time", engine::Time::unscaledTime()}};
}

// The name is checked against the scene list before anything is loaded. The answer reads the
// active scene after the frame and does not echo the argument.
ControlConsole::Json ControlConsole::Load(const std::string& scene) {
  if (scene.empty()) throw CommandError("a scene name is needed: load SCENE");
  if (engine::SceneManager::IndexOf(scene) < 0)
    throw CommandError("no scene \"" + scene + "\" in the scene list");
  engine::SceneManager::LoadScene(scene);
  host_.RunFrames(1);
  return Json{{"ok", true}, {"scene", engine::SceneManager::ActiveSceneName()}};
}

// The N of `log [N]` and `heard [N]`, at most `size`.
std::size_t ControlConsole::LastCount(const Args& args, std::size_t size) {
  // The result never exceeds size, which lets callers subtract it without wrapping below zero.
  // Fractions are cut, so 2.7 gives 2, and 0 gives an empty list.
  if (args.size() > 1) throw CommandError("one number at most: N");
  double n = args.empty() ? 20 : Number(args[0], "N");
  if (n < 0) throw CommandError("N must not be negative");
  // Compared as doubles first: a huge N does not fit a size_t.
  return n >= static_cast<double>(size) ? size : static_cast<std::size_t>(n);
}

ControlConsole::Json ControlConsole::LogLines(const Args& args) {
  const auto& lines = engine::Log::Lines();
  std::size_t count = LastCount(args, lines.size());
  Json out = Json::array();
  for (std::size_t i = lines.size() - count; i < lines.size(); ++i)
    out.push_back(Json{{"level", LevelName(lines[i].level)}, {"text", lines[i].text}});
  return Json{{"ok", true}, {"lines", std::move(out)}};
}

// Clips come oldest first, as the loop starts count entries before the end. The "cutAt" key
// appears only when "cutShort" is true, so readers must test that first.
ControlConsole::Json ControlConsole::Heard(const Args& args) {
  const auto& clips = runtime_.audio().heard().clips();
  std::size_t count = LastCount(args, clips.size());
  Json out = Json::array();
  for (std::size_t i = clips.size() - count; i < clips.size(); ++i) {
    const engine::HeardClip& c = clips[i];
    Json j{{"clip", c.clip},
           {"source", c.source},
           {"category", c.category == engine::AudioCategory::Voice ? "voice" : "effect"},
           {"time", c.time},
           {"length", std::round(c.length * 1000.0) / 1000.0},  // a float, to the millisecond
           {"cutShort", c.cutAt.has_value()}};
    if (c.cutAt) j["cutAt"] = *c.cutAt;
    j["muted"] = c.muted;
    out.push_back(std::move(j));
  }
  return Json{{"ok", true}, {"clips", std::move(out)}};
}

ControlConsole::Json ControlConsole::Screenshot(const std::string& file) {
  if (file.empty()) throw CommandError("a file name is needed: screenshot FILE");
  if (!host_.SaveScreenshot(file)) throw CommandError("cannot write the screenshot \"" + file + "\"");
  return Json{{"ok", true}, {"file", file}};
}

// This only asks the host to quit; the answer is still built and returned to the caller.
ControlConsole::Json ControlConsole::Quit() {
  host_.RequestQuit();
  return Json{{"ok", true}};
}

ControlConsole::Json ControlConsole::Help() {
  return Json{{"ok", true},
              {"commands",
               {"scene", "tree [PATH]", "tap PATH", "press X Y", "move X Y", "release X Y", "drag PATH PATH",
                "key back", "key erase", "key return", "type TEXT", "answer", "step SECONDS", "load SCENE",
                "log [N]", "heard [N]", "screenshot FILE", "quit", "help"}}};
}

}  // namespace wumblers
