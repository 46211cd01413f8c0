/*
 * Walks the scene with Visit and folds into one 64-bit hash whatever the enabled graphics of
 * active objects would put on the screen. Of feeds the screen size, then each such object's
 * placement, and AddGraphic adds the graphic's own state. The hash depends on the order of
 * feeding, so the same graphics visited in another order give another result.
 */
#include "engine/sdl/scene_signature.h"

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/graphic.h"

namespace engine::sdl {

namespace {

// FNV-1a, fed field by field.
class Hasher {
 public:
  void Bytes(const void* data, std::size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      hash_ *= 1099511628211ull;
    }
  }
  template <class T>
  void Value(const T& v) {
    // Hashes the raw bytes of the value: a pointer counts by its address, not by what it points
    // to.
    Bytes(&v, sizeof v);
  }
  void Text(const std::string& s) {
    // The length goes first so that neighbouring texts keep their borders: "ab" then "c" differs
    // from "a" then "bc".
    Value(s.size());
    Bytes(s.data(), s.size());
  }
  std::uint64_t hash() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

void AddGraphic(Hasher& h, Graphic& graphic) {
  h.Value(&graphic);
  h.Value(graphic.color());
  if (auto* image = dynamic_cast<Image*>(&graphic)) {
    h.Value(image->sprite().get());
    h.Value(image->preserveAspect);
    h.Value(image->fillAmount);
  } else if (auto* text = dynamic_cast<Text*>(&graphic)) {
    h.Text(text->text());
    h.Value(text->fontSize);
    h.Value(text->bold);
    h.Value(text->alignment);
    h.Value(text->outlineColor);
    h.Value(text->outlineWidth);
  } else if (auto* mesh = dynamic_cast<MeshGraphic*>(&graphic)) {
    const Mesh& m = mesh->mesh();
    h.Value(mesh->mainTexture().get());
    h.Bytes(m.vertices().data(), m.vertices().size() * sizeof(UIVertex));
    h.Bytes(m.indices().data(), m.indices().size() * sizeof(int));
  }
}

}  // namespace

std::uint64_t SceneSignature::Of(Scene& scene, Vector2 screenPixels) {
  Hasher h;
  h.Value(screenPixels);
  scene.Visit(
      [&](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        // Placement is hashed once per object, before its first enabled graphic; objects without
        // one add nothing, so moving them leaves the hash alone.
        bool placed = false;
        for (const auto& component : object.components()) {
          auto* graphic = dynamic_cast<Graphic*>(component.get());
          if (!graphic || !graphic->enabled()) continue;
          if (!placed) {
            h.Value(object.localToWorld());
            h.Value(object.rect());
            placed = true;
          }
          AddGraphic(h, *graphic);
        }
      },
      false);
  return h.hash();
}

}  // namespace engine::sdl
