// Placeholder so the runtime links; the physics2d module replaces it.
#include "engine/physics2d/box_trigger.h"

namespace engine {
void Physics2D::StepContacts(Scene&) {}
void Physics2D::Reset() {}
}  // namespace engine
