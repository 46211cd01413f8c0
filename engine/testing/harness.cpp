/*
 * Drives the runtime one fixed step at a time. Pointer helpers turn objects and world points into
 * screen pixels, queue one event and run one frame, so its effects can be checked as soon as the
 * call returns. Scene loading and lookup go through the static SceneManager and SceneInternals,
 * not through a member of the harness.
 */
#include "engine/testing/harness.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/scene_internals.h"
#include "engine/ui/canvas.h"

namespace engine::testing {

Harness::Harness(int screenWidth, int screenHeight) {
  runtime_.SetScreenSize(screenWidth, screenHeight);
  auto audio = std::make_unique<HeadlessAudioBackend>();
  // Taken before the move empties the unique_ptr; playedClips() reads through this non-owning
  // pointer.
  audio_ = audio.get();
  runtime_.SetAudioBackend(std::move(audio));
}

Harness::~Harness() = default;

Runtime& Harness::runtime() { return runtime_; }

void Harness::Load(const std::string& sceneName) {
  int index = SceneManager::IndexOf(sceneName);
  if (index < 0) throw std::invalid_argument("Harness: no scene named '" + sceneName + "' in the scene list");
  SceneManager::LoadScene(index);
}

void Harness::Load(const std::string& sceneName, const std::function<void(Scene&)>& build) {
  // Unlike the overload above, a name outside the scene list is accepted, and its negative index
  // is passed on.
  SceneInternals::LoadSceneNow(sceneName, SceneManager::IndexOf(sceneName), build);
}

Scene& Harness::scene() {
  Scene* scene = SceneManager::activeScene();
  if (!scene) throw std::logic_error("Harness: no scene is loaded");
  return *scene;
}

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) runtime_.Frame(kStep);
}

void Harness::StepSeconds(double seconds) {
  // The small tolerance keeps 2 s at 1/60 s to 120 frames despite rounding.
  Step(static_cast<int>(std::ceil(seconds / kStep - 1e-6)));
}

bool Harness::StepUntil(const std::function<bool()>& condition, double maxSeconds) {
  // Checked before each frame, so a condition that already holds costs none; the check after the
  // loop covers the last frame.
  for (double elapsed = 0.0; elapsed < maxSeconds; elapsed += kStep) {
    if (condition()) return true;
    Step();
  }
  return condition();
}

void Harness::PressScreen(Vector2 screen) {
  runtime_.QueuePointer({PointerEvent::Type::Down, screen});
  Step();
}

void Harness::MoveScreen(Vector2 screen) {
  runtime_.QueuePointer({PointerEvent::Type::Move, screen});
  Step();
}

void Harness::ReleaseScreen(Vector2 screen) {
  runtime_.QueuePointer({PointerEvent::Type::Up, screen});
  Step();
}

void Harness::Press(Vector3 world) { PressScreen(Camera::WorldToScreenPoint(world)); }
void Harness::Move(Vector3 world) { MoveScreen(Camera::WorldToScreenPoint(world)); }
void Harness::Release(Vector3 world) { ReleaseScreen(Camera::WorldToScreenPoint(world)); }
void Harness::Press(const GameObject& object) { PressScreen(ScreenPointOf(object)); }
void Harness::Release(const GameObject& object) { ReleaseScreen(ScreenPointOf(object)); }

void Harness::Tap(const GameObject& object) {
  // Worked out once, so the release lands on the pressed pixel even if the press moves the object.
  Vector2 at = ScreenPointOf(object);
  PressScreen(at);
  ReleaseScreen(at);
}

void Harness::Drag(const GameObject& from, const GameObject& to, int frames) {
  Vector2 start = ScreenPointOf(from);
  Vector2 end = ScreenPointOf(to);
  PressScreen(start);
  frames = std::max(frames, 1);
  // Starting at 1 skips the pressed point: 8 frames move by eighths, the last with a fraction of
  // 1, and press and release add 2 frames.
  for (int i = 1; i <= frames; ++i)
    MoveScreen(Vector2::Lerp(start, end, static_cast<float>(i) / static_cast<float>(frames)));
  ReleaseScreen(end);
}

void Harness::BackKey() {
  runtime_.QueueBackKey();
  Step();
}

Vector2 Harness::ScreenPointOf(const GameObject& object) const {
  Vector2 corners[4];
  object.GetWorldCorners(corners);
  // The midpoint of a diagonal, which holds for a rotated rectangle too.
  Vector2 centre = (corners[0] + corners[2]) * 0.5f;
  return Camera::WorldToScreenPoint(Vector3(centre));
}

GameObject* Harness::Find(const std::string& nameOrPath) const {
  Scene* scene = SceneManager::activeScene();
  return scene ? scene->Find(nameOrPath, true) : nullptr;
}

const std::vector<PlayedClip>& Harness::playedClips() const { return audio_->played(); }
const std::vector<std::string>& Harness::loadedScenes() const { return SceneManager::loadHistory(); }

}  // namespace engine::testing
