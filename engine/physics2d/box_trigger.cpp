// Contacts are recomputed from scratch every frame and compared with the previous frame's
// set: a pair found now but not before has begun (enter), a pair found before but not now
// has ended (exit). Areas that are switched off or whose objects are deactivated simply
// stop being found, so switching them back on while they overlap begins a new contact.
#include "engine/physics2d/box_trigger.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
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

// Every area that exists: contacts need only these, not a walk over the whole scene.
std::vector<BoxTrigger*>& areas() {
  static std::vector<BoxTrigger*> list;
  return list;
}

// Every enabled area of an active, not yet destroyed object of `scene`.
std::vector<Candidate> CollectCandidates(Scene& scene) {
  std::vector<Candidate> list;
  for (BoxTrigger* t : areas()) {
    GameObject& o = t->gameObject();
    if (!t->enabled() || o.scene() != &scene || o.isDestroyed() || !o.activeInHierarchy()) continue;
    list.push_back({t, t->worldBox(), IsMoving(o)});
  }
  return list;
}

// Where an area comes in scene order (pre-order over the tree): the sibling indices from
// its root down, then its rank among the areas of its object.
std::vector<int> SceneOrder(const BoxTrigger& trigger) {
  std::vector<int> path;
  const GameObject& object = trigger.gameObject();
  int rank = 0;
  for (const auto& c : object.components()) {
    if (c.get() == &trigger) break;
    if (dynamic_cast<const BoxTrigger*>(c.get())) ++rank;
  }
  path.push_back(rank);
  for (const GameObject* o = &object; o; o = o->parent()) path.push_back(o->GetSiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

// Sort and sweep: the boxes in order of their low edge along the axis they spread most on;
// a box can only overlap those whose span along it has not ended before its own begins.
std::vector<std::pair<BoxTrigger*, BoxTrigger*>> OverlappingPairs(const std::vector<Candidate>& list) {
  if (list.size() < 2) return {};
  Vector2 lo = list[0].box.center(), hi = lo;
  for (const Candidate& c : list) {
    lo = Vector2::Min(lo, c.box.center());
    hi = Vector2::Max(hi, c.box.center());
  }
  bool alongX = hi.x - lo.x >= hi.y - lo.y;
  auto low = [&](const Candidate& c) { return alongX ? c.box.xMin() : c.box.yMin(); };
  auto high = [&](const Candidate& c) { return alongX ? c.box.xMax() : c.box.yMax(); };
  std::vector<std::uint32_t> order(list.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return low(list[a]) < low(list[b]); });

  std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
  std::vector<std::uint32_t> open;
  for (std::uint32_t i : order) {
    const Candidate& p = list[i];
    std::erase_if(open, [&](std::uint32_t j) { return high(list[j]) <= low(p); });
    for (std::uint32_t j : open) {
      const Candidate& q = list[j];
      if (!(p.moving || q.moving)) continue;
      if (&p.trigger->gameObject() == &q.trigger->gameObject()) continue;
      if (p.box.Overlaps(q.box)) found.emplace_back(i, j);
    }
    open.push_back(i);
  }
  // Each pair earlier area first, the pairs in scene order, as comparing every pair in
  // scene order would give them.
  std::vector<std::uint32_t> involved;
  for (auto [i, j] : found) involved.insert(involved.end(), {i, j});
  std::sort(involved.begin(), involved.end());
  involved.erase(std::unique(involved.begin(), involved.end()), involved.end());
  std::vector<std::vector<int>> paths(list.size());
  for (std::uint32_t i : involved) paths[i] = SceneOrder(*list[i].trigger);
  std::sort(involved.begin(), involved.end(),
            [&](std::uint32_t a, std::uint32_t b) { return paths[a] < paths[b]; });
  std::vector<std::uint32_t> rank(list.size());
  for (std::uint32_t k = 0; k < involved.size(); ++k) rank[involved[k]] = k;
  for (auto& [i, j] : found) std::tie(i, j) = std::minmax(rank[i], rank[j]);
  std::sort(found.begin(), found.end());
  std::vector<std::pair<BoxTrigger*, BoxTrigger*>> pairs;
  pairs.reserve(found.size());
  for (auto [i, j] : found) pairs.emplace_back(list[involved[i]].trigger, list[involved[j]].trigger);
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

BoxTrigger::BoxTrigger() { areas().push_back(this); }

BoxTrigger::~BoxTrigger() { std::erase(areas(), this); }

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
