#include "src/navigation/logo_hop.h"

#include "engine/core/scene.h"

namespace wumblers {

void LogoHop::Start() { StartRoutine(Hop()); }

// The load replaces this scene, which ends the routine while it waits.
engine::Routine LogoHop::Hop() {
  co_await engine::WaitForSeconds(delay);
  auto load = engine::SceneManager::LoadSceneAsync(sceneName);
  auto loaded = [load] { return load->isDone; };
  co_await engine::WaitUntil(loaded);
}

}  // namespace wumblers
