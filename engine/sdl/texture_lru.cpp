#include "engine/sdl/texture_lru.h"

#include <SDL.h>

namespace engine::sdl {

TextureLru::~TextureLru() { Clear(); }

bool TextureLru::Lookup(const std::string& key, CachedTexture& texture) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  Touch(it->second);
  texture = it->second.texture;
  return true;
}

CachedTexture TextureLru::Insert(const std::string& key, SDL_Texture* texture, bool opaque, int innerX,
                                 int innerY, int pictureWidth, int pictureHeight) {
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
    bytes_ -= it->second.bytes;
    order_.erase(it->second.order);
    entries_.erase(it);
  }
  CachedTexture entry;
  if (texture) {
    entry.texture = texture;
    entry.serial = ++serials_;
    entry.opaque = opaque;
    SDL_QueryTexture(texture, nullptr, nullptr, &entry.innerWidth, &entry.innerHeight);
    entry.innerX = innerX;
    entry.innerY = innerY;
    entry.width = pictureWidth > 0 ? pictureWidth : entry.innerWidth;
    entry.height = pictureHeight > 0 ? pictureHeight : entry.innerHeight;
  }
  std::size_t bytes = static_cast<std::size_t>(entry.innerWidth) * entry.innerHeight * 4;
  order_.push_front(key);
  entries_.emplace(key, Entry{entry, bytes, frame_, order_.begin()});
  bytes_ += bytes;
  Evict();
  return entry;
}

void TextureLru::Clear() {
  for (auto& [key, entry] : entries_) {
    if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
  }
  entries_.clear();
  order_.clear();
  bytes_ = 0;
}

void TextureLru::EvictUnused(long frames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // In frame 10 with `frames` 2, entries last used in frame 8 or later stay.
    if (it->second.lastFrame >= frame_ - frames) {
      ++it;
      continue;
    }
    if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
    bytes_ -= it->second.bytes;
    order_.erase(it->second.order);
    it = entries_.erase(it);
  }
}

void TextureLru::Touch(Entry& entry) {
  entry.lastFrame = frame_;
  // Splicing moves the node itself, so the stored iterator stays valid.
  order_.splice(order_.begin(), order_, entry.order);
}

void TextureLru::Evict() {
  while (bytes_ > budget_ && !order_.empty()) {
    auto it = entries_.find(order_.back());
    // The back was used longest ago, so if it is current, all are; the total may then stay over
    // budget.
    if (it->second.lastFrame == frame_) return;  // everything left is in use this frame
    if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
    bytes_ -= it->second.bytes;
    order_.pop_back();
    entries_.erase(it);
  }
}

}  // namespace engine::sdl
