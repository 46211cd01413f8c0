/*
 * Turns an object into a path and a path back into an object. Of climbs the parents and puts each
 * Segment in front; Find walks down from the scene's roots, one segment at a time, with the
 * children of each found object as the next candidates. Both count ranks in sibling order, so a
 * path may lead elsewhere once siblings are added, removed or reordered.
 */
#include "src/app/object_path.h"

#include <charconv>
#include <vector>

#include "engine/core/scene.h"

namespace wumblers {

namespace {

const std::vector<engine::GameObjectPtr>& SiblingsOf(const engine::GameObject& object) {
  if (object.parent()) return object.parent()->children();
  return object.scene()->roots();
}

// The k-th object named `name` among `candidates`, or null.
engine::GameObject* Pick(const std::vector<engine::GameObjectPtr>& candidates, std::string_view name, int k) {
  for (const auto& c : candidates) {
    // The rank counts down only on a matching name, since && skips k-- for the others.
    if (c->name() == name && k-- == 0) return c.get();
  }
  return nullptr;
}

// Splits "Name[3]" into "Name" and 3; a segment without a rank has rank 0.
bool SplitRank(std::string_view segment, std::string_view& name, int& rank) {
  name = segment;
  rank = 0;
  if (segment.empty() || segment.back() != ']') return false;
  auto open = segment.rfind('[');
  if (open == std::string_view::npos) return false;
  // For "Tile[12]" open is 4 and the size 8, so two characters from 5 on are taken: "12".
  std::string_view digits = segment.substr(open + 1, segment.size() - open - 2);
  auto r = std::from_chars(digits.data(), digits.data() + digits.size(), rank);
  if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || rank < 0) {
    // from_chars may already have written a number, as for "[3a]" or "[-1]".
    rank = 0;
    return false;
  }
  name = segment.substr(0, open);
  return true;
}

}  // namespace

std::string ObjectPath::Segment(const engine::GameObject& object) {
  if (!object.scene() && !object.parent()) return object.name();
  int same = 0, rank = 0;
  for (const auto& sibling : SiblingsOf(object)) {
    if (sibling->name() != object.name()) continue;
    if (sibling.get() == &object) rank = same;
    ++same;
  }
  return same > 1 ? object.name() + "[" + std::to_string(rank) + "]" : object.name();
}

std::string ObjectPath::Of(const engine::GameObject& object) {
  std::string path = Segment(object);
  for (const engine::GameObject* p = object.parent(); p; p = p->parent()) path = Segment(*p) + "/" + path;
  return path;
}

engine::GameObject* ObjectPath::Find(const engine::Scene& scene, std::string_view path) {
  const std::vector<engine::GameObjectPtr>* candidates = &scene.roots();
  engine::GameObject* found = nullptr;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    // A trailing slash leaves an empty path and is ignored; a path that is empty from the start
    // gives null.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    std::string_view name;
    int rank = 0;
    bool ranked = SplitRank(segment, name, rank);
    found = Pick(*candidates, name, rank);
    if (!found && ranked) found = Pick(*candidates, segment, 0);  // a name that itself ends in "[k]"
    if (!found) return nullptr;
    candidates = &found->children();
  }
  return found;
}

}  // namespace wumblers
