#include "engine/sdl/sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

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

std::optional<std::string> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return std::move(out).str();
}

// Reduces the rest of what shapes a raster to one word of its disk cache key: the way it
// was drawn, the size it was drawn at before stretching and the rasteriser's version.
std::uint32_t Variant(bool exact, int coverWidth, int coverHeight) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::uint64_t part : {std::uint64_t{exact}, std::uint64_t(coverWidth), std::uint64_t(coverHeight),
                             std::uint64_t(SDL_IMAGE_MAJOR_VERSION), std::uint64_t(SDL_IMAGE_MINOR_VERSION),
                             std::uint64_t(SDL_IMAGE_PATCHLEVEL)})
    h = (h ^ part) * 0x100000001b3ull;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

RasterDiskCache::Raster RasterOf(SDL_Surface* surface, bool opaque) {
  RasterDiskCache::Raster raster;
  if (surface->format->BytesPerPixel != 4) return raster;
  raster.width = surface->w;
  raster.height = surface->h;
  raster.format = surface->format->format;
  raster.opaque = opaque;
  raster.pixels.resize(static_cast<std::size_t>(surface->w) * surface->h);
  for (int y = 0; y < surface->h; ++y)
    std::memcpy(raster.pixels.data() + static_cast<std::size_t>(y) * surface->w,
                static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                static_cast<std::size_t>(surface->w) * 4);
  return raster;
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

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::size_t budgetBytes, RasterDiskCache disk)
    : renderer_(renderer), textures_(budgetBytes), disk_(std::move(disk)) {}

SpriteCache::~SpriteCache() {
  if (storedSinceTrim_ > 0) disk_.Trim();
}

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
  Rasterise(raster, disk_);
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
    for (std::size_t i = next++; i < batch.size(); i = next++) Rasterise(batch[i], disk_);
  };
  std::size_t helpers =
      std::min<std::size_t>(batch.size(), std::max(1u, std::thread::hardware_concurrency()));
  helpers = std::min<std::size_t>(helpers, kMaxThreads) - (helpers > 0 ? 1 : 0);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
  for (Raster& r : batch) Insert(r);
  return batch.size();
}

void SpriteCache::Rasterise(Raster& r, const RasterDiskCache& disk) {
  if (!r.svg) {
    r.surface = LoadSurface(r.file, 0, 0, false);
    if (r.surface)
      r.opaque = AllOpaque(r.surface);
    else
      r.error = IMG_GetError();
    return;
  }
  const auto bytes = ReadBytes(r.file);
  if (!bytes) {
    r.error = "cannot read the file";
    return;
  }
  const int coverWidth = static_cast<int>(std::ceil(r.cover.x - 0.01f));
  const int coverHeight = static_cast<int>(std::ceil(r.cover.y - 0.01f));
  const std::uint64_t content = RasterDiskCache::ContentHash(*bytes);
  const std::uint32_t variant = Variant(r.exact, r.exact ? coverWidth : 0, r.exact ? coverHeight : 0);
  SDL_Surface* kept = nullptr;
  const bool found =
      disk.LoadInto(content, r.width, r.height, variant, [&](const RasterDiskCache::Raster& shape) {
        if (SDL_BYTESPERPIXEL(shape.format) != 4 || !SDL_ISPIXELFORMAT_ALPHA(shape.format))
          return (void*)nullptr;
        kept = SDL_CreateRGBSurfaceWithFormat(0, shape.width, shape.height, 32, shape.format);
        if (!kept || kept->pitch != shape.width * 4) return (void*)nullptr;
        r.opaque = shape.opaque;
        return kept->pixels;
      });
  if (found) {
    r.surface = kept;
    r.fromDisk = true;
    return;
  }
  if (kept) SDL_FreeSurface(kept);
  auto load = [&](int width, int height) -> SDL_Surface* {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return surface;
  };
  SDL_Surface* surface = nullptr;
  if (!r.exact) {
    surface = load(r.width, r.height);
  } else {
    surface = load(coverWidth, coverHeight);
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
  if (!surface) {
    r.error = IMG_GetError();
    return;
  }
  r.opaque = AllOpaque(surface);
  if (disk.enabled()) {
    RasterDiskCache::Raster raster = RasterOf(surface, r.opaque);
    if (!raster.pixels.empty() && disk.Store(content, r.width, r.height, variant, raster))
      r.storedBytes = raster.pixels.size() * 4;
  }
}

CachedTexture SpriteCache::Insert(Raster& r) {
  ++rasterised_;
  if (r.fromDisk) ++fromDisk_;
  storedSinceTrim_ += r.storedBytes;
  if (storedSinceTrim_ > kTrimEveryBytes) {
    storedSinceTrim_ = 0;
    disk_.Trim();
  }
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
