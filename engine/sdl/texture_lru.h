// A bounded cache of SDL textures by key, least recently used first out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

struct SDL_Texture;

namespace engine::sdl {

// A texture of a cache. `serial` tells textures apart for ever, even where SDL hands out the
// address of a texture freed before; `opaque` textures have no transparent pixel.
//
// A picture whose margins are fully transparent may keep only the part within them: the
// texture then holds the `innerWidth` × `innerHeight` pixels from (`innerX`, `innerY`) of the
// `width` × `height` picture.
struct CachedTexture {
  SDL_Texture* texture = nullptr;
  std::uint64_t serial = 0;
  bool opaque = false;
  int width = 0;
  int height = 0;
  int innerX = 0;
  int innerY = 0;
  int innerWidth = 0;
  int innerHeight = 0;

  explicit operator bool() const { return texture != nullptr; }
  bool trimmed() const { return innerWidth != width || innerHeight != height; }
};

class TextureLru {
 public:
  explicit TextureLru(std::size_t budgetBytes) : budget_(budgetBytes) {}
  ~TextureLru();
  TextureLru(const TextureLru&) = delete;
  TextureLru& operator=(const TextureLru&) = delete;

  // True when `key` is cached; `texture` may then be empty (a load that failed is cached
  // too, so that a missing file is reported once, not every frame).
  bool Lookup(const std::string& key, CachedTexture& texture);
  // Takes ownership of `texture` (may be null) and returns its entry: the whole of a picture,
  // or the part of a `pictureWidth` × `pictureHeight` one from (`innerX`, `innerY`).
  CachedTexture Insert(const std::string& key, SDL_Texture* texture, bool opaque = false, int innerX = 0,
                       int innerY = 0, int pictureWidth = 0, int pictureHeight = 0);
  // Marks the start of a frame: entries used in the current frame are never evicted, so a
  // frame that needs more than the budget does not rasterise the same texture twice.
  void NextFrame() { ++frame_; }
  // Drops the entries not used in the last `frames` frames (0: not in the current one).
  void EvictUnused(long frames);
  void Clear();

  std::size_t bytes() const { return bytes_; }
  std::size_t count() const { return entries_.size(); }

 private:
  struct Entry {
    CachedTexture texture;
    std::size_t bytes;
    long lastFrame;
    std::list<std::string>::iterator order;
  };
  void Touch(Entry& entry);
  void Evict();

  std::size_t budget_;
  std::size_t bytes_ = 0;
  long frame_ = 0;
  std::uint64_t serials_ = 0;
  std::list<std::string> order_;  // most recently used first
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace engine::sdl
