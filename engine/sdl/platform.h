// The SDL2 platform of the runtime: a resizable window (or, headless, an off-screen surface
// drawn by SDL's software renderer), the event pump, drawing and sound.
//
// Drawing happens at the window's drawable size, so high-DPI screens get full resolution;
// the runtime's screen size is that drawable size and follows every resize. Frames are
// paced by vsync where the renderer has it and capped at 60 per second either way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/sdl/pixels.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
class Runtime;
class Scene;
}  // namespace engine

namespace engine::sdl {

class EventTranslator;
class SceneRenderer;

struct PlatformOptions {
  bool headless = false;
  bool fullscreen = false;
  int width = 1280;
  int height = 800;
  std::string title = "Wumblers";
};

class Platform {
 public:
  static constexpr double kFramePeriod = 1.0 / 60.0;

  // Throws std::runtime_error when SDL cannot give a window (or surface) and renderer.
  Platform(Runtime& runtime, const PlatformOptions& options);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  bool headless() const { return window_ == nullptr; }
  // Applies pending window and input events to the runtime. Returns true when the user
  // closed the window.
  bool PumpEvents();
  // Draws `scene` and shows it, unless the screen shows the very same picture already.
  void Present(Scene& scene);
  // Draws the active scene again and returns its pixels (empty when no scene is loaded).
  Pixels Capture();
  // Capture() as a PNG file; false (and an error logged) when it cannot be written.
  bool SaveScreenshot(const std::filesystem::path& file);
  // Switches the window to full screen or back; nothing when headless.
  void SetFullscreen(bool on);
  // Sleeps for what is left of the frame period since the last call.
  void WaitForNextFrame();
  Vector2 pixelSize() const { return pixels_; }
  const std::string& rendererName() const { return rendererName_; }
  bool vsync() const { return vsync_; }
  long presentedFrames() const { return presentedFrames_; }
  // Monotonic seconds.
  static double Seconds();

 private:
  void CreateWindowAndRenderer(const PlatformOptions& options);
  void CreateOffscreen(const PlatformOptions& options);
  void SetUpAudio();
  void UpdateSizes();

  Runtime& runtime_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> sceneRenderer_;
  std::unique_ptr<EventTranslator> events_;
  Vector2 pixels_;
  std::string rendererName_;
  bool vsync_ = false;
  bool mixer_ = false;
  double lastFrame_ = 0.0;
  std::uint64_t lastSignature_ = 0;
  bool redraw_ = true;
  long presentedFrames_ = 0;
};

}  // namespace engine::sdl
