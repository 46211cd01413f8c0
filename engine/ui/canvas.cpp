// Placeholder so the runtime links; the UI module replaces it.
#include "engine/ui/canvas.h"

namespace engine {
void Canvas::FitToScreen(Vector2) {}
float Canvas::unitsPerPixel() const { return unitsPerPixel_; }
}  // namespace engine
