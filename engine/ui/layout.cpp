// Placeholder so the runtime links; the UI module replaces it.
#include "engine/ui/layout.h"

namespace engine {
void ApplyLayouts(Scene&) {}
}  // namespace engine
