// Text labels drawn by SDL_ttf: a label of any length is drawn within a bounded texture, its
// text capped before it is drawn.
#include "engine/sdl/text_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using engine::sdl::RenderedText;
using engine::sdl::TextCache;

class TextCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    if (TextCache::FontFile(false).empty()) GTEST_SKIP() << "no font installed";
  }
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(TextCacheTest, ALabelOfAnyLengthIsDrawnWithinBounds) {
  std::string line;  // a translation gone wrong: thousands of words on one line
  while (line.size() < 30000) line += "Čeština ";
  std::string lines;  // and as many short lines
  while (lines.size() < 30000) lines += "Taso 1\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {{"one long line", line}, {"many lines", lines}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextCache texts(renderer_, 256u << 20);
    RenderedText rendered;
    ASSERT_TRUE(texts.Render(c.text, 64, true, 0, engine::TextAlign::Center, rendered));
    const long long pixels = 1LL * rendered.fill.width * rendered.fill.height;
    EXPECT_GT(pixels, 0);
    EXPECT_LE(pixels, 16LL << 20) << rendered.fill.width << " x " << rendered.fill.height;
  }
  // A label of ordinary length is drawn whole.
  TextCache texts(renderer_, 16u << 20);
  RenderedText whole, cut;
  ASSERT_TRUE(texts.Render("Taso 1", 64, true, 0, engine::TextAlign::Center, whole));
  ASSERT_TRUE(texts.Render("Taso", 64, true, 0, engine::TextAlign::Center, cut));
  EXPECT_GT(whole.fill.width, cut.fill.width);
}

}  // namespace
