// Draws a scene's graphics with an SDL renderer, in draw order (pre-order over the tree:
// parents before children, siblings by index): images, text labels and mesh graphics,
// each in the world transform of its object (position, rotation, scale, flips).
//
// An image without a sprite is a plain rectangle of its colour (panels, shades, bars); an
// image whose sprite file cannot be read draws nothing.
//
// Only what changed is drawn again. Each frame the scene becomes a list of drawing commands
// (what, where, how); compared with the previous frame's list, the commands that came,
// went, changed or moved in the drawing order mark the screen rectangles to repaint. Each
// rectangle is then painted afresh, with every command that touches it, from the topmost
// one that covers it opaquely (or the background colour) upwards. So the target must keep
// its pixels from one frame to the next.
#pragma once

#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/sdl/screen_space.h"
#include "engine/sdl/sprite_cache.h"
#include "engine/sdl/text_cache.h"

struct SDL_Renderer;
struct SDL_FRect;

namespace engine {
class Scene;
class GameObject;
class Graphic;
class Image;
class Text;
class MeshGraphic;
}  // namespace engine

namespace engine::sdl {

class SceneRenderer {
 public:
  static constexpr Color kBackground = Color::Hex(0xfff7ea);
  static constexpr std::size_t kSpriteBudgetBytes = 48u << 20;
  static constexpr std::size_t kTextBudgetBytes = 12u << 20;
  static constexpr long kUnusedFrames = 600;
  static constexpr int kMaxDeferredFrames = 30;  // then a frame waits for its pictures

  explicit SceneRenderer(SDL_Renderer* renderer);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Brings the target up to date with `scene` on a screen of `pixels`, drawing what changed
  // since the last call (everything on the first call, after a change of size or after
  // Invalidate). Returns the rectangles drawn: none when the picture is unchanged.
  //
  // With a `deadline` (Platform::Seconds; 0 for none), pictures and texts not made yet are
  // made only until it passes; while some are missing, the screen keeps its previous picture
  // (a scene that comes in shows after a few frames, all at once, instead of after one long
  // frame), for at most kMaxDeferredFrames frames. A screen that shows nothing yet is always
  // drawn whole.
  //
  // The textures a new scene does not draw are let go on its first frame and again once it is
  // drawn whole, and every ten seconds those not drawn in the last ten.
  const std::vector<SDL_Rect>& Draw(Scene& scene, Vector2 pixels, double deadline = 0.0);
  // The next Draw paints the whole screen (its pixels were lost or are not trusted).
  void Invalidate() { full_ = true; }

  // A label as the last Draw laid it out: its text's box on the screen, in pixels, and the
  // size its text was drawn at (smaller than asked where the text is wider than the label).
  struct DrawnText {
    const Text* text;
    SDL_FRect box;
    float fontSize;
  };
  const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }

  std::size_t cachedBytes() const { return sprites_.bytes() + texts_.bytes(); }
  // Pictures rasterised so far (sprites loaded or rasterised, texts rendered).
  long rasterised() const { return sprites_.rasterised() + texts_.rendered(); }

 private:
  struct Command;
  class Sizes;

  void Collect(Scene& scene, const ScreenSpace& space);
  void AddImage(Image& image, const Matrix2D& localToWorld, const ScreenSpace& space);
  void AddText(Text& text, const Matrix2D& localToWorld, const ScreenSpace& space);
  void AddMesh(MeshGraphic& graphic, const Matrix2D& localToWorld, const ScreenSpace& space);
  // A texture (or a plain colour when empty) over `local`, a rectangle in the object's units.
  void AddQuad(const Graphic& owner, int part, const CachedTexture& texture, const SDL_Rect* source,
               const Rect& local, const Matrix2D& localToWorld, const ScreenSpace& space, Color color);
  void AddFill(const Graphic& owner, const Rect& local, const Matrix2D& localToWorld,
               const ScreenSpace& space, Color color);
  static bool NarrowToTexture(const CachedTexture& texture, Command& c);
  void Push(Command command);

  void FindChanges();
  void DropUnused();
  void AddDirty(const SDL_Rect& rect);
  void SettleDirty();
  void Paint(const SDL_Rect& area);
  void Execute(const Command& command);

  SDL_Renderer* renderer_;
  SpriteCache sprites_;
  TextCache texts_;
  std::unique_ptr<Sizes> sizes_;
  std::vector<Command> previous_;
  std::vector<Command> commands_;
  std::vector<DrawnText> drawnTexts_;
  std::unordered_map<std::uintptr_t, int> previousIndex_;
  std::vector<SDL_Rect> dirty_;
  SDL_Rect screen_{0, 0, 0, 0};
  bool full_ = true;
  std::size_t drawnLoads_ = 0;      // the scene load last drawn whole
  std::size_t collectedLoads_ = 0;  // the scene load last collected
  long draws_ = 0;
  int deferredFrames_ = 0;  // frames in a row that kept the previous picture
};

}  // namespace engine::sdl
