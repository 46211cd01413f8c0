// Sprites as SDL textures: SVG files rasterised at the pixel size they are drawn at, PNG
// files loaded once. Bounded by a byte budget.
//
// A sprite drawn at one size frame after frame gets a texture of exactly that size, which
// every renderer copies fastest and sharpest. While its drawn size changes (a scale that
// animates, one sprite at several sizes) its sizes are rounded up to a few steps, so it is
// not rasterised again every frame.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/sdl/texture_lru.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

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
  void NextFrame() {
    textures_.NextFrame();
    ++frame_;
  }
  std::size_t bytes() const { return textures_.bytes(); }

  // True for textures of this cache without any transparent pixel: they may be copied
  // without blending.
  static bool IsOpaque(SDL_Texture* texture);

  // The raster size used for a drawn size: the larger side rounded up to a step.
  static Vector2 RasterSize(Vector2 pixels);
  // SVGs are rasterised keeping their aspect ratio; a sprite stretched to another aspect is
  // rasterised large enough to cover the drawn size on both axes, then drawn squeezed, which
  // stays crisp where stretching up would blur.
  static Vector2 CoveringSize(Vector2 natural, Vector2 pixels);

 private:
  struct DrawnSize {
    Vector2 pixels;
    long frame = -1;
    int stableFrames = 0;
  };
  // Whether `file` has been drawn at `pixels` over the last few frames.
  bool SteadySize(const std::string& file, Vector2 pixels);
  SDL_Texture* Rasterise(const std::string& file, int width, int height, bool svg);
  SDL_Texture* RasteriseExact(const std::string& file, Vector2 cover, int width, int height);
  // Takes the surface (null: the load failed, which is logged).
  SDL_Texture* MakeTexture(const std::string& file, SDL_Surface* surface);

  SDL_Renderer* renderer_;
  TextureLru textures_;
  std::unordered_map<std::string, Vector2> naturalSizes_;
  std::unordered_map<std::string, DrawnSize> drawnSizes_;
  long frame_ = 0;
};

}  // namespace engine::sdl
