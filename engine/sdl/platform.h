// The SDL2 platform of the runtime: a resizable window (or, headless, an off-screen surface
// drawn by SDL's software renderer), the event pump, drawing and sound.
//
// Drawing happens at the window's drawable size, so high-DPI screens get full resolution;
// the runtime's screen size is that drawable size and follows every resize. Frames are
// paced by vsync where the renderer has it and capped at 60 per second either way; a scene
// at rest (engine/core/rest.h) gets them only when it asks for one or an event comes.
//
// Only what changed since the last frame is drawn, so the picture must outlive a frame: the
// software renderer keeps it in the window's (or the off-screen) surface and shows just the
// changed rectangles; other renderers keep it in a target texture copied to the screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/sdl/pixels.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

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
  // Draws what changed in `scene` and shows it; nothing when the screen shows it already.
  // Pictures not made yet are made until the draw deadline (SceneRenderer::Draw), if any.
  void Present(Scene& scene);
  // The moment (Seconds) by which the next Present should be done making pictures; 0 for
  // none. Holds for one Present.
  void SetDrawDeadline(double seconds) { drawDeadline_ = seconds; }
  // Brings the picture of the active scene up to date (or, with `fullRedraw`, draws all of
  // it anew) and returns its pixels; empty when no scene is loaded.
  Pixels Capture(bool fullRedraw = false);
  // Capture() as a PNG file; false (and an error logged) when it cannot be written.
  bool SaveScreenshot(const std::filesystem::path& file);
  // Switches the window to full screen or back; nothing when headless.
  void SetFullscreen(bool on);
  // Sleeps for what is left of the frame period since the last call or, when the scene is
  // at rest and needs no frame for longer, until an event comes or `restSeconds` have passed.
  void WaitForNextFrame(double restSeconds = 0.0);
  // A window event (uncovered, resized) asks for the picture to be drawn again.
  bool needsRedraw() const { return redraw_; }
  Vector2 pixelSize() const { return pixels_; }
  // The drawing of the scenes (what the last picture laid out, for tests).
  const SceneRenderer& sceneRenderer() const { return *sceneRenderer_; }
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
  // Shows the drawn rectangles on the screen.
  void Show(const std::vector<SDL_Rect>& rects);

  Runtime& runtime_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> sceneRenderer_;
  std::unique_ptr<EventTranslator> events_;
  Vector2 pixels_;
  std::string rendererName_;
  bool vsync_ = false;
  bool keepsPicture_ = false;  // the renderer draws into a surface that keeps its pixels
  bool mixer_ = false;
  double lastFrame_ = 0.0;
  SDL_Texture* target_ = nullptr;  // the kept picture, where the screen does not keep it
  std::vector<SDL_Rect> unshown_;  // drawn by Capture, not yet shown
  bool redraw_ = true;
  double drawDeadline_ = 0.0;
  long presentedFrames_ = 0;
};

}  // namespace engine::sdl
