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

// Marks opaque textures (their user data points here).
char opaqueMarker;

bool AllOpaque(SDL_Surface* surface) {
  if (surface->format->BytesPerPixel != 4 || surface->format->Amask == 0) return surface->format->Amask == 0;
  Uint32 mask = surface->format->Amask;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  bool opaque = true;
  for (int y = 0; y < surface->h && opaque; ++y) {
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] & mask) != mask) {
        opaque = false;
        break;
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return opaque;
}

}  // namespace

bool SpriteCache::IsOpaque(SDL_Texture* texture) { return SDL_GetTextureUserData(texture) == &opaqueMarker; }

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
  Vector2 exact{std::min(kMaxRasterSide, std::max(1.0f, std::round(std::fabs(pixels.x)))),
                std::min(kMaxRasterSide, std::max(1.0f, std::round(std::fabs(pixels.y))))};
  bool steady = svg && SteadySize(sprite.file, exact);
  Vector2 cover = svg ? CoveringSize(NaturalSize(sprite), exact) : Vector2{};
  Vector2 raster = steady ? exact : svg ? RasterSize(cover) : Vector2{};
  std::string key = svg ? sprite.file + (steady ? "=" : "@") + std::to_string(static_cast<int>(raster.x)) +
                              "x" + std::to_string(static_cast<int>(raster.y))
                        : sprite.file;
  SDL_Texture* texture = nullptr;
  if (textures_.Lookup(key, texture)) return texture;
  texture = steady
                ? RasteriseExact(sprite.file, cover, static_cast<int>(raster.x), static_cast<int>(raster.y))
                : Rasterise(sprite.file, static_cast<int>(raster.x), static_cast<int>(raster.y), svg);
  std::size_t bytes = 0;
  if (texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    bytes = static_cast<std::size_t>(w) * h * 4;
  }
  textures_.Insert(key, texture, bytes);
  return texture;
}

bool SpriteCache::SteadySize(const std::string& file, Vector2 pixels) {
  constexpr int kSteadyFrames = 2;
  DrawnSize& drawn = drawnSizes_[file];
  if (drawn.frame == frame_) return drawn.pixels == pixels && drawn.stableFrames >= kSteadyFrames;
  drawn.stableFrames = drawn.pixels == pixels ? drawn.stableFrames + 1 : 0;
  drawn.pixels = pixels;
  drawn.frame = frame_;
  return drawn.stableFrames >= kSteadyFrames;
}

SDL_Texture* SpriteCache::RasteriseExact(const std::string& file, Vector2 cover, int width, int height) {
  Vector2 raster = RasterSize(cover);
  SDL_Surface* surface = LoadSurface(file, static_cast<int>(raster.x), static_cast<int>(raster.y), true);
  if (surface && (surface->w != width || surface->h != height)) {
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, surface->format->format);
    if (exact && SDL_SoftStretchLinear(surface, nullptr, exact, nullptr) == 0) {
      SDL_FreeSurface(surface);
      surface = exact;
    } else if (exact) {
      SDL_FreeSurface(exact);
    }
  }
  return MakeTexture(file, surface);
}

SDL_Texture* SpriteCache::Rasterise(const std::string& file, int width, int height, bool svg) {
  return MakeTexture(file, LoadSurface(file, width, height, svg));
}

SDL_Texture* SpriteCache::MakeTexture(const std::string& file, SDL_Surface* surface) {
  if (!surface) {
    Log::Error("Cannot load the picture " + file + ": " + IMG_GetError());
    return nullptr;
  }
  bool opaque = AllOpaque(surface);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture && opaque) SDL_SetTextureUserData(texture, &opaqueMarker);
  if (!texture) {
    Log::Error("Cannot make a texture of " + file + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

}  // namespace engine::sdl
