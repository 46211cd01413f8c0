// Contacts are recomputed from scratch every frame and compared with the previous frame's
// set: a pair found now but not before has begun (enter), a pair found before but not now
// has ended (exit). Areas that are switched off or whose objects are deactivated simply
// stop being found, so switching them back on while they overlap begins a new contact.
#include "engine/physics2d/box_trigger.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/safe_call.h"
#include "engine/core/scene.h"

namespace engine {

namespace {

struct Contact {
  Ref<BoxTrigger> a;  // a comes before b in scene order when the contact began
  Ref<BoxTrigger> b;
  const BoxTrigger* keyA;  // identity only, never dereferenced
  const BoxTrigger* keyB;
};

// A pair of areas in either order.
using PairKey = std::pair<const BoxTrigger*, const BoxTrigger*>;
PairKey KeyOf(const BoxTrigger* x, const BoxTrigger* y) {
  return std::less<const BoxTrigger*>()(x, y) ? PairKey(x, y) : PairKey(y, x);
}

struct Candidate {
  BoxTrigger* trigger;
  Rect box;
  bool moving;
};

std::vector<Contact>& contacts() {
  static std::vector<Contact> list;
  return list;
}

bool IsMoving(const GameObject& o) {
  MovingBody* body = o.GetComponent<MovingBody>();
  return body && body->enabled();
}

// Every enabled area of an active, not yet destroyed object, in scene order.
std::vector<Candidate> CollectCandidates(Scene& scene) {
  std::vector<Candidate> list;
  scene.Visit(
      [&](GameObject& o) {
        if (o.isDestroyed() || !o.activeInHierarchy()) return;
        for (BoxTrigger* t : o.GetComponents<BoxTrigger>())
          if (t->enabled()) list.push_back({t, t->worldBox(), IsMoving(o)});
      },
      false);
  return list;
}

std::vector<std::pair<BoxTrigger*, BoxTrigger*>> OverlappingPairs(const std::vector<Candidate>& list) {
  std::vector<std::pair<BoxTrigger*, BoxTrigger*>> pairs;
  for (std::size_t i = 0; i < list.size(); ++i) {
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      const Candidate& p = list[i];
      const Candidate& q = list[j];
      if (!(p.moving || q.moving)) continue;
      if (&p.trigger->gameObject() == &q.trigger->gameObject()) continue;
      if (p.box.Overlaps(q.box)) pairs.emplace_back(p.trigger, q.trigger);
    }
  }
  return pairs;
}

bool Gone(const Contact& c) {
  BoxTrigger* a = c.a.get();
  BoxTrigger* b = c.b.get();
  return !a || !b || a->gameObject().isDestroyed() || b->gameObject().isDestroyed();
}

using Handler = void (Behaviour::*)(BoxTrigger&);

// Sends the event to every active, enabled behaviour of `self`'s object. Handlers may
// switch things off or destroy objects, so each call re-checks what it relies on.
void Send(const Ref<BoxTrigger>& self, const Ref<BoxTrigger>& other, Handler handler, const char* what) {
  BoxTrigger* mine = self.get();
  if (!mine) return;
  std::vector<Ref<Behaviour>> receivers;
  for (Behaviour* b : mine->gameObject().GetComponents<Behaviour>()) receivers.emplace_back(b);
  for (const Ref<Behaviour>& r : receivers) {
    Behaviour* behaviour = r.get();
    BoxTrigger* theirs = other.get();
    if (!behaviour || !theirs || !behaviour->isActiveAndEnabled()) continue;
    CallSafely(std::string(what) + " on " + behaviour->name(), [&] { (behaviour->*handler)(*theirs); });
  }
}

void SendPair(const Contact& c, Handler handler, const char* what) {
  Send(c.a, c.b, handler, what);
  Send(c.b, c.a, handler, what);
}

}  // namespace

Rect BoxTrigger::worldBox() const {
  Matrix2D m = gameObject().localToWorld();
  Vector2 half = size * 0.5f;
  Vector2 corners[4] = {offset + Vector2(-half.x, -half.y), offset + Vector2(-half.x, half.y),
                        offset + Vector2(half.x, half.y), offset + Vector2(half.x, -half.y)};
  Vector2 lo = m.MultiplyPoint(corners[0]);
  Vector2 hi = lo;
  for (Vector2 c : corners) {
    Vector2 w = m.MultiplyPoint(c);
    lo = Vector2::Min(lo, w);
    hi = Vector2::Max(hi, w);
  }
  return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

void Physics2D::StepContacts(Scene& scene) {
  auto& current = contacts();
  // Destroyed areas leave quietly: nobody is told of a contact with something gone.
  std::erase_if(current, Gone);

  auto pairs = OverlappingPairs(CollectCandidates(scene));
  std::set<PairKey> overlapping;
  for (auto [a, b] : pairs) overlapping.insert(KeyOf(a, b));
  std::set<PairKey> known;
  std::vector<Contact> ended;
  std::erase_if(current, [&](const Contact& c) {
    bool still = overlapping.count(KeyOf(c.keyA, c.keyB)) > 0;
    if (still)
      known.insert(KeyOf(c.keyA, c.keyB));
    else
      ended.push_back(c);
    return !still;
  });
  std::vector<Contact> begun;
  for (auto [a, b] : pairs)
    if (!known.count(KeyOf(a, b))) begun.push_back({Ref<BoxTrigger>(a), Ref<BoxTrigger>(b), a, b});
  current.insert(current.end(), begun.begin(), begun.end());

  // The set is final before any handler runs; what handlers change shows next frame.
  for (const Contact& c : ended) SendPair(c, &Behaviour::OnTriggerExit2D, "OnTriggerExit2D");
  for (const Contact& c : begun) SendPair(c, &Behaviour::OnTriggerEnter2D, "OnTriggerEnter2D");
}

void Physics2D::Reset() { contacts().clear(); }

}  // namespace engine
