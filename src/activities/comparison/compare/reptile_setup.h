// The crocodile of Compare: seven pictures (the face from the front, and the upper jaw, lower
// jaw and body turned to either side), each with three looks; a question shows one look.
#pragma once

#include <array>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace wumblers {

class ReptileSetup : public engine::Behaviour {
 public:
  static constexpr int kLooks = 3;
  using Looks = std::array<std::shared_ptr<engine::Sprite>, kLooks>;

  engine::Ref<engine::Image> faceNormal, leftUpperFace, leftBottomFace, leftBody, rightUpperFace,
      rightBottomFace, rightBody;
  Looks faceNormalSprite, leftUpperFaceSprite, leftBottomFaceSprite, leftBodySprite, rightUpperFaceSprite,
      rightBottomFaceSprite, rightBodySprite;

  // All seven pictures take the same look, drawn at random.
  void SetReptile();
};

}  // namespace wumblers
