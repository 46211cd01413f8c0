#include "engine/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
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

// Only the horizontal part matters to the glyphs, so TopLeft, Left and BottomLeft give the same
// value and share one texture.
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

TextCache::TextCache(SDL_Renderer* renderer, std::size_t budgetBytes, RasterDiskCache disk)
    : renderer_(renderer), textures_(budgetBytes), disk_(std::move(disk)) {
  // A failed start is only logged: no font opens afterwards, and Render then gives false.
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
  // Function statics, so the folders are searched once per process and both weights on the first
  // call. Each weight falls back on its own.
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
  // Rounds to the nearest multiple of 4, halves upwards: 49 gives 51 / 4 * 4 = 48, and 50 gives 52
  // / 4 * 4 = 52. Sizes up to 48 keep every pixel step.
  if (px > 48 && !exact) px = (px + 2) / 4 * 4;
  return std::clamp(px, 1, kMaxPixelSize);
}

_TTF_Font* TextCache::Font(bool bold) {
  int i = bold ? 1 : 0;
  // A failure is remembered as well, so the search result is not tried again and the error is
  // logged once per weight.
  if (fonts_[i] || fontFailed_[i]) return fonts_[i];
  auto file = FontFile(bold);
  // The 64 is only a starting size; RenderOne sets the real one before drawing.
  if (!file.empty()) fonts_[i] = TTF_OpenFont(file.c_str(), 64);
  if (fonts_[i] && disk_.enabled()) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The constant keeps the two weights apart even if their files hold the same bytes. Without a
    // disk cache the hash stays 0, which RenderOne takes as a sign to leave the disk alone.
    fontHashes_[i] = RasterDiskCache::ContentHash(bytes.str()) ^ (bold ? 0x9e3779b97f4a7c15ull : 0);
  }
  if (!fonts_[i]) {
    fontFailed_[i] = true;
    Log::Error("No font for text labels (install fonts-sil-andika or fonts-dejavu-core)");
  }
  return fonts_[i];
}

std::string TextCache::Capped(const std::string& text) {
  std::size_t end = std::min(text.size(), kMaxLabelBytes);
  int lines = 1;
  for (std::size_t i = 0; i < end; ++i)
    if (text[i] == '\n' && ++lines > kMaxLabelLines) end = i;
  if (end == text.size()) return text;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;  // not inside a character
  return text.substr(0, end) + "\u2026";
}

bool TextCache::Render(const std::string& whole, int pixelSize, bool bold, int outlinePx, TextAlign align,
                       RenderedText& out) {
  out = {};
  if (whole.empty() || pixelSize < 1) return false;
  std::string capped;
  const bool within =
      whole.size() <= kMaxLabelBytes && std::count(whole.begin(), whole.end(), '\n') < kMaxLabelLines;
  const std::string& text = within ? whole : (capped = Capped(whole));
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
  // A hit may be an empty texture from an earlier failure, which is not tried again. Hits are
  // served even after the deadline.
  if (!textures_.Lookup(key, texture)) {
    if (deadline_ > 0.0 && static_cast<double>(SDL_GetPerformanceCounter()) /
                                   static_cast<double>(SDL_GetPerformanceFrequency()) >=
                               deadline_) {
      // Nothing is inserted here, so the key stays unknown and a later call can still render it.
      deferred_ = true;
      return texture;
    }
    ++rendered_;
    texture = textures_.Insert(key, RenderOne(font, text, pixelSize, outlinePx, align));
  }
  return texture;
}

SDL_Texture* TextCache::RenderOne(TTF_Font* font, const std::string& text, int pixelSize, int outlinePx,
                                  TextAlign align) {
  // On disk, a text is found by the font's bytes, the text and the library's version; its
  // pixel size, outline and alignment stand in the key's size and variant.
  std::uint64_t content = 0;
  const std::uint32_t variant =
      static_cast<std::uint32_t>(WrappedAlign(align)) | (std::uint32_t{SDL_TTF_MAJOR_VERSION} << 8) |
      (std::uint32_t{SDL_TTF_MINOR_VERSION} << 16) | (std::uint32_t{SDL_TTF_PATCHLEVEL} << 24);
  const std::uint64_t fontHash = fontHashes_[font == fonts_[1] ? 1 : 0];
  if (disk_.enabled() && fontHash != 0) {
    content = RasterDiskCache::ContentHash(text) ^ fontHash;
    SDL_Surface* kept = nullptr;
    const bool found =
        disk_.LoadInto(content, pixelSize, outlinePx + 1, variant, [&](const RasterDiskCache::Raster& shape) {
          if (SDL_BYTESPERPIXEL(shape.format) != 4) return static_cast<void*>(nullptr);
          kept = SDL_CreateRGBSurfaceWithFormat(0, shape.width, shape.height, 32, shape.format);
          if (!kept || kept->pitch != shape.width * 4) return static_cast<void*>(nullptr);
          return kept->pixels;
        });
    if (found) {
      ++fromDisk_;
      return TextureOf(kept);
    }
    // The surface may have been made before the load failed; on success TextureOf frees it
    // instead.
    if (kept) SDL_FreeSurface(kept);
  }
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
  // Stores only what the load above would accept. It has to come before TextureOf, which frees the
  // surface.
  if (content != 0 && surface->format->BytesPerPixel == 4) {
    RasterDiskCache::Raster shape;
    shape.width = surface->w;
    shape.height = surface->h;
    shape.format = surface->format->format;
    disk_.StoreRows(content, pixelSize, outlinePx + 1, variant, shape, surface->pixels,
                    static_cast<std::size_t>(surface->pitch));
  }
  return TextureOf(surface);
}

// Takes over the surface and frees it whether or not the upload works. A null result is cached by
// the caller as a failure.
SDL_Texture* TextCache::TextureOf(SDL_Surface* surface) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  return texture;
}

}  // namespace engine::sdl
