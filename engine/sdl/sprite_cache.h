// Sprites as SDL textures: SVG files rasterised at the pixel size they are drawn at, PNG
// files loaded once. Bounded by a byte budget.
//
// A sprite drawn at a size that holds gets a texture of exactly that size, which every
// renderer copies fastest and sharpest; each size it is drawn at gets its own. While its
// drawn size changes (a scale that animates) the caller asks for a near size instead: the
// larger side rounded up to a few steps, so that it is not rasterised again every frame.
// A small sprite asked for at the same changing size a second time (an animation that
// loops) gets that exact size too, so that after a round or two it is only ever copied; so
// do the sizes a motion holds for a moment, a few of them for each picture (rounded ones
// after that: a mascot that squashes and stretches through thirty sizes would otherwise
// hold thirty copies of itself).
//
// A picture whose margins are fully transparent (a layer of the monster, a hand of the
// clock) keeps only the part within them, one pixel of margin around it.
//
// SVG rasters are also kept on disk (RasterDiskCache), so that a later run finds them drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/resources/raster_disk_cache.h"
#include "engine/sdl/texture_lru.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
struct Sprite;
}

namespace engine::sdl {

class SpriteCache {
 public:
  // Keeps SVG rasters in `disk` too (a cache without a folder keeps none).
  SpriteCache(SDL_Renderer* renderer, std::size_t budgetBytes, RasterDiskCache disk = RasterDiskCache({}));
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The sprite as a texture for drawing at `pixels`: of exactly that size when `exact`, else
  // of a rounded-up size. A size held after others (`moved`) counts as one that comes back.
  // Empty when it cannot be loaded (the failure is logged once).
  CachedTexture Texture(const Sprite& sprite, Vector2 pixels, bool exact, bool moved = false);
  // The sprite at its natural size, all of it (mesh textures, whose coordinates span it).
  CachedTexture Texture(const Sprite& sprite) { return Find(sprite, NaturalSize(sprite), true, false, true); }
  // The size the file declares, in pixels (from the sprite when known).
  Vector2 NaturalSize(const Sprite& sprite);
  void NextFrame() { textures_.NextFrame(); }
  // Drops the textures not drawn in the last `frames` frames (0: not in the current one).
  void DropUnused(long frames) { textures_.EvictUnused(frames); }
  // A new scene's first frame is collected: drops the textures it does not draw, and counts
  // the sizes its motions ask for afresh.
  void NewScene();
  // Between these two, a sprite not yet rasterised gives an empty texture and is noted;
  // EndBatch rasterises those and says how many it made. Where there are threads, the
  // pictures are made by a few helper threads: EndBatch waits for them until `deadline`
  // (Platform::Seconds; 0: until all are made), and those still under way are taken in by a
  // later EndBatch. Without threads they are made in turn, none begun after the deadline
  // but at least one. batchComplete() says whether every picture noted is made.
  void BeginBatch() { batching_ = true; }
  std::size_t EndBatch(double deadline = 0.0);
  bool batchComplete() const { return batchComplete_; }
  std::size_t bytes() const { return textures_.bytes(); }
  // How many pictures have been rasterised or loaded so far (from the disk cache or not),
  // and how many of those came from the disk cache.
  long rasterised() const { return rasterised_; }
  long fromDisk() const { return fromDisk_; }

  // The raster size used for a drawn size that changes: the larger side rounded up to a step.
  static Vector2 RasterSize(Vector2 pixels);
  // SVGs are rasterised keeping their aspect ratio; a sprite stretched to another aspect is
  // rasterised large enough to cover the drawn size on both axes, then drawn squeezed, which
  // stays crisp where stretching up would blur.
  static Vector2 CoveringSize(Vector2 natural, Vector2 pixels);

 private:
  static constexpr std::size_t kMaxThreads = 6;  // the main thread and five helpers
  class Helpers;
  static constexpr float kRepeatedSizePixels = 512.0f * 512.0f;
  static constexpr std::size_t kMaxAskedSizes = 4096;
  static constexpr int kKeptSize = 1 << 30;  // in askedSizes_: the size has its exact raster
  // The disk cache's folder is trimmed after this much has been written to it, and at the end.
  static constexpr std::size_t kTrimEveryBytes = 16u << 20;
  // A picture whose visible part covers at most this share of it keeps only that part.
  static constexpr float kTrimmedShare = 0.75f;
  // A picture to rasterise: `width` × `height` for SVGs (covering `cover`), as it is for PNGs.
  // Unless `whole`, fully transparent margins are cut off: the surface is then the part of
  // the `pictureWidth` × `pictureHeight` picture from (`innerX`, `innerY`).
  struct Raster {
    std::string key;
    std::string file;
    int width = 0;
    int height = 0;
    bool svg = false;
    bool exact = false;
    bool whole = false;
    Vector2 cover;
    std::uint32_t format = 0;        // the renderer's own pixel format, which its textures copy fastest
    SDL_Surface* surface = nullptr;  // the result, or null with the error
    bool opaque = false;
    int innerX = 0;
    int innerY = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool fromDisk = false;
    std::size_t storedBytes = 0;  // written to the disk cache
    std::string error;
  };
  // Fills in the surface, from the disk cache when it holds it (and into it when not);
  // touches nothing shared in memory, so several may run at once.
  static void Rasterise(Raster& raster, const RasterDiskCache& disk);
  static void Make(Raster& raster, const RasterDiskCache& disk);
  static void Trim(Raster& raster);
  CachedTexture Find(const Sprite& sprite, Vector2 pixels, bool exact, bool moved, bool whole);
  CachedTexture Insert(Raster& raster);

  SDL_Renderer* renderer_;
  TextureLru textures_;
  std::unordered_map<std::string, Vector2> naturalSizes_;
  RasterDiskCache disk_;
  long rasterised_ = 0;
  long fromDisk_ = 0;
  std::size_t storedSinceTrim_ = 0;
  void ForgetAskedSizes();
  std::unordered_map<std::string, int> askedSizes_;  // changing sizes asked for, by exact key (-1: rounded)
  std::unordered_map<std::string, float> repeatedPixels_;  // of each file's exact rasters of changing sizes
  bool batching_ = false;
  bool batchComplete_ = true;
  std::uint32_t format_ = 0;
  std::vector<Raster> ready_;         // made, not yet turned into textures
  std::unique_ptr<Helpers> helpers_;  // last: its threads end before the rest goes
  std::vector<Raster> batch_;
};

}  // namespace engine::sdl
