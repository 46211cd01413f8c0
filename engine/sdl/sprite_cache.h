// Sprites as SDL textures: SVG files rasterised at the pixel size they are drawn at (sizes
// rounded up to a few steps, so a sprite whose scale animates is not rasterised every
// frame), PNG files loaded once. Bounded by a byte budget.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/sdl/texture_lru.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
struct Sprite;
}

namespace engine::sdl {

class SpriteCache {
 public:
  SpriteCache(SDL_Renderer* renderer, std::size_t budgetBytes);

  // The sprite as a texture for drawing at about `pixels`; null when it cannot be loaded
  // (the failure is logged once).
  SDL_Texture* Texture(const Sprite& sprite, Vector2 pixels);
  // The sprite at its natural size (mesh textures).
  SDL_Texture* Texture(const Sprite& sprite) { return Texture(sprite, NaturalSize(sprite)); }
  // The size the file declares, in pixels (from the sprite when known).
  Vector2 NaturalSize(const Sprite& sprite);
  void NextFrame() { textures_.NextFrame(); }
  std::size_t bytes() const { return textures_.bytes(); }

  // The raster size used for a drawn size: the larger side rounded up to a step.
  static Vector2 RasterSize(Vector2 pixels);
  // SVGs are rasterised keeping their aspect ratio; a sprite stretched to another aspect is
  // rasterised large enough to cover the drawn size on both axes, then drawn squeezed, which
  // stays crisp where stretching up would blur.
  static Vector2 CoveringSize(Vector2 natural, Vector2 pixels);

 private:
  SDL_Texture* Rasterise(const std::string& file, int width, int height, bool svg);

  SDL_Renderer* renderer_;
  TextureLru textures_;
  std::unordered_map<std::string, Vector2> naturalSizes_;
};

}  // namespace engine::sdl
