/*
 * Fills the board with spheres at the spawn points and numbers them in the order they are tapped.
 * Start picks the amount from the shape's name, MakeSpheres wires each button to SphereChanged,
 * and the static c_num carries the count from tap to tap.
 */
#include "src/activities/sequence/spheres/sphere_build.h"

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace wumblers {

void SphereBuild::Start() {
  const bool eleven = shape && shape->childCount() > 0 && shape->GetChild(0).name() == "11-Number";
  MakeSpheres(eleven ? 11 : 1);
}

void SphereBuild::MakeSpheres(int total_numbers) {
  // The static count outlives the board, so a new set of spheres has to start it again.
  c_num = 1;
  for (int i = 0; i < total_numbers; ++i) {
    engine::GameObject* copy = engine::Instantiate(sphere);
    if (!copy) return;
    copy->SetParent(&gameObject(), true);
    // Sphere i takes spawn point i, so `spawns` needs at least total_numbers children.
    copy->SetPosition(spawns->GetChild(i).position());
    copy->SetLocalScale(engine::Vector3::one());
    engine::Ref<engine::GameObject> tapped = copy;
    if (auto* button = copy->GetComponent<engine::Button>()) {
      button->AddListener([this, tapped] {
        if (engine::GameObject* g = tapped.get()) SphereChanged(*g);
      });
    }
  }
}

void SphereBuild::SphereChanged(engine::GameObject& g) {
  engine::GameObject& label = g.GetChild(0);
  // A visible label means the sphere was counted, so another tap leaves c_num alone.
  if (label.activeSelf()) return;
  if (auto* image = g.GetComponent<engine::Image>()) image->SetSprite(sphere_B);
  if (auto* text = label.GetComponent<engine::Text>()) text->SetText(std::to_string(c_num));
  label.SetActive(true);
  c_num += 1;
}

void SphereBuild::DeleteAllChilds() {
  const std::vector<engine::GameObjectPtr> children =
      gameObject().children();  // a copy: destroying may remove at once
  for (const auto& child : children) engine::Destroy(*child);
}

}  // namespace wumblers
