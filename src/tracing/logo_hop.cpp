#include "src/tracing/logo_hop.h"

#include "engine/core/scene.h"

namespace wumblers {

void LogoHop::Start() { StartRoutine(Hop()); }

// The load replaces this scene, which ends the routine while it waits. Only trivially
// destructible awaitables are awaited here: GCC 12 destroys the temporaries of a pending
// co_await expression twice when a suspended coroutine is destroyed (a WaitUntil holding
// a lambda with a shared_ptr capture then frees the handle early).
engine::Routine LogoHop::Hop() {
  co_await engine::WaitForSeconds(delay);
  auto load = engine::SceneManager::LoadSceneAsync(sceneName);
  while (!load->isDone) co_await engine::NextFrame();
}

}  // namespace wumblers
