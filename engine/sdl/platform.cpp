#include "engine/sdl/platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/rest.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/sdl/event_translator.h"
#include "engine/sdl/mixer_audio_backend.h"
#include "engine/sdl/scene_renderer.h"
#ifdef __EMSCRIPTEN__
#include "engine/web/browser.h"
#endif

namespace engine::sdl {

namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

// Without a GPU, OpenGL is emulated on the processor (llvmpipe): slower to start and some
// 90 MB heavier than SDL's own software renderer, which then draws the frames instead.
bool HasGpu() {
#ifdef __linux__
  std::error_code ec;
  return std::filesystem::exists("/dev/dri", ec);
#else
  return true;
#endif
}

}  // namespace

Platform::Platform(Runtime& runtime, const PlatformOptions& options)
    : runtime_(runtime), events_(std::make_unique<EventTranslator>(runtime)) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(options.headless ? 0 : SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) Fail("SDL does not start");
  IMG_Init(IMG_INIT_PNG);
  if (TTF_Init() != 0) Log::Error(std::string("SDL_ttf does not start: ") + TTF_GetError());

  if (options.headless) {
    CreateOffscreen(options);
  } else {
    CreateWindowAndRenderer(options);
    SetUpAudio();
  }
  keepsPicture_ = rendererName_.starts_with("software");
  sceneRenderer_ = std::make_unique<SceneRenderer>(renderer_);
  UpdateSizes();
  lastFrame_ = Seconds();
}

Platform::~Platform() {
  sceneRenderer_.reset();
  if (target_) SDL_DestroyTexture(target_);
  // The mixer goes with SDL; the runtime keeps a backend that needs no device.
  if (mixer_) runtime_.SetAudioBackend(std::make_unique<HeadlessAudioBackend>());
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  TTF_Quit();
  IMG_Quit();
  // Audio is still up only where no device could be opened. SDL then polls for devices
  // every tenth of a second, and quitting waits for the poll to end: a slow close of the
  // window for nothing, as the process is about to end and takes the poll with it.
  if (SDL_WasInit(SDL_INIT_AUDIO)) {
    SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO);
  } else {
    SDL_Quit();
  }
}

void Platform::CreateWindowAndRenderer(const PlatformOptions& options) {
  // Without a display SDL falls back to an invisible off-screen "window"; nobody would see
  // the app, so that counts as no display unless SDL_VIDEODRIVER asked for it.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool invisible = driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
  if (invisible && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_SetError("no display found");
    Fail("No window");
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
  // A browser goes full screen only from a gesture: the page asks for it on its first tap.
  web::WantFullScreen(options.fullscreen);
#else
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#endif
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) Fail("No window");
  SDL_SetWindowMinimumSize(window_, 480, 300);
  bool driverChosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;  // SDL_RENDER_DRIVER set by the user
  if (HasGpu() || driverChosen) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (!renderer_) {
    // The window's own surface, not one emulated through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) Fail("No renderer");
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    rendererName_ = info.name;
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
}

void Platform::CreateOffscreen(const PlatformOptions& options) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) Fail("No off-screen surface");
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) Fail("No software renderer");
  rendererName_ = "software (off-screen)";
}

void Platform::SetUpAudio() {
  if (auto mixer = MixerAudioBackend::Open()) {
    runtime_.SetAudioBackend(std::move(mixer));
    mixer_ = true;
  } else {
    Log::Warning("Playing without sound: the headless audio backend stands in");
    runtime_.SetAudioBackend(std::make_unique<HeadlessAudioBackend>());
  }
}

void Platform::UpdateSizes() {
  if (target_) SDL_SetRenderTarget(renderer_, nullptr);  // the size of the screen, not of the target
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  pixels_ = {static_cast<float>(w), static_cast<float>(h)};
  Vector2 windowSize = pixels_;
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    windowSize = {static_cast<float>(ww), static_cast<float>(wh)};
  }
  events_->SetSizes(pixels_, windowSize);
  runtime_.SetScreenSize(w, h);
  redraw_ = true;
  if (keepsPicture_) return;
  if (target_) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target_ || SDL_SetRenderTarget(renderer_, target_) != 0)
    Log::Warning(std::string("No picture kept between frames, every frame is drawn whole: ") +
                 SDL_GetError());
}

bool Platform::PumpEvents() {
  if (!window_) return false;
  bool close = false;
  SDL_Event event;
  // The keyboard (on a tablet, the one on the screen) is there while a text field asks for it.
  const bool typing = Input::textInputActive();
  if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) typing ? SDL_StartTextInput() : SDL_StopTextInput();
  // A minimised window needs no frames: wait for events instead of spinning.
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
    if (SDL_WaitEventTimeout(&event, 100)) close |= events_->Handle(event);
  }
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT) {
      const auto what = event.window.event;
      if (what == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes();
      // Uncovered, resized, restored: the window needs its picture again (focus, the pointer
      // coming and going or a move leave it as it is, and a redraw costs a whole frame).
      if (what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_EXPOSED ||
          what == SDL_WINDOWEVENT_SHOWN || what == SDL_WINDOWEVENT_RESTORED ||
          what == SDL_WINDOWEVENT_MAXIMIZED)
        redraw_ = true;
    }
    close |= events_->Handle(event);
  }
  return close;
}

void Platform::Present(Scene& scene) {
  bool keptPicture = keepsPicture_ || (target_ && SDL_GetRenderTarget(renderer_) == target_);
  if (redraw_ || !keptPicture) sceneRenderer_->Invalidate();
  redraw_ = false;
  const std::vector<SDL_Rect>& drawn = sceneRenderer_->Draw(scene, pixels_, drawDeadline_);
  drawDeadline_ = 0.0;
  unshown_.insert(unshown_.end(), drawn.begin(), drawn.end());
  if (unshown_.empty()) return;  // the screen shows this frame already
  Rest::RequestFrame();          // what changed may go on changing
  Show(unshown_);
  unshown_.clear();
  ++presentedFrames_;
}

void Platform::Show(const std::vector<SDL_Rect>& rects) {
  if (target_ && SDL_GetRenderTarget(renderer_) == target_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    SDL_SetRenderTarget(renderer_, target_);
  } else if (window_ && keepsPicture_) {
    // The software renderer draws into the window's surface: only the changed parts of it
    // need to go to the screen.
    SDL_RenderFlush(renderer_);
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0)
      SDL_RenderPresent(renderer_);
  } else {
    SDL_RenderPresent(renderer_);
  }
}

Pixels Platform::Capture(bool fullRedraw) {
  Pixels out;
  Scene* scene = SceneManager::activeScene();
  if (!scene) return out;
  if (fullRedraw) sceneRenderer_->Invalidate();
  const std::vector<SDL_Rect>& drawn = sceneRenderer_->Draw(*scene, pixels_);
  unshown_.insert(unshown_.end(), drawn.begin(), drawn.end());
  out.width = static_cast<int>(pixels_.x);
  out.height = static_cast<int>(pixels_.y);
  out.data.resize(static_cast<std::size_t>(out.width) * out.height);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data.data(), out.width * 4) != 0) {
    Log::Error(std::string("Cannot read the drawn pixels: ") + SDL_GetError());
    return {};
  }
  return out;
}

bool Platform::SaveScreenshot(const std::filesystem::path& file) {
  Pixels pixels = Capture();
  if (pixels.empty()) {
    Log::Error("No screenshot: nothing is drawn");
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data.data(), pixels.width, pixels.height,
                                                            32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
  // The file is closed here, not by SDL_image, so that a write that fails only when the
  // last buffered bytes go out (a full disk) is seen too.
  SDL_RWops* out = surface ? SDL_RWFromFile(file.c_str(), "wb") : nullptr;
  bool ok = out && IMG_SavePNG_RW(surface, out, 0) == 0;
  if (out && SDL_RWclose(out) != 0) ok = false;
  if (!ok) Log::Error("Cannot write the screenshot " + file.string() + ": " + SDL_GetError());
  if (surface) SDL_FreeSurface(surface);
  return ok;
}

void Platform::WaitForNextFrame(double restSeconds) {
  double now = Seconds();
  double left = kFramePeriod - (now - lastFrame_);
  if (window_ && restSeconds > 0.0 && restSeconds > left && !redraw_) {
    // The event stays queued for the next frame's PumpEvents.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(restSeconds * 1000.0));
    now = Seconds();
  } else if (left > 0.001) {
    SDL_Delay(static_cast<Uint32>(left * 1000.0));
    now = Seconds();
  }
  lastFrame_ = now;
}

double Platform::Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void Platform::SetFullscreen(bool on) {
  if (!window_) return;
#ifdef __EMSCRIPTEN__
  // The page itself, at once (a tap has just asked); the window follows the page's size.
  web::SetFullScreen(on);
  return;
#endif
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("Cannot change full screen: ") + SDL_GetError());
  UpdateSizes();
}

}  // namespace engine::sdl
