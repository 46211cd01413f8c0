#include "engine/sdl/scene_renderer.h"

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/graphic.h"

namespace engine::sdl {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The rectangle of size `content` fitted inside `box`, centred, keeping its aspect ratio.
Rect FitInside(const Rect& box, Vector2 content) {
  if (content.x <= 0 || content.y <= 0 || box.width <= 0 || box.height <= 0) return box;
  float k = std::min(box.width / content.x, box.height / content.y);
  Vector2 size = content * k;
  Vector2 c = box.center();
  return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

// Where a block of `size` sits inside `box` for an alignment (local units, y up).
Vector2 AlignedOrigin(const Rect& box, Vector2 size, TextAlign align) {
  int column = 1, row = 1;  // 0 left / top, 1 centre, 2 right / bottom
  switch (align) {
    case TextAlign::TopLeft:
      column = 0;
      row = 0;
      break;
    case TextAlign::Top:
      row = 0;
      break;
    case TextAlign::TopRight:
      column = 2;
      row = 0;
      break;
    case TextAlign::Left:
      column = 0;
      break;
    case TextAlign::Center:
      break;
    case TextAlign::Right:
      column = 2;
      break;
    case TextAlign::BottomLeft:
      column = 0;
      row = 2;
      break;
    case TextAlign::Bottom:
      row = 2;
      break;
    case TextAlign::BottomRight:
      column = 2;
      row = 2;
      break;
  }
  float x = column == 0 ? box.x : column == 1 ? box.center().x - size.x * 0.5f : box.xMax() - size.x;
  float y = row == 0 ? box.yMax() - size.y : row == 1 ? box.center().y - size.y * 0.5f : box.y;
  return {x, y};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), sprites_(renderer, kSpriteBudgetBytes), texts_(renderer, kTextBudgetBytes) {}

void SceneRenderer::Draw(Scene& scene, Vector2 pixels) {
  sprites_.NextFrame();
  texts_.NextFrame();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Byte(kBackground.r), Byte(kBackground.g), Byte(kBackground.b), 255);
  SDL_RenderClear(renderer_);
  ScreenSpace space(pixels);
  scene.Visit([&](GameObject& object) { DrawObject(object, space); }, false);
}

void SceneRenderer::DrawObject(GameObject& object, const ScreenSpace& space) {
  if (!object.activeInHierarchy()) return;
  Matrix2D localToWorld;
  bool haveMatrix = false;
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (!graphic || !graphic->enabled()) continue;
    if (!haveMatrix) {
      localToWorld = object.localToWorld();
      haveMatrix = true;
    }
    if (auto* image = dynamic_cast<Image*>(graphic)) {
      DrawImage(*image, localToWorld, space);
    } else if (auto* text = dynamic_cast<Text*>(graphic)) {
      DrawText(*text, localToWorld, space);
    } else if (auto* mesh = dynamic_cast<MeshGraphic*>(graphic)) {
      DrawMesh(*mesh, localToWorld, space);
    }
  }
}

void SceneRenderer::DrawImage(Image& image, const Matrix2D& localToWorld, const ScreenSpace& space) {
  Color color = image.color();
  if (color.a <= 0.0f || image.fillAmount <= 0.0f) return;
  Rect local = image.gameObject().rect();
  auto sprite = image.sprite();
  if (!sprite) {
    local.width *= std::min(1.0f, image.fillAmount);
    FillQuad(local, localToWorld, space, color);
    return;
  }
  if (image.preserveAspect) local = FitInside(local, sprites_.NaturalSize(*sprite));
  Vector2 scale = localToWorld.ScaleFactors();
  Vector2 pixels{local.width * scale.x * space.pixelsPerUnit(),
                 local.height * scale.y * space.pixelsPerUnit()};
  SDL_Texture* texture = sprites_.Texture(*sprite, pixels);
  if (!texture) return;
  if (image.fillAmount < 1.0f) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_Rect source{0, 0, std::max(1, static_cast<int>(std::lround(w * image.fillAmount))), h};
    local.width *= image.fillAmount;
    DrawQuad(texture, &source, local, localToWorld, space, color);
    return;
  }
  DrawQuad(texture, nullptr, local, localToWorld, space, color);
}

void SceneRenderer::DrawText(Text& text, const Matrix2D& localToWorld, const ScreenSpace& space) {
  Color color = text.color();
  if (text.text().empty() || color.a <= 0.0f || text.fontSize <= 0.0f) return;
  float pixelsPerLocal = std::fabs(localToWorld.ScaleFactors().y) * space.pixelsPerUnit();
  int pixelSize = TextCache::QuantisedSize(text.fontSize * pixelsPerLocal);
  if (pixelSize < 2) return;
  bool outlined = text.outlineWidth > 0.0f && text.outlineColor.a > 0.0f;
  int outlinePx =
      outlined ? std::max(1, static_cast<int>(std::lround(text.outlineWidth * pixelsPerLocal))) : 0;
  RenderedText rendered;
  if (!texts_.Render(text.text(), pixelSize, text.bold, outlinePx, text.alignment, rendered)) return;

  float localPerPixel = text.fontSize / static_cast<float>(pixelSize);
  Vector2 size{rendered.width * localPerPixel, rendered.height * localPerPixel};
  Vector2 origin = AlignedOrigin(text.gameObject().rect(), size, text.alignment);
  Rect fill{origin.x, origin.y, size.x, size.y};
  if (rendered.outline) {
    float pad = rendered.outlinePad * localPerPixel;
    Rect outline{fill.x - pad, fill.y - pad, fill.width + 2 * pad, fill.height + 2 * pad};
    Color oc = text.outlineColor;
    oc.a *= color.a;
    DrawQuad(rendered.outline, nullptr, outline, localToWorld, space, oc);
  }
  DrawQuad(rendered.fill, nullptr, fill, localToWorld, space, color);
}

void SceneRenderer::DrawMesh(MeshGraphic& graphic, const Matrix2D& localToWorld, const ScreenSpace& space) {
  const Mesh& mesh = graphic.mesh();
  if (mesh.triangleCount() == 0) return;
  Color tint = graphic.color();
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(mesh.vertices().size());
  for (const UIVertex& v : mesh.vertices()) {
    Vector2 p = space.ToScreen(localToWorld.MultiplyPoint(v.position.xy()));
    SDL_Color c{Byte(v.color.r / 255.0f * tint.r), Byte(v.color.g / 255.0f * tint.g),
                Byte(v.color.b / 255.0f * tint.b), Byte(v.color.a / 255.0f * tint.a)};
    // Mesh uvs have their origin bottom-left, textures top-left.
    vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{v.uv.x, 1.0f - v.uv.y}});
  }
  const std::vector<int>& indices = mesh.indices();
  for (int i : indices) {
    if (i < 0 || i >= static_cast<int>(vertices.size())) return;  // a broken mesh draws nothing
  }
  SDL_Texture* texture = nullptr;
  if (auto sprite = graphic.mainTexture()) {
    texture = sprites_.Texture(*sprite);
    if (texture) {
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
    }
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void SceneRenderer::DrawQuad(SDL_Texture* texture, const SDL_Rect* source, const Rect& local,
                             const Matrix2D& localToWorld, const ScreenSpace& space, Color color) {
  Vector2 scale = localToWorld.ScaleFactors();
  float w = std::fabs(local.width * scale.x) * space.pixelsPerUnit();
  float h = std::fabs(local.height * scale.y) * space.pixelsPerUnit();
  if (w < 0.5f || h < 0.5f) return;
  Vector2 centre = space.ToScreen(localToWorld.MultiplyPoint(local.center()));
  SDL_FRect dest{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  int flip = SDL_FLIP_NONE;
  if (scale.y * local.height < 0) flip |= SDL_FLIP_VERTICAL;
  if (local.width < 0) flip |= SDL_FLIP_HORIZONTAL;
  SDL_SetTextureColorMod(texture, Byte(color.r), Byte(color.g), Byte(color.b));
  SDL_SetTextureAlphaMod(texture, Byte(color.a));
  // The world turns counter-clockwise with y up; SDL turns clockwise with y down.
  double angle = -localToWorld.RotationDegrees();
  // An opaque picture that is not turned needs no blending (a plain copy in software).
  bool copy = angle == 0.0 && color.a >= 1.0f && SpriteCache::IsOpaque(texture);
  SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (angle == 0.0 && flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(renderer_, texture, source, &dest);  // the software renderer's fast path
  } else {
    SDL_RenderCopyExF(renderer_, texture, source, &dest, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

void SceneRenderer::FillQuad(const Rect& local, const Matrix2D& localToWorld, const ScreenSpace& space,
                             Color color) {
  SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
  if (std::fabs(localToWorld.b) < 1e-6f && std::fabs(localToWorld.c) < 1e-6f) {
    // Not turned: a plain rectangle fill, far cheaper than two triangles in software.
    Vector2 p0 = space.ToScreen(localToWorld.MultiplyPoint(local.min()));
    Vector2 p1 = space.ToScreen(localToWorld.MultiplyPoint(local.max()));
    SDL_FRect rect{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x),
                   std::fabs(p1.y - p0.y)};
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &rect);
    return;
  }
  const Vector2 corners[4] = {{local.xMin(), local.yMin()},
                              {local.xMin(), local.yMax()},
                              {local.xMax(), local.yMax()},
                              {local.xMax(), local.yMin()}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    Vector2 p = space.ToScreen(localToWorld.MultiplyPoint(corners[i]));
    vertices[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0, 0}};
  }
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices, 4, indices, 6);
}

}  // namespace engine::sdl
