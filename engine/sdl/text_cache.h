// Text labels as SDL textures, rendered with SDL_ttf at the pixel size they are drawn at.
// The font is Andika (made for early readers), regular and bold, found under the system's
// font folders; DejaVu Sans stands in when Andika is not installed. Rendered texts are also
// kept on disk (RasterDiskCache), keyed by the font file's content, the text and its looks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/resources/raster_disk_cache.h"
#include "engine/sdl/texture_lru.h"
#include "engine/ui/graphic.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;
struct SDL_Surface;

namespace engine::sdl {

struct RenderedText {
  CachedTexture fill;     // white glyphs (tinted when drawn)
  CachedTexture outline;  // white outline glyphs, or empty
  int outlinePad = 0;     // the outline texture is larger by this on every side
};

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, std::size_t budgetBytes, RasterDiskCache disk = RasterDiskCache({}));
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // After `deadline` (Platform::Seconds; 0 for none), a text not rendered yet is not rendered
  // but left for later (Render gives false and deferred() is true) until the next deadline.
  void SetDeadline(double deadline) {
    deadline_ = deadline;
    deferred_ = false;
  }
  bool deferred() const { return deferred_; }
  // False when no font could be opened or nothing is drawn.
  bool Render(const std::string& text, int pixelSize, bool bold, int outlinePx, TextAlign align,
              RenderedText& out);
  void NextFrame() { textures_.NextFrame(); }
  // Drops the textures not drawn in the last `frames` frames (0: not in the current one).
  void DropUnused(long frames) { textures_.EvictUnused(frames); }
  std::size_t bytes() const { return textures_.bytes(); }
  // How many textures have been rendered so far (from the disk cache or not), and how many
  // of those came from the disk cache.
  long rendered() const { return rendered_; }
  long fromDisk() const { return fromDisk_; }

  // Labels are drawn from at most this many bytes and lines of their text: a longer one is
  // cut (at a character) and ends in an ellipsis, so no text asks for a texture of gigabytes.
  static constexpr std::size_t kMaxLabelBytes = 1024;
  static constexpr int kMaxLabelLines = 16;
  static std::string Capped(const std::string& text);

  // The pixel size for a requested size: exact, or for a size that keeps changing (a label
  // that grows and shrinks) quantised, large sizes in steps of 4.
  static int PixelSize(float pixels, bool exact);
  // The font file used for regular or bold text, empty when none was found.
  static std::filesystem::path FontFile(bool bold);

 private:
  _TTF_Font* Font(bool bold);
  CachedTexture Cached(const std::string& key, _TTF_Font* font, const std::string& text, int pixelSize,
                       int outlinePx, TextAlign align);
  SDL_Texture* RenderOne(_TTF_Font* font, const std::string& text, int pixelSize, int outlinePx,
                         TextAlign align);
  SDL_Texture* TextureOf(SDL_Surface* surface);

  SDL_Renderer* renderer_;
  TextureLru textures_;
  _TTF_Font* fonts_[2] = {nullptr, nullptr};
  bool fontFailed_[2] = {false, false};
  std::uint64_t fontHashes_[2] = {0, 0};  // of the font files' bytes, for the disk cache's keys
  RasterDiskCache disk_;
  long rendered_ = 0;
  long fromDisk_ = 0;
  double deadline_ = 0.0;
  bool deferred_ = false;
};

}  // namespace engine::sdl
