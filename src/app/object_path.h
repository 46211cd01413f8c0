// Paths of objects for the automation console: the names from the scene's root down,
// joined by "/". Where siblings share a name, each carries "[k]", its rank among those
// siblings from 0 ("Row/Tile[0]", "Row/Tile[1]"); a plain name means the first of them.
// Names that contain "/" cannot be addressed.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace wumblers {

class ObjectPath {
 public:
  static std::string Of(const engine::GameObject& object);
  // The object at `path` in `scene` (inactive ones too), or null.
  static engine::GameObject* Find(const engine::Scene& scene, std::string_view path);

 private:
  static std::string Segment(const engine::GameObject& object);
};

}  // namespace wumblers
