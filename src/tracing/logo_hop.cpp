#include "src/tracing/logo_hop.h"

#include "engine/core/scene.h"

namespace wumblers {

void LogoHop::Start() { StartRoutine(Hop()); }

engine::Routine LogoHop::Hop() {
  co_await engine::WaitForSeconds(delay);
  auto load = engine::SceneManager::LoadSceneAsync(sceneName);
  co_await engine::WaitUntil([load] { return load->isDone; });
}

}  // namespace wumblers
