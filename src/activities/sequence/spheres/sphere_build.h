// A tap-to-count board beside a number shape: it scatters spheres from its spawn points, and
// each sphere tapped takes the counted look and shows its count, 1, 2, 3 ... Eleven spheres
// beside the shape "11-Number", one beside any other.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"

namespace engine {
struct Sprite;
}

namespace wumblers {

class SphereBuild : public engine::Behaviour {
 public:
  // The count the next tapped sphere shows.
  static inline int c_num = 1;

  // Set up with the scene.
  engine::Ref<engine::GameObject> shape;   // the shape holder: child 0 is the current shape
  engine::Prefab sphere;                   // a tap control with an image; child 0 its hidden label
  engine::Ref<engine::GameObject> spawns;  // the spawn points, in order
  std::shared_ptr<engine::Sprite> sphere_B;

  void Start() override;

  void MakeSpheres(int total_numbers);
  void SphereChanged(engine::GameObject& g);
  void DeleteAllChilds();
};

}  // namespace wumblers
