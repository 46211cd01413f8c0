#include "src/activities/drills/share/share_plate.h"

#include <limits>

#include "engine/ui/canvas.h"
#include "src/activities/drills/share/share_setup.h"
#include "src/shell/question_set.h"

namespace wumblers {

void SharePlate::OnPointerDown(const engine::PointerEventData& e) {
  engine::GameObject* plate = cookies.get();
  if (held_ || !plate || plate->childCount() == 0) return;
  // The cookie whose middle is nearest the finger: any cookie is as good as another, and the
  // one the finger is on is the one a child means.
  const engine::Vector3 at = engine::Camera::ScreenToWorldPoint({e.position.x, e.position.y, 1.0f});
  engine::GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const auto& cookie : plate->children()) {
    if (cookie->isDestroyed()) continue;
    const engine::Vector3 p = cookie->position();
    const float d = (p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y);
    if (d < best) {
      best = d;
      nearest = cookie.get();
    }
  }
  if (!nearest) return;
  held_ = nearest;
  nearest->SetParent(carried.get(), true);
  Follow(e.position);
  if (!clip.empty()) QuestionSet::PlaySFX(*this, clip.at(0));
}

void SharePlate::OnDrag(const engine::PointerEventData& e) {
  if (held_) Follow(e.position);
}

void SharePlate::OnPointerUp(const engine::PointerEventData& e) {
  engine::GameObject* cookie = held_.get();
  if (!cookie) return;
  held_ = nullptr;
  Follow(e.position);
  ShareSetup* share = setup.get();
  if (clip.size() > 1) QuestionSet::PlaySFX(*this, clip.at(1));
  if (share && share->Offer(*cookie, e.position)) return;
  held_ = cookie;
  PutBack();
}

void SharePlate::OnDisable() { PutBack(); }

void SharePlate::PutBack() {
  engine::GameObject* cookie = held_.get();
  held_ = nullptr;
  if (cookie && !cookie->isDestroyed() && cookies.get()) cookie->SetParent(cookies.get(), false);
}

void SharePlate::Follow(engine::Vector2 screen) {
  if (engine::GameObject* cookie = held_.get())
    cookie->SetPosition(engine::Camera::ScreenToWorldPoint({screen.x, screen.y, 1.0f}));
}

}  // namespace wumblers
