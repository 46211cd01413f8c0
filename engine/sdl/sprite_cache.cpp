#include "engine/sdl/sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine::sdl {

namespace {

constexpr float kMaxRasterSide = 4096.0f;

bool IsSvg(const std::string& file) {
  if (file.size() < 4) return false;
  std::string ext = file.substr(file.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

SDL_Surface* LoadSurface(const std::string& file, int width, int height, bool svg) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return nullptr;
  SDL_Surface* surface = svg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  return surface;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::size_t budgetBytes)
    : renderer_(renderer), textures_(budgetBytes) {}

Vector2 SpriteCache::RasterSize(Vector2 pixels) {
  float w = std::max(1.0f, std::fabs(pixels.x));
  float h = std::max(1.0f, std::fabs(pixels.y));
  float side = std::max(w, h);
  float step = side < 256 ? 16.0f : side < 1024 ? 32.0f : 64.0f;
  float rounded = std::min(kMaxRasterSide, std::ceil(side / step) * step);
  float k = rounded / side;
  return {std::max(1.0f, std::round(w * k)), std::max(1.0f, std::round(h * k))};
}

Vector2 SpriteCache::CoveringSize(Vector2 natural, Vector2 pixels) {
  pixels = {std::fabs(pixels.x), std::fabs(pixels.y)};
  if (natural.x <= 0 || natural.y <= 0) return pixels;
  float k = std::max(pixels.x / natural.x, pixels.y / natural.y);
  return natural * k;
}

Vector2 SpriteCache::NaturalSize(const Sprite& sprite) {
  if (sprite.size.x > 0 && sprite.size.y > 0) return sprite.size;
  auto it = naturalSizes_.find(sprite.file);
  if (it != naturalSizes_.end()) return it->second;
  Vector2 size;
  if (SDL_Surface* s = LoadSurface(sprite.file, 0, 0, IsSvg(sprite.file))) {
    size = {static_cast<float>(s->w), static_cast<float>(s->h)};
    SDL_FreeSurface(s);
  }
  naturalSizes_.emplace(sprite.file, size);
  return size;
}

SDL_Texture* SpriteCache::Texture(const Sprite& sprite, Vector2 pixels) {
  if (sprite.file.empty()) return nullptr;
  bool svg = IsSvg(sprite.file);
  Vector2 raster = svg ? RasterSize(CoveringSize(NaturalSize(sprite), pixels)) : Vector2{};
  std::string key = svg ? sprite.file + "@" + std::to_string(static_cast<int>(raster.x)) + "x" +
                              std::to_string(static_cast<int>(raster.y))
                        : sprite.file;
  SDL_Texture* texture = nullptr;
  if (textures_.Lookup(key, texture)) return texture;
  texture = Rasterise(sprite.file, static_cast<int>(raster.x), static_cast<int>(raster.y), svg);
  std::size_t bytes = 0;
  if (texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    bytes = static_cast<std::size_t>(w) * h * 4;
  }
  textures_.Insert(key, texture, bytes);
  return texture;
}

SDL_Texture* SpriteCache::Rasterise(const std::string& file, int width, int height, bool svg) {
  SDL_Surface* surface = LoadSurface(file, width, height, svg);
  if (!surface) {
    Log::Error("Cannot load the picture " + file + ": " + IMG_GetError());
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture) {
    Log::Error("Cannot make a texture of " + file + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

}  // namespace engine::sdl
