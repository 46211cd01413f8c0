#include "engine/core/runtime.h"

#include <stdexcept>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/rest.h"
#include "engine/core/safe_call.h"
#include "engine/core/scene.h"
#include "engine/core/scene_internals.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {

Runtime* current = nullptr;

// Keeps the "frame running" flag right even if a step of the engine itself throws.
struct FrameScope {
  FrameScope() { SceneInternals::SetFrameRunning(true); }
  ~FrameScope() { SceneInternals::SetFrameRunning(false); }
};

void ResetServices() {
  Time::Reset();
  Rest::Reset();
  Input::Reset();
  EventSystem::Reset();
  Physics2D::Reset();
}

}  // namespace

struct Runtime::Impl {
  Vector2 screen{1920.0f, 1080.0f};
  Insets safeInsets;
  float inches = kTabletInches;
  std::unique_ptr<AudioBackend> audio = std::make_unique<HeadlessAudioBackend>();
  std::vector<PointerEvent> pointerQueue;
  int backKeys = 0;
  std::string text;
  std::function<void(Scene&)> draw;
  std::vector<std::function<void()>> quitHandlers;
  bool quitDone = false;
  std::size_t loads = 0;  // scenes loaded by the last frame

  void StepInput();
};

Runtime::Runtime() : impl_(std::make_unique<Impl>()) {
  if (current) Log::Warning("A second runtime replaces the current one");
  current = this;
  SceneInternals::ResetSceneManager();
  ResetServices();
}

Runtime::~Runtime() {
  // The scene goes first: its components may still reach the runtime's services.
  SceneInternals::ResetSceneManager();
  ResetServices();
  // A runtime that a newer one has replaced leaves the newer registration alone.
  if (current == this) current = nullptr;
}

Runtime& Runtime::Current() {
  if (!current) throw std::logic_error("No runtime is running");
  return *current;
}

bool Runtime::HasCurrent() { return current != nullptr; }

void Runtime::SetScreenSize(int width, int height) {
  const bool wasUpright = impl_->screen.y > impl_->screen.x;
  impl_->screen = {static_cast<float>(width), static_cast<float>(height)};
  FitCanvases();
  // Scenes arrange themselves for the screen's way up as they are built: turned over, the
  // active scene is built again (what outlives a scene, such as a question set's statics,
  // carries on).
  const bool upright = impl_->screen.y > impl_->screen.x;
  if (upright != wasUpright)
    if (Scene* scene = SceneManager::activeScene()) SceneManager::LoadScene(scene->name());
}

void Runtime::SetSafeInsets(Insets pixels) {
  impl_->safeInsets = pixels;
  FitCanvases();
}

Insets Runtime::safeInsets() const { return impl_->safeInsets; }

void Runtime::SetScreenInches(float inches) {
  if (inches > 0.0f) impl_->inches = inches;
}

float Runtime::screenInches() const { return impl_->inches; }

void Runtime::FitCanvases() {
  if (Scene* scene = SceneManager::activeScene())
    for (Canvas* canvas : scene->FindObjectsOfType<Canvas>(true))
      CallSafely("Exception in fitting a canvas", [&] { canvas->FitToScreen(impl_->screen); });
}

Vector2 Runtime::screenSize() const { return impl_->screen; }

void Runtime::SetAudioBackend(std::unique_ptr<AudioBackend> backend) {
  // A null backend selects the headless one, so audio() has an object to return.
  impl_->audio = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
}

AudioBackend& Runtime::audio() { return *impl_->audio; }

void Runtime::QueuePointer(PointerEvent e) { impl_->pointerQueue.push_back(e); }
void Runtime::QueueBackKey() { ++impl_->backKeys; }
bool Runtime::hasQueuedInput() const {
  return !impl_->pointerQueue.empty() || impl_->backKeys > 0 || !impl_->text.empty();
}
void Runtime::QueueText(const std::string& text) { impl_->text += text; }

void Runtime::Impl::StepInput() {
  Input::BeginFrame();
  auto events = std::move(pointerQueue);
  pointerQueue.clear();
  if (!events.empty() || backKeys > 0) Rest::KeepAwake();
  for (const PointerEvent& e : events) {
    Input::ApplyPointer(static_cast<int>(e.type), e.screen);
    CallSafely("Exception in a pointer event",
               [&] { EventSystem::Dispatch(static_cast<int>(e.type), e.screen); });
  }
  for (; backKeys > 0; --backKeys) Input::ApplyBackKey();
  Input::ApplyText(text);
  text.clear();
}

void Runtime::Frame(double seconds) {
  FrameScope frame;
  Time::Advance(seconds);
  Rest::BeginFrame();
  impl_->StepInput();
  if (Scene* scene = SceneManager::activeScene()) {
    CallSafely("Exception in trigger contacts", [&] { Physics2D::StepContacts(*scene); });
    SceneInternals::BeginFrameSteps(*scene);
    SceneInternals::RunStarts();
    SceneInternals::RunUpdates();
    SceneInternals::RunRoutines();
    CallSafely("Exception in animators", [&] { StepAnimators(*scene, Time::deltaTime()); });
    SceneInternals::RunLateUpdates();
    SceneInternals::EndFrameSteps();
  }
  SceneInternals::FlushDestroys();
  SceneInternals::ProcessPendingLoad();
  Scene* scene = SceneManager::activeScene();
  if (SceneManager::loadHistory().size() != impl_->loads) Rest::KeepAwake();  // a scene came in
  impl_->loads = SceneManager::loadHistory().size();
  if (scene) CallSafely("Exception in layouts", [&] { ApplyLayouts(*scene); });
  CallSafely("Exception in audio", [&] {
    impl_->audio->Update();
    if (impl_->audio->AnyPlaying()) Rest::KeepAwake();
  });
  if (scene && impl_->draw) CallSafely("Exception in drawing", [&] { impl_->draw(*scene); });
}

void Runtime::SetDrawHook(std::function<void(Scene&)> draw) { impl_->draw = std::move(draw); }

void Runtime::AddQuitHandler(std::function<void()> handler) {
  impl_->quitHandlers.push_back(std::move(handler));
}

void Runtime::Quit() {
  if (impl_->quitDone) return;
  // Set before any callback runs, so an OnApplicationQuit that calls Quit again returns at once.
  impl_->quitDone = true;
  if (Scene* scene = SceneManager::activeScene()) {
    std::vector<std::shared_ptr<Behaviour>> behaviours;
    SceneInternals::CollectBehaviours(*scene, behaviours, false);
    // Destroys requested by these callbacks are queued rather than done at once, so the objects
    // still to be visited stay in the scene.
    SceneInternals::CallbackScope scope;
    for (auto& b : behaviours)
      CallSafely(SceneInternals::Describe(*b, "OnApplicationQuit"), [&] { b->OnApplicationQuit(); });
  }
  for (auto& handler : impl_->quitHandlers) CallSafely("Exception in a quit handler", handler);
}

bool Runtime::quitRequested() const { return impl_->quitDone; }

}  // namespace engine
