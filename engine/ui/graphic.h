// Drawable UI elements: images, text labels and mesh graphics. They draw the rectangle of
// their object in its world transform, in scene order (parents before children, siblings by
// index); hit testing visits them in the reverse order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

struct Sprite;

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // Whether pointer hits stop at this element. Images default to true, labels to false.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }
  // True when `world` lies inside the object's rectangle.
  bool HitTest(Vector2 world) const;

 protected:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
};

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  // The image's size is its object's rectangle.
  Vector2 size() const { return gameObject().size(); }
  void SetSize(Vector2 s) { gameObject().SetSizeDelta(s); }
  // Keep the sprite's aspect ratio inside the rectangle.
  bool preserveAspect = false;
  // 0..1: the share of the image drawn (left to right), for progress bars.
  float fillAmount = 1.0f;

 private:
  std::shared_ptr<Sprite> sprite_;
};

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Graphic {
 public:
  Text() {
    raycastTarget_ = false;
    color_ = Color::Hex(0x2b2b3a);
  }
  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  float fontSize = 64.0f;  // canvas units
  bool bold = true;
  TextAlign alignment = TextAlign::Center;
  // Optional outline drawn around the glyphs (width 0: none).
  Color outlineColor = Color::clear();
  float outlineWidth = 0.0f;

 private:
  std::string text_;
};

struct UIVertex {
  Vector3 position;  // local units of the graphic's object
  Color32 color;
  Vector2 uv;
};

// The mesh a MeshGraphic fills: vertices and triangles (three indices each).
class Mesh {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  void AddVertex(const UIVertex& v) { vertices_.push_back(v); }
  void AddVertex(Vector3 position, Color32 color, Vector2 uv) { vertices_.push_back({position, color, uv}); }
  void AddTriangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> indices_;
};

// A graphic drawn from a mesh it fills. The mesh is rebuilt (OnPopulateMesh) when it was
// marked dirty, at most once per frame, before drawing or when `mesh()` is read. A change of
// the rectangle's size or of the colour since the last build counts as dirty too, since
// meshes are laid out in the rectangle and carry the colour in their vertices.
class MeshGraphic : public Graphic {
 public:
  void SetVerticesDirty() { dirty_ = true; }
  bool verticesDirty() const;
  // The mesh, rebuilt first if dirty.
  const Mesh& mesh();
  // The texture drawn on the mesh; null means plain white.
  virtual std::shared_ptr<Sprite> mainTexture() const { return texture_; }
  void SetTexture(std::shared_ptr<Sprite> t) {
    texture_ = std::move(t);
    SetVerticesDirty();
  }

 protected:
  virtual void OnPopulateMesh(Mesh& mesh) = 0;

 private:
  Mesh mesh_;
  bool dirty_ = true;
  Vector2 builtSize_;
  Color builtColor_;
  std::shared_ptr<Sprite> texture_;
};

}  // namespace engine
