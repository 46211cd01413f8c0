#include "src/app/app.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/rest.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/sdl/platform.h"
#include "engine/storage/key_value_store.h"
#include "src/app/control_console.h"
#include "src/app/glyph_recorder_scene.h"
#include "src/app/scene_list.h"
#include "src/app/stdin_line_reader.h"
#include "src/classroom_link/classroom_link.h"
#include "src/connectivity/connection_manager.h"
#include "src/handwriting/learned_digits.h"
#include "src/shell/children.h"
#include "src/shell/game_controller.h"
#include "src/shell/language_choice.h"
#include "src/shell/learner_path.h"
#include "src/shell/progress_store.h"
#include "src/shell/settings.h"

namespace wumblers {

App::App(Options options, std::filesystem::path executable)
    : options_(std::move(options)),
      executable_(std::move(executable)),
      start_(std::chrono::steady_clock::now()) {}

App::~App() {
  // The platform closes first and hands the runtime a device-free audio backend, so the
  // scene's audio sources, unloaded with the runtime afterwards, never reach a closed mixer.
  Settings::setFullScreen = nullptr;
  platform_.reset();
}

double App::MillisecondsSinceStart() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

void App::AddResourceRoots() {
  std::vector<std::filesystem::path> candidates;
#ifdef WUMBLERS_ASSETS_DIR
  candidates.emplace_back(WUMBLERS_ASSETS_DIR);
#endif
#ifdef WUMBLERS_GENERATED_ASSETS_DIR
  candidates.emplace_back(WUMBLERS_GENERATED_ASSETS_DIR);
#endif
  // An installed or moved executable finds its assets beside it.
  std::filesystem::path dir = executable_.parent_path();
  candidates.push_back(dir / "assets");
  candidates.push_back(dir / "generated-assets");
  candidates.push_back(dir / ".." / "share" / "wumblers" / "assets");
  candidates.push_back(dir / ".." / "share" / "wumblers" / "generated-assets");

  std::vector<std::filesystem::path> added;
  for (const auto& c : candidates) {
    std::error_code ec;
    if (!std::filesystem::is_directory(c, ec)) continue;
    auto canonical = std::filesystem::weakly_canonical(c, ec);
    if (std::find(added.begin(), added.end(), canonical) != added.end()) continue;
    engine::Resources::AddRoot(canonical);
    added.push_back(canonical);
  }
  if (added.empty()) engine::Log::Warning("No assets folder found: pictures and sounds are missing");
}

void App::ApplySettings() {
  ConnectionManager::Settings& check = ConnectionManager::settings();
  if (!options_.checkUrl.empty()) check.webURL = options_.checkUrl;
  if (!options_.checkMarker.empty()) check.marker = options_.checkMarker;
  Settings::networkAllowed = !options_.noNetwork;
  Settings::Apply();
}

void App::SetUpServices() {
  if (!options_.dataDir.empty()) engine::KeyValueStore::SetDirectory(options_.dataDir);
  if (options_.seed) engine::Random::Seed(*options_.seed);
  ApplySettings();
  AddResourceRoots();
  LanguageChoice::Start(options_.language, [](const char* name) { return std::getenv(name); });
  SceneList::Install();
  if (options_.forgetDigits) Orvik::GlyphRecognition::LearnedDigits::Forget();
  if (!options_.recordGlyphs.empty()) GlyphRecorder::Install(options_.recordGlyphs);
  if (!options_.classroom.empty()) {
    ClassroomLink::Join(options_.classroom, options_.classCode);
    ClassroomLink::Present(Children::Current(), options_.childName);
  }
  if (!options_.noNetwork) ClassroomLink::Start();
}

std::optional<int> App::Start() {
  SetUpServices();
  std::string first = !options_.scene.empty()          ? options_.scene
                      : !options_.recordGlyphs.empty() ? GlyphRecorder::kSceneName
                                                       : SceneList::kFirstScene;
  if (engine::SceneManager::IndexOf(first) < 0) {
    std::cerr << "wumblers: no scene named \"" << first << "\". Scenes:";
    for (const auto& s : engine::SceneManager::sceneList()) std::cerr << ' ' << s.name;
    std::cerr << '\n';
    return 2;
  }
  try {
    engine::sdl::PlatformOptions po;
    po.headless = options_.headless;
    po.fullscreen = options_.fullscreen || Settings::Flag(Settings::kFullScreen);
    po.width = options_.width;
    po.height = options_.height;
    runtime_.SetScreenInches(static_cast<float>(options_.inches));
    LearnerPath::daysAhead = options_.daysAhead;
    platform_ = std::make_unique<engine::sdl::Platform>(runtime_, po);
    Settings::setFullScreen = [this](bool on) { platform_->SetFullscreen(on); };
  } catch (const std::exception& e) {
    std::cerr << "wumblers: " << e.what() << "\n(no display? try --headless)\n";
    return 1;
  }
  if (options_.timing)
    std::cerr << "wumblers: platform ready (" << platform_->rendererName()
              << (platform_->vsync() ? ", vsync" : "") << ") at " << MillisecondsSinceStart() << " ms\n";
  runtime_.SetDrawHook([this](engine::Scene& scene) { Draw(scene); });
  // An activity opened straight from the command line plays level 1, as if chosen on the menu.
  if (GameController::Level == 0) GameController::Level = 1;
  engine::SceneManager::LoadScene(first);
  lastFrame_ = engine::sdl::Platform::Seconds();
  timing_.Start();
  return std::nullopt;
}

int App::Run() {
  if (auto failed = Start()) return *failed;
  int code = !options_.control ? RunPlain() : options_.headless ? RunControlHeadless() : RunControlWindowed();
  Finish();
  return code;
}

void App::Finish() {
  RequestQuit();
  ProgressStore::Flush();  // records a full disk held back get one more try
  ClassroomLink::Stop();
  engine::KeyValueStore::Save();
  if (options_.timing) std::cerr << "wumblers: " << timing_.Summary() << '\n';
}

void App::Draw(engine::Scene& scene) {
  // Headless, nobody watches the frames: a scene is drawn on its first frame (which shows
  // how long it takes to appear) and whenever a screenshot asks; drawing has no effect on
  // the scene, so a screenshot shows exactly what a drawn frame would.
  std::size_t loads = engine::SceneManager::loadHistory().size();
  if (platform_->headless() && loads == drawnLoads_) return;
  drawnLoads_ = loads;
  double begin = engine::sdl::Platform::Seconds();
  double cpuBegin = FrameTiming::ThreadCpuSeconds();
  platform_->Present(scene);
  drawingCpu_ += FrameTiming::ThreadCpuSeconds() - cpuBegin;
  drawingWall_ += engine::sdl::Platform::Seconds() - begin;
  if (options_.timing && drawnScenes_.insert(scene.name()).second)
    std::cerr << "wumblers: first frame of " << scene.name() << " drawn at " << MillisecondsSinceStart()
              << " ms\n";
}

void App::NoteFrame(double begin, double cpuBegin, FrameTiming::Switches switchesBegin) {
  SceneEntryTiming::Work work{
      .wall = engine::sdl::Platform::Seconds() - begin, .drawing = drawingCpu_, .drawingWall = drawingWall_};
  drawingCpu_ = drawingWall_ = 0.0;
  timing_.Add(work.wall);
  if (!options_.timing) return;
  work.cpu = FrameTiming::ThreadCpuSeconds() - cpuBegin;
  FrameTiming::Switches switches = FrameTiming::ThreadSwitches();
  work.waits = switches.waits - switchesBegin.waits;
  work.preempted = switches.preempted - switchesBegin.preempted;
  if (auto report =
          entries_.Frame(engine::SceneManager::ActiveSceneName(), engine::SceneManager::loadHistory().size(),
                         engine::Time::unscaledTime(), work))
    std::cerr << "wumblers: " << *report << '\n';
}

void App::Frame() {
  double begin = engine::sdl::Platform::Seconds();
  double cpuBegin = options_.timing ? FrameTiming::ThreadCpuSeconds() : 0.0;
  FrameTiming::Switches switchesBegin =
      options_.timing ? FrameTiming::ThreadSwitches() : FrameTiming::Switches{};
  if (platform_->headless()) {
    runtime_.Frame(kStep);
    NoteFrame(begin, cpuBegin, switchesBegin);
    return;
  }
  if (platform_->PumpEvents()) RequestQuit();  // the window was closed
  if (runtime_.quitRequested()) return;
  double seconds = std::clamp(begin - lastFrame_, 0.0, kLongestFrame + rested_);
  lastFrame_ = begin;
  // Frames that the console runs inside one call of the page's cannot wait for the screen:
  // each moves the clock by one step, as headless.
  if (pacedByCaller_) seconds = kStep;
  // A scene that comes in makes its pictures over a few frames rather than in one long one.
  platform_->SetDrawDeadline(begin + kDrawBudget);
  runtime_.Frame(seconds);
  NoteFrame(begin, cpuBegin, switchesBegin);
  // The console's commands come between frames: while it reads them, frames keep coming.
  rested_ =
      options_.control ? 0.0 : std::max(0.0, engine::Rest::nextFrameAt() - engine::Time::unscaledTime());
  if (!pacedByCaller_) platform_->WaitForNextFrame(rested_);
}

bool App::BrowserFrame() {
  pacedByCaller_ = true;
  double begin = engine::sdl::Platform::Seconds();
  double cpuBegin = options_.timing ? FrameTiming::ThreadCpuSeconds() : 0.0;
  FrameTiming::Switches switchesBegin =
      options_.timing ? FrameTiming::ThreadSwitches() : FrameTiming::Switches{};
  if (platform_->PumpEvents()) RequestQuit();
  if (runtime_.quitRequested()) return false;
  // A scene at rest skips the page's animation frames until it needs one again.
  if (begin < lastFrame_ + rested_ && !runtime_.hasQueuedInput() && !platform_->needsRedraw()) return false;
  double seconds = std::clamp(begin - lastFrame_, 0.0, kLongestFrame + rested_);
  lastFrame_ = begin;
  platform_->SetDrawDeadline(begin + kDrawBudget);
  runtime_.Frame(seconds);
  NoteFrame(begin, cpuBegin, switchesBegin);
  rested_ = std::max(0.0, engine::Rest::nextFrameAt() - engine::Time::unscaledTime());
  return true;
}

void App::RunFrames(int count) {
  for (int i = 0; i < count && !runtime_.quitRequested(); ++i) Frame();
}

bool App::SaveScreenshot(const std::string& file) { return platform_->SaveScreenshot(file); }

void App::RequestQuit() {
  if (!runtime_.quitRequested()) runtime_.Quit();
}

int App::RunPlain() {
  bool screenshot = !options_.screenshot.empty();
  for (int frames = 1; !runtime_.quitRequested(); ++frames) {
    Frame();
    if (frames == options_.frames) {
      RequestQuit();
    } else if (screenshot && engine::Time::unscaledTime() >= options_.after - 1e-9) {
      exitCode_ = SaveScreenshot(options_.screenshot) ? 0 : 1;
      RequestQuit();
    } else if (platform_->headless() && !screenshot) {
      platform_->WaitForNextFrame();  // headless but watched in real time: no busy loop
    }
  }
  return exitCode_;
}

int App::RunControlHeadless() {
  ControlConsole console(runtime_, *this);
  Frame();  // the first screen, before the first command
  std::string line;
  while (!runtime_.quitRequested() && std::getline(std::cin, line)) {
    std::cout << console.Execute(line) << '\n' << std::flush;
  }
  return 0;
}

int App::RunControlWindowed() {
  ControlConsole console(runtime_, *this);
  StdinLineReader reader;
  while (!runtime_.quitRequested()) {
    Frame();
    while (!runtime_.quitRequested()) {
      auto line = reader.Poll();
      if (!line) break;
      std::cout << console.Execute(*line) << '\n' << std::flush;
    }
  }
  return 0;
}

}  // namespace wumblers
