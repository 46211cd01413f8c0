// Draws a scene's graphics with an SDL renderer, in draw order (pre-order over the tree:
// parents before children, siblings by index): images, text labels and mesh graphics,
// each in the world transform of its object (position, rotation, scale, flips).
//
// An image without a sprite is a plain rectangle of its colour (panels, shades, bars); an
// image whose sprite file cannot be read draws nothing.
#pragma once

#include <cstddef>

#include "engine/core/math.h"
#include "engine/sdl/screen_space.h"
#include "engine/sdl/sprite_cache.h"
#include "engine/sdl/text_cache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {
class Scene;
class GameObject;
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

  explicit SceneRenderer(SDL_Renderer* renderer);
  // Clears the target and draws every active graphic of `scene` for a screen of `pixels`.
  void Draw(Scene& scene, Vector2 pixels);

  std::size_t cachedBytes() const { return sprites_.bytes() + texts_.bytes(); }

 private:
  void DrawObject(GameObject& object, const ScreenSpace& space);
  void DrawImage(Image& image, const Matrix2D& localToWorld, const ScreenSpace& space);
  void DrawText(Text& text, const Matrix2D& localToWorld, const ScreenSpace& space);
  void DrawMesh(MeshGraphic& graphic, const Matrix2D& localToWorld, const ScreenSpace& space);
  // A texture (or a plain colour when null) over `local`, a rectangle in the object's units.
  void DrawQuad(SDL_Texture* texture, const SDL_Rect* source, const Rect& local, const Matrix2D& localToWorld,
                const ScreenSpace& space, Color color);
  void FillQuad(const Rect& local, const Matrix2D& localToWorld, const ScreenSpace& space, Color color);

  SDL_Renderer* renderer_;
  SpriteCache sprites_;
  TextCache texts_;
};

}  // namespace engine::sdl
