#include "engine/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>

#include "engine/core/log.h"

namespace engine::sdl {

namespace {

constexpr int kMaxPixelSize = 1024;

bool Contains(const std::string& s, const char* fragment) { return s.find(fragment) != std::string::npos; }

// Looks for a font file by family in the usual font folders.
std::filesystem::path FindFont(const std::string& family, bool bold) {
  const std::array<const char*, 3> roots = {"/usr/share/fonts", "/usr/local/share/fonts",
                                            "/usr/share/fonts/truetype"};
  for (const char* root : roots) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) continue;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (it->path().extension() != ".ttf" || !name.starts_with(family)) continue;
      if (Contains(name, "Italic") || Contains(name, "Oblique") || Contains(name, "Condensed") ||
          Contains(name, "Mono") || Contains(name, "Light"))
        continue;
      bool isBold = Contains(name, "Bold") || Contains(name, "-B.");
      if (isBold == bold) return it->path();
    }
  }
  return {};
}

int WrappedAlign(TextAlign align) {
  switch (align) {
    case TextAlign::TopLeft:
    case TextAlign::Left:
    case TextAlign::BottomLeft:
      return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::TopRight:
    case TextAlign::Right:
    case TextAlign::BottomRight:
      return TTF_WRAPPED_ALIGN_RIGHT;
    default:
      return TTF_WRAPPED_ALIGN_CENTER;
  }
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::size_t budgetBytes)
    : renderer_(renderer), textures_(budgetBytes) {
  if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("SDL_ttf does not start: ") + TTF_GetError());
}

TextCache::~TextCache() {
  textures_.Clear();
  for (auto*& font : fonts_) {
    if (font) TTF_CloseFont(font);
    font = nullptr;
  }
}

std::filesystem::path TextCache::FontFile(bool bold) {
  static const std::filesystem::path files[2] = {[] {
                                                   auto p = FindFont("Andika", false);
                                                   return p.empty() ? FindFont("DejaVuSans", false) : p;
                                                 }(),
                                                 [] {
                                                   auto p = FindFont("Andika", true);
                                                   return p.empty() ? FindFont("DejaVuSans", true) : p;
                                                 }()};
  return files[bold ? 1 : 0];
}

int TextCache::PixelSize(float pixels, bool exact) {
  int px = static_cast<int>(std::lround(pixels));
  if (px > 48 && !exact) px = (px + 2) / 4 * 4;
  return std::clamp(px, 1, kMaxPixelSize);
}

_TTF_Font* TextCache::Font(bool bold) {
  int i = bold ? 1 : 0;
  if (fonts_[i] || fontFailed_[i]) return fonts_[i];
  auto file = FontFile(bold);
  if (!file.empty()) fonts_[i] = TTF_OpenFont(file.c_str(), 64);
  if (!fonts_[i]) {
    fontFailed_[i] = true;
    Log::Error("No font for text labels (install fonts-sil-andika or fonts-dejavu-core)");
  }
  return fonts_[i];
}

bool TextCache::Render(const std::string& text, int pixelSize, bool bold, int outlinePx, TextAlign align,
                       RenderedText& out) {
  out = {};
  if (text.empty() || pixelSize < 1) return false;
  TTF_Font* font = Font(bold);
  if (!font) return false;
  std::string key =
      std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(WrappedAlign(align)) + "|" + text;
  out.fill = Cached(key, font, text, pixelSize, 0, align);
  if (!out.fill) return false;
  if (outlinePx > 0) {
    out.outline = Cached(key + "|o" + std::to_string(outlinePx), font, text, pixelSize, outlinePx, align);
    out.outlinePad = out.outline ? outlinePx : 0;
  }
  return true;
}

CachedTexture TextCache::Cached(const std::string& key, TTF_Font* font, const std::string& text,
                                int pixelSize, int outlinePx, TextAlign align) {
  CachedTexture texture;
  if (!textures_.Lookup(key, texture)) {
    ++rendered_;
    texture = textures_.Insert(key, RenderOne(font, text, pixelSize, outlinePx, align));
  }
  return texture;
}

SDL_Texture* TextCache::RenderOne(TTF_Font* font, const std::string& text, int pixelSize, int outlinePx,
                                  TextAlign align) {
  TTF_SetFontSize(font, pixelSize);
  TTF_SetFontOutline(font, outlinePx);
  TTF_SetFontWrappedAlign(font, WrappedAlign(align));
  // Wrap length 0: lines break only at line feeds.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  TTF_SetFontOutline(font, 0);
  if (!surface) {
    Log::Error("Cannot draw the text \"" + text + "\": " + TTF_GetError());
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  return texture;
}

}  // namespace engine::sdl
