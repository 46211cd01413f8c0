#include "engine/sdl/sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/threads.h"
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

CachedTexture SpriteCache::Texture(const Sprite& sprite, Vector2 pixels, bool exact) {
  CachedTexture texture;
  if (sprite.file.empty()) return texture;
  Raster raster;
  raster.key = raster.file = sprite.file;
  raster.svg = IsSvg(sprite.file);
  raster.exact = exact;
  if (raster.svg) {
    Vector2 size{std::min(kMaxRasterSide, std::max(1.0f, std::round(std::fabs(pixels.x)))),
                 std::min(kMaxRasterSide, std::max(1.0f, std::round(std::fabs(pixels.y))))};
    raster.cover = CoveringSize(NaturalSize(sprite), size);
    std::string exactKey = sprite.file + "=" + std::to_string(static_cast<int>(size.x)) + "x" +
                           std::to_string(static_cast<int>(size.y));
    if (!exact) {
      if (textures_.Lookup(exactKey, texture)) return texture;
      // A size that comes back (an animation that loops) is worth its own raster, when small.
      if (size.x * size.y <= kRepeatedSizePixels && ++askedSizes_[exactKey] >= 2) exact = raster.exact = true;
      if (askedSizes_.size() > kMaxAskedSizes) askedSizes_.clear();
    }
    if (!exact) size = RasterSize(raster.cover);
    raster.width = static_cast<int>(size.x);
    raster.height = static_cast<int>(size.y);
    raster.key = exact
                     ? exactKey
                     : sprite.file + "@" + std::to_string(raster.width) + "x" + std::to_string(raster.height);
  }
  if (textures_.Lookup(raster.key, texture)) return texture;
  if (batching_) {
    if (std::none_of(batch_.begin(), batch_.end(), [&](const Raster& r) { return r.key == raster.key; }))
      batch_.push_back(std::move(raster));
    return texture;
  }
  Rasterise(raster);
  return Insert(raster);
}

std::size_t SpriteCache::EndBatch() {
  batching_ = false;
  std::vector<Raster> batch = std::move(batch_);
  batch_.clear();
  // Rasterising is the costliest part of a first frame, and each picture is independent of
  // the others: they are shared among a few threads.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < batch.size(); i = next++) Rasterise(batch[i]);
  };
  unsigned cores = kThreadsAvailable ? std::thread::hardware_concurrency() : 1u;
  std::size_t helpers = std::min<std::size_t>(batch.size(), std::max(1u, cores));
  helpers = std::min<std::size_t>(helpers, kMaxThreads) - (helpers > 0 ? 1 : 0);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
  for (Raster& r : batch) Insert(r);
  return batch.size();
}

void SpriteCache::Rasterise(Raster& r) {
  SDL_Surface* surface = nullptr;
  if (!r.svg) {
    surface = LoadSurface(r.file, 0, 0, false);
  } else if (!r.exact) {
    surface = LoadSurface(r.file, r.width, r.height, true);
  } else {
    surface = LoadSurface(r.file, static_cast<int>(std::ceil(r.cover.x - 0.01f)),
                          static_cast<int>(std::ceil(r.cover.y - 0.01f)), true);
    if (surface && (surface->w != r.width || surface->h != r.height)) {
      SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, r.width, r.height, 32, surface->format->format);
      if (exact && SDL_SoftStretchLinear(surface, nullptr, exact, nullptr) == 0) {
        SDL_FreeSurface(surface);
        surface = exact;
      } else if (exact) {
        SDL_FreeSurface(exact);
      }
    }
  }
  r.surface = surface;
  if (surface)
    r.opaque = AllOpaque(surface);
  else
    r.error = IMG_GetError();
}

CachedTexture SpriteCache::Insert(Raster& r) {
  ++rasterised_;
  if (!r.surface) {
    Log::Error("Cannot load the picture " + r.file + ": " + r.error);
    return textures_.Insert(r.key, nullptr);
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, r.surface);
  SDL_FreeSurface(r.surface);
  r.surface = nullptr;
  if (!texture) {
    Log::Error("Cannot make a texture of " + r.file + ": " + SDL_GetError());
    return textures_.Insert(r.key, nullptr);
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return textures_.Insert(r.key, texture, r.opaque);
}

}  // namespace engine::sdl
