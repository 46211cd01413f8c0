#include "engine/sdl/texture_lru.h"

#include <SDL.h>

namespace engine::sdl {

TextureLru::~TextureLru() { Clear(); }

bool TextureLru::Lookup(const std::string& key, SDL_Texture*& texture) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  Touch(it->second);
  texture = it->second.texture;
  return true;
}

void TextureLru::Insert(const std::string& key, SDL_Texture* texture, std::size_t bytes) {
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    bytes_ -= it->second.bytes;
    order_.erase(it->second.order);
    entries_.erase(it);
  }
  order_.push_front(key);
  entries_.emplace(key, Entry{texture, bytes, frame_, order_.begin()});
  bytes_ += bytes;
  Evict();
}

void TextureLru::Clear() {
  for (auto& [key, entry] : entries_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  entries_.clear();
  order_.clear();
  bytes_ = 0;
}

void TextureLru::Touch(Entry& entry) {
  entry.lastFrame = frame_;
  order_.splice(order_.begin(), order_, entry.order);
}

void TextureLru::Evict() {
  while (bytes_ > budget_ && !order_.empty()) {
    auto it = entries_.find(order_.back());
    if (it->second.lastFrame == frame_) return;  // everything left is in use this frame
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    bytes_ -= it->second.bytes;
    order_.pop_back();
    entries_.erase(it);
  }
}

}  // namespace engine::sdl
