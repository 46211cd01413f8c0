#include "engine/sdl/sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine::sdl {

namespace {

constexpr float kMaxRasterSide = 4096.0f;

bool IsSvg(const std::string& file) {
  if (file.size() < 4) return false;
  std::string ext = file.substr(file.size() - 4);
  // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
  // char can hold.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

// Returns a surface the caller must free, or null on failure. Zero width and height ask for the
// picture's own size. Neither loader closes the stream, so it is closed here on success and
// failure alike.
SDL_Surface* LoadSurface(const std::string& file, int width, int height, bool svg) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return nullptr;
  SDL_Surface* surface = svg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  return surface;
}

// A file that cannot be opened gives nullopt, which differs from the empty string of an empty
// file.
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
  // Folds the upper half into the lower, so that both count in the 32 bits kept.
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

bool AllOpaque(SDL_Surface* surface) {
  // Without an alpha mask a picture counts as opaque, its pixels unread; with alpha in any layout
  // but four bytes per pixel it counts as not opaque.
  if (surface->format->BytesPerPixel != 4 || surface->format->Amask == 0) return surface->format->Amask == 0;
  Uint32 mask = surface->format->Amask;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  bool opaque = true;
  for (int y = 0; y < surface->h && opaque; ++y) {
    // Rows are stepped by pitch in bytes, since a row may be padded beyond its pixels.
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
    : renderer_(renderer), textures_(budgetBytes), disk_(std::move(disk)) {
  // Takes the first four-byte format with alpha that the renderer lists. Rasterise converts to it
  // only when format_ is non-zero.
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
    for (Uint32 i = 0; i < info.num_texture_formats && !format_; ++i)
      if (SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i]) && SDL_BYTESPERPIXEL(info.texture_formats[i]) == 4)
        format_ = info.texture_formats[i];
}

SpriteCache::~SpriteCache() {
  // The helpers go first: their threads use disk_ by reference and must be joined before it is
  // trimmed here or destroyed.
  helpers_.reset();
  for (Raster& r : ready_)
    if (r.surface) SDL_FreeSurface(r.surface);
  if (storedSinceTrim_ > 0) disk_.Trim();
}

// Rounds the longer side up to a step and scales the other side alike, so that nearly equal sizes
// share one raster. For 300x150 the step is 32, 300 becomes 320, and the result is 320x160.
Vector2 SpriteCache::RasterSize(Vector2 pixels) {
  float w = std::max(1.0f, std::fabs(pixels.x));
  float h = std::max(1.0f, std::fabs(pixels.y));
  float side = std::max(w, h);
  float step = side < 256 ? 16.0f : side < 1024 ? 32.0f : 64.0f;
  // Rounding up keeps the raster at least as large as asked, except past the limit: a side of 5000
  // gets 4096.
  float rounded = std::min(kMaxRasterSide, std::ceil(side / step) * step);
  float k = rounded / side;
  return {std::max(1.0f, std::round(w * k)), std::max(1.0f, std::round(h * k))};
}

// The smallest size in the picture's own proportions that covers `pixels`: 100x50 over 200x200
// takes the larger factor, 4, and gives 400x200. Without a natural size it is `pixels` itself.
Vector2 SpriteCache::CoveringSize(Vector2 natural, Vector2 pixels) {
  pixels = {std::fabs(pixels.x), std::fabs(pixels.y)};
  if (natural.x <= 0 || natural.y <= 0) return pixels;
  float k = std::max(pixels.x / natural.x, pixels.y / natural.y);
  return natural * k;
}

// A size given by the sprite wins. Otherwise the file is loaded once to measure it and the answer
// kept by file name, a failed load included, so the file is not opened for this again.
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

CachedTexture SpriteCache::Texture(const Sprite& sprite, Vector2 pixels, bool exact, bool moved) {
  return Find(sprite, pixels, exact, moved, false);
}

CachedTexture SpriteCache::Find(const Sprite& sprite, Vector2 pixels, bool exact, bool moved, bool whole) {
  CachedTexture texture;
  if (sprite.file.empty()) return texture;
  Raster raster;
  raster.key = raster.file = sprite.file;
  raster.svg = IsSvg(sprite.file);
  raster.exact = exact;
  raster.whole = whole;
  raster.format = format_;
  if (raster.svg) {
    Vector2 size{std::min(kMaxRasterSide, std::max(1.0f, std::round(std::fabs(pixels.x)))),
                 std::min(kMaxRasterSide, std::max(1.0f, std::round(std::fabs(pixels.y))))};
    raster.cover = CoveringSize(NaturalSize(sprite), size);
    std::string exactKey = sprite.file + "=" + std::to_string(static_cast<int>(size.x)) + "x" +
                           std::to_string(static_cast<int>(size.y));
    if (!exact || moved) {
      if (textures_.Lookup(exactKey, texture)) return texture;
      // A size that comes back (an animation that loops), when small, or that a moving
      // picture holds for a moment is worth its own raster, as long as the picture's rasters
      // of such sizes stay small together: a motion through many sizes gets a few, then
      // rounded ones. The first size a picture settles at gets its own however large (a
      // panel that grows into place).
      const float area = size.x * size.y;
      int& asked = askedSizes_[exactKey];
      if (asked >= 0 && asked < kKeptSize && (exact || ++asked >= 2)) {
        float& kept = repeatedPixels_[sprite.file];
        if ((exact && kept == 0) || (area <= kRepeatedSizePixels && kept + area <= kRepeatedSizePixels)) {
          kept += area;
          asked = kKeptSize;
        } else {
          asked = -1;
        }
      }
      exact = raster.exact = asked == kKeptSize;
      if (askedSizes_.size() > kMaxAskedSizes) ForgetAskedSizes();
    }
    if (!exact) size = RasterSize(raster.cover);
    raster.width = static_cast<int>(size.x);
    raster.height = static_cast<int>(size.y);
    raster.key = exact
                     ? exactKey
                     : sprite.file + "@" + std::to_string(raster.width) + "x" + std::to_string(raster.height);
  }
  if (whole) raster.key += "|whole";
  if (textures_.Lookup(raster.key, texture)) return texture;
  if (batching_) {
    // Made already but not yet a texture, or noted already: nothing more to do.
    auto same = [&](const Raster& r) { return r.key == raster.key; };
    if (std::none_of(ready_.begin(), ready_.end(), same) && std::none_of(batch_.begin(), batch_.end(), same))
      batch_.push_back(std::move(raster));
    return texture;
  }
  Rasterise(raster, disk_);
  return Insert(raster);
}

void SpriteCache::NewScene() {
  textures_.EvictUnused(0);
  ForgetAskedSizes();
}

void SpriteCache::ForgetAskedSizes() {
  askedSizes_.clear();
  repeatedPixels_.clear();
}

// The threads that make pictures beside the frames: rasters queued by the main thread, made
// in turn by whichever helper is free, and collected by the main thread when done.
class SpriteCache::Helpers {
 public:
  Helpers(const RasterDiskCache& disk, std::size_t threads) : disk_(disk) {
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~Helpers() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    for (Raster& r : done_)
      if (r.surface) SDL_FreeSurface(r.surface);
  }
  // Queues the rasters not queued or under way already.
  void Submit(std::vector<Raster>& batch) {
    {
      std::lock_guard lock(mutex_);
      for (Raster& r : batch)
        if (pending_.insert(r.key).second) queue_.push_back(std::move(r));
    }
    wake_.notify_all();
  }
  // Trims the disk cache's folder on a helper (removing files takes long on a busy disk).
  void Trim() {
    {
      std::lock_guard lock(mutex_);
      trim_ = true;
    }
    wake_.notify_one();
  }
  // Hands over made rasters: with no `deadline` (0), waits for all; otherwise waits until all
  // are made or the deadline passes, and hands over at most `allowance` bytes of them (at
  // least one when `made` is empty). True when none is left queued, under way or made.
  bool HandOver(double deadline, std::vector<Raster>& made, std::size_t allowance) {
    std::unique_lock lock(mutex_);
    auto take = [&](bool all) {
      while (!done_.empty() && (all || allowance > 0 || made.empty())) {
        Raster& r = done_.front();
        const std::size_t bytes = SurfaceBytes(r);
        pending_.erase(r.key);
        heldBytes_ -= bytes;
        allowance -= std::min(allowance, bytes);
        made.push_back(std::move(r));
        done_.pop_front();
      }
      wake_.notify_all();  // room again for the helpers
    };
    if (deadline <= 0.0) {  // the caller waits for all: it makes pictures too meanwhile
      while (!pending_.empty()) {
        if (!queue_.empty()) {
          Raster r = std::move(queue_.front());
          queue_.pop_front();
          lock.unlock();
          Rasterise(r, disk_);
          lock.lock();
          pending_.erase(r.key);
          made.push_back(std::move(r));
          continue;
        }
        finished_.wait(lock, [this] { return !done_.empty() || pending_.empty(); });
        take(true);
      }
      return true;
    }
    const double now = Now();
    if (deadline > now)
      finished_.wait_for(lock, std::chrono::duration<double>(deadline - now),
                         [this] { return pending_.size() == done_.size() || heldBytes_ >= kHeldBytes; });
    take(false);
    return pending_.empty();
  }
  static std::size_t SurfaceBytes(const Raster& r) {
    return r.surface ? static_cast<std::size_t>(r.surface->pitch) * r.surface->h : 0;
  }
  // Made rasters waiting to become textures hold this much at most: the helpers wait beyond it.
  static constexpr std::size_t kHeldBytes = 8u << 20;

 private:
  static double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
  }
  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || trim_ || (!queue_.empty() && heldBytes_ < kHeldBytes); });
      if (stop_) return;
      if (trim_) {
        trim_ = false;
        lock.unlock();
        disk_.Trim();
        lock.lock();
        continue;
      }
      Raster r = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      Rasterise(r, disk_);
      lock.lock();
      heldBytes_ += SurfaceBytes(r);
      done_.push_back(std::move(r));
      finished_.notify_all();
    }
  }

  const RasterDiskCache& disk_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::deque<Raster> queue_;
  std::deque<Raster> done_;
  std::size_t heldBytes_ = 0;                // of the rasters in done_
  std::unordered_set<std::string> pending_;  // queued, under way or done, not yet handed over
  bool stop_ = false;
  bool trim_ = false;
  std::vector<std::thread> threads_;
};

std::size_t SpriteCache::EndBatch(double deadline) {
  batching_ = false;
  std::vector<Raster> batch = std::move(batch_);
  batch_.clear();
  // Rasterising is the costliest part of a scene's coming in, and each picture is
  // independent of the others: a few threads share them, beside the frames.
  if (!helpers_ && !batch.empty()) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    const std::size_t threads = std::min<std::size_t>(kMaxThreads, std::thread::hardware_concurrency());
    try {
      if (threads > 1) helpers_ = std::make_unique<Helpers>(disk_, threads - 1);
    } catch (const std::system_error&) {  // no threads to be had: made in turn below
      helpers_.reset();
    }
#endif
  }
  auto late = [deadline] {
    return deadline > 0.0 && static_cast<double>(SDL_GetPerformanceCounter()) /
                                     static_cast<double>(SDL_GetPerformanceFrequency()) >=
                                 deadline;
  };
  bool idle = true;
  if (helpers_) {
    helpers_->Submit(batch);
    std::size_t held = 0;
    for (const Raster& r : ready_) held += Helpers::SurfaceBytes(r);
    idle = helpers_->HandOver(deadline, ready_, Helpers::kHeldBytes - std::min(held, Helpers::kHeldBytes));
  } else {
    for (Raster& r : batch) {
      if (!ready_.empty() && late()) {
        idle = false;
        break;
      }
      Rasterise(r, disk_);
      ready_.push_back(std::move(r));
    }
  }
  // Turning pictures into textures is the main thread's work too: as many as time allows.
  std::size_t made = 0;
  for (; made < ready_.size() && (made == 0 || !late()); ++made) Insert(ready_[made]);
  ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(made));
  batchComplete_ = idle && ready_.empty();
  return made;
}

void SpriteCache::Rasterise(Raster& r, const RasterDiskCache& disk) {
  Make(r, disk);
  if (r.surface) {
    r.pictureWidth = r.surface->w;
    r.pictureHeight = r.surface->h;
    if (!r.whole && !r.opaque) Trim(r);
  }
}

void SpriteCache::Trim(Raster& r) {
  SDL_Surface* surface = r.surface;
  if (surface->format->BytesPerPixel != 4 || surface->format->Amask == 0) return;
  const Uint32 mask = surface->format->Amask;
  int left = surface->w, right = -1, top = surface->h, bottom = -1;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    int x = 0;
    while (x < surface->w && (row[x] & mask) == 0) ++x;
    if (x == surface->w) continue;
    int end = surface->w - 1;
    while ((row[end] & mask) == 0) --end;
    left = std::min(left, x);
    right = std::max(right, end);
    top = std::min(top, y);
    bottom = y;
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // A pixel of the margin stays on each side, so that a scaled copy blends the edge with
  // transparent pixels as the whole picture would.
  SDL_Rect inner{0, 0, 1, 1};  // a picture all transparent keeps one pixel
  if (right >= 0) {
    inner.x = std::max(0, left - 1);
    inner.y = std::max(0, top - 1);
    inner.w = std::min(surface->w, right + 2) - inner.x;
    inner.h = std::min(surface->h, bottom + 2) - inner.y;
  }
  if (static_cast<float>(inner.w) * static_cast<float>(inner.h) >
      kTrimmedShare * static_cast<float>(surface->w) * static_cast<float>(surface->h))
    return;
  SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, inner.w, inner.h, 32, surface->format->format);
  if (!part) return;
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
  if (SDL_BlitSurface(surface, &inner, part, nullptr) != 0) {
    SDL_FreeSurface(part);
    return;
  }
  SDL_FreeSurface(surface);
  r.surface = part;
  r.innerX = inner.x;
  r.innerY = inner.y;
}

void SpriteCache::Make(Raster& r, const RasterDiskCache& disk) {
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
  if (r.format && surface->format->format != r.format) {
    // Converted here, beside the frames, rather than by the renderer when it makes the texture.
    if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, r.format, 0)) {
      SDL_FreeSurface(surface);
      r.surface = surface = converted;
    }
  }
  r.opaque = AllOpaque(surface);
  if (disk.enabled() && surface->format->BytesPerPixel == 4) {
    RasterDiskCache::Raster shape;
    shape.width = surface->w;
    shape.height = surface->h;
    shape.format = surface->format->format;
    shape.opaque = r.opaque;
    if (disk.StoreRows(content, r.width, r.height, variant, shape, surface->pixels,
                       static_cast<std::size_t>(surface->pitch)))
      r.storedBytes = static_cast<std::size_t>(surface->w) * surface->h * 4;
  }
}

CachedTexture SpriteCache::Insert(Raster& r) {
  ++rasterised_;
  if (r.fromDisk) ++fromDisk_;
  storedSinceTrim_ += r.storedBytes;
  if (storedSinceTrim_ > kTrimEveryBytes) {
    storedSinceTrim_ = 0;
    if (helpers_)
      helpers_->Trim();
    else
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
  return textures_.Insert(r.key, texture, r.opaque, r.innerX, r.innerY, r.pictureWidth, r.pictureHeight);
}

}  // namespace engine::sdl
