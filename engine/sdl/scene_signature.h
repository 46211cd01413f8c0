// A fingerprint of everything a scene draws: which graphics, in which order, where, in
// which colours, with which sprites, texts and meshes. Two frames with equal fingerprints
// look the same, so the second need not be drawn: a still screen costs next to nothing.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {
class Scene;
}

namespace engine::sdl {

class SceneSignature {
 public:
  static std::uint64_t Of(Scene& scene, Vector2 screenPixels);
};

}  // namespace engine::sdl
