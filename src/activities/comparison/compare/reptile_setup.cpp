/*
 * Gives the crocodile a random look, which BuildLevel asks for at the start of each question.
 */
#include "src/activities/comparison/compare/reptile_setup.h"

#include "engine/core/random.h"
#include "engine/ui/graphic.h"

namespace wumblers {

void ReptileSetup::SetReptile() {
  // One draw serves all the parts, so that jaws, body and front face match whichever way it turns.
  auto i = static_cast<std::size_t>(engine::Random::Range(0, kLooks));
  const std::pair<engine::Ref<engine::Image>*, Looks*> parts[] = {{&faceNormal, &faceNormalSprite},
                                                                  {&leftUpperFace, &leftUpperFaceSprite},
                                                                  {&leftBottomFace, &leftBottomFaceSprite},
                                                                  {&leftBody, &leftBodySprite},
                                                                  {&rightUpperFace, &rightUpperFaceSprite},
                                                                  {&rightBottomFace, &rightBottomFaceSprite},
                                                                  {&rightBody, &rightBodySprite}};
  // The index must stay below kLooks, the size of each Looks array, or at() throws.
  for (const auto& [image, looks] : parts) (*image)->SetSprite(looks->at(i));
}

}  // namespace wumblers
