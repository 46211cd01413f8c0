#include "engine/web/browser.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

// clang-format off
EM_JS(void, wumblersSignal, (const char* name), {
  if (Module.wumblersSignal) Module.wumblersSignal(UTF8ToString(name));
});

// Once 3600 entries are held, the oldest 1800 go in one cut, so the 3601st push leaves 1801.
EM_JS(void, wumblersFrameTime, (double ms), {
  var times = Module.wumblersFrameTimes || (Module.wumblersFrameTimes = []);
  if (times.length >= 3600) times.splice(0, 1800);
  times.push(ms);
});

EM_JS(int, wumblersNavigatorOnline, (), {
  return (typeof navigator === "undefined" || navigator.onLine !== false) ? 1 : 0;
});

EM_JS(char*, wumblersStorageProblem, (), {
  var problem = Module.wumblersStorageProblem;
  if (!problem) return 0;
  var length = lengthBytesUTF8(problem) + 1;
  var text = _malloc(length);
  stringToUTF8(problem, text, length);
  return text;
});
EM_JS(int, wumblersStorageTrouble, (), {
  var trouble = typeof wumblersStore === "undefined" ? null : wumblersStore.trouble;
  return trouble === "refused" ? 2 : trouble ? 1 : 0;
});
EM_JS(void, wumblersSetFullScreen, (int on), {
  var page = document.documentElement;
  var request = page.requestFullscreen || page.webkitRequestFullscreen;
  var exit = document.exitFullscreen || document.webkitExitFullscreen;
  var shown = document.fullscreenElement || document.webkitFullscreenElement;
  try {
    var asked = on ? (!shown && request ? request.call(page, {navigationUI: "hide"}) : null)
                   : (shown && exit ? exit.call(document) : null);
    if (asked && asked.catch) asked.catch(function (error) { console.warn("wumblers: no full screen (" + error + ")"); });
  } catch (error) {
    console.warn("wumblers: no full screen (" + error + ")");
  }
});

EM_JS(void, wumblersWantFullScreen, (int on), {
  Module.wumblersWantsFullScreen = on !== 0;
});
// clang-format on

}  // namespace

namespace engine::web {

void RunMainLoop(void (*frame)()) {
  // 0 frames per second: the browser's animation frames. The loop never blocks; main()
  // returns, and the runtime lives on.
  emscripten_set_main_loop(frame, 0, 0);
}

void StopMainLoop() { emscripten_cancel_main_loop(); }

void Signal(const char* name) { wumblersSignal(name); }

void SetFullScreen(bool on) { wumblersSetFullScreen(on ? 1 : 0); }

void WantFullScreen(bool on) { wumblersWantFullScreen(on ? 1 : 0); }

void ReportFrameTime(double milliseconds) { wumblersFrameTime(milliseconds); }

bool NavigatorOnline() { return wumblersNavigatorOnline() != 0; }

std::optional<std::string> StorageProblem() {
  // The JavaScript side allocates the text with _malloc, so it must be released with free; the
  // string copies it first.
  std::unique_ptr<char, decltype(&std::free)> text(wumblersStorageProblem(), &std::free);
  if (!text) return std::nullopt;
  return std::string(text.get());
}

DeviceStorage StorageState() {
  switch (wumblersStorageTrouble()) {
    case 0:
      return DeviceStorage::Kept;
    case 1:
      return DeviceStorage::Full;
    default:
      return DeviceStorage::Refused;
  }
}

}  // namespace engine::web
