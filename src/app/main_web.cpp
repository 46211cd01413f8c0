// wumblers in a web page: the app on the browser's animation frames, its store in the
// page's persistent folder, and the automation console as window.wumblers.control(line)
// (web/pre.js). The options come from the page's address (?scene=Menu&seed=3). The app
// starts behind the page's first screen and runs from the tap on it (wumblers_play), the
// tap that lets the browser play its sound.
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/web/browser.h"
#include "src/app/app.h"
#include "src/app/control_console.h"
#include "src/app/options.h"
#include "src/classroom_link/classroom_link.h"
#include "src/shell/settings.h"
#include "src/shell/voice_paths.h"
#include "src/text/text_catalogue.h"

namespace {

std::unique_ptr<wumblers::App> app;
std::unique_ptr<wumblers::ControlConsole> console;
bool firstFrameDrawn = false;
bool playing = false;
bool stopped = false;
std::string pageLanguage;

// clang-format off
EM_JS(void, wumblersPageLanguage, (const char* code), {
  if (window.wumblersLanguage) window.wumblersLanguage(UTF8ToString(code));
  else document.documentElement.lang = UTF8ToString(code);
});
// clang-format on

// The page's language is the app's, for the browser's reading aloud and its fonts; the page
// fetches the language's voices and texts when it has not yet (wumblers_language_loaded).
void FollowLanguage() {
  const std::string& language = wumblers::TextCatalogue::language();
  if (language == pageLanguage) return;
  pageLanguage = language;
  wumblersPageLanguage(language.c_str());
}

void Stop() {
  if (stopped) return;
  stopped = true;
  engine::web::StopMainLoop();
  app->Finish();
  engine::web::Signal("quit");
}

void Frame() {
  double begin = emscripten_get_now();
  if (app->BrowserFrame()) engine::web::ReportFrameTime(emscripten_get_now() - begin);
  wumblers::ClassroomLink::Pump();
  FollowLanguage();
  if (!firstFrameDrawn) {
    firstFrameDrawn = true;
    engine::web::Signal("first-frame");
  }
  if (app->quitRequested()) Stop();
}

}  // namespace

// One console command; its answer stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* wumblers_control(const char* line) {
  static std::string answer;
  if (!console || stopped) return R"({"ok":false,"error":"the app is not running"})";
  answer = console->Execute(line ? line : "");
  if (app->quitRequested()) Stop();
  return answer.c_str();
}

// The voices and texts of the app's language have arrived: its texts and voices are looked
// up again, and the scene shown is built again with them.
extern "C" EMSCRIPTEN_KEEPALIVE void wumblers_language_loaded() {
  if (!app || stopped) return;
  const std::string language = wumblers::TextCatalogue::language();
  wumblers::TextCatalogue::SetLanguage(language);
  wumblers::VoicePaths::SetLanguage(language);
  engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

// The tap on the page's first screen: the app runs from now on.
extern "C" EMSCRIPTEN_KEEPALIVE void wumblers_play() {
  if (!app || playing || stopped) return;
  playing = true;
  engine::web::RunMainLoop(&Frame);
}

// The browser entered or left full screen (its own gesture, or the app's asking): the
// grown-ups' setting says what the page is.
extern "C" EMSCRIPTEN_KEEPALIVE void wumblers_full_screen(int on) {
  if (!app || stopped || wumblers::Settings::Flag(wumblers::Settings::kFullScreen) == (on != 0)) return;
  wumblers::Settings::SetFlag(wumblers::Settings::kFullScreen, on != 0);
}

int main(int argc, char** argv) {
  std::string error;
  auto options = wumblers::Options::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "wumblers: " << error << '\n';
    return 2;
  }
  options->headless = false;
  options->control = false;
  if (options->dataDir.empty()) options->dataDir = engine::web::kPersistentFolder;
  // The packaged assets lie at /assets and /generated-assets, beside the program.
  app = std::make_unique<wumblers::App>(*options, "/wumblers");
  if (auto failed = app->Start()) return *failed;
  if (auto problem = engine::web::StorageProblem())
    engine::Log::Warning("Nothing is kept after this visit: " + *problem);
  console = std::make_unique<wumblers::ControlConsole>(app->runtime(), *app);
  FollowLanguage();
  engine::web::Signal("ready");
  return 0;
}
