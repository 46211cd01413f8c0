// Placeholder so the runtime links; the anim module replaces it.
#include "engine/anim/animator.h"

namespace engine {
void StepAnimators(Scene&, float) {}
}  // namespace engine
