#include "src/activities/sequence/froggy_hop/frog.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/activities/sequence/froggy_hop/hop_build.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"

namespace wumblers {

namespace {

constexpr const char* kCanvas = "Canvas";
// The arc of a hop: its top above the straight way, for every world unit of the way, and at most.
constexpr float kArcPerUnit = 0.35f;
constexpr float kArcTop = 1.8f;

engine::Vector3 MoveTowards(engine::Vector3 from, engine::Vector3 to, float maxDistance) {
  engine::Vector3 way = to - from;
  float length = way.magnitude();
  if (length <= maxDistance || length == 0.0f) return to;
  return from + way * (maxDistance / length);
}

void SetLayoutEnabled(engine::GameObject& rows, bool enabled) {
  if (auto* layout = rows.GetComponent<engine::VerticalLayout>()) layout->SetEnabled(enabled);
}

}  // namespace

// The path is leaf, then sign, then number, and it relies on the child order set by BuildPad: the
// ripple is the leaf's child 0 and the sign its child 1.
engine::Text* Frog::PadLabel(engine::GameObject& pad) {
  if (pad.childCount() < 1 || pad.GetChild(0).childCount() < 2) return nullptr;
  engine::GameObject& holder = pad.GetChild(0).GetChild(1);
  return holder.childCount() > 0 ? holder.GetChild(0).GetComponent<engine::Text>() : nullptr;
}

void Frog::CheckAns(engine::GameObject& dest) {
  HopBuild* hop = HopBuild::instance.get();
  // Until the next question is built the answer stands; and the row under the frog (the
  // last one) takes no answers: its pad is where the frog rests.
  if (!hop || !QuestionRound::Asking()) return;
  engine::GameObject* row = dest.parent();
  if (row && row->parent() && row->GetSiblingIndex() == row->parent()->childCount() - 1) return;

  if (engine::Animator* body = BodyAnimator()) body->SetTrigger("Jump");
  PlaySFX(clips.at(0));
  int number = NumberText::Parse(PadLabel(dest)->text());
  if (number == HopBuild::ans) {
    // A right pad tapped while a wrong hop is still under way: the frog stays on the right one.
    if (wrongHop_) StopRoutine(wrongHop_);
    // The stopped routine may have hidden the frog under water, and it can no longer show it
    // again.
    SetChildrenActive(true);
    SetDestination(dest.position(), kHopTime);
    StartRoutine(waitforNext(&dest));
    hop->NextTurn();
  } else {
    if (auto* sounds = engine::FindObjectOfType<AnimationSounds>()) sounds->Lose();
    // Another wrong pad tapped before the frog is back: it still returns to where it stood.
    if (wrongHop_) StopRoutine(wrongHop_);
    SetChildrenActive(true);
    SetDestination(dest.position(), kHopTime);
    // A wrong number leaves the question open, so more taps are accepted while this routine runs.
    wrongHop_ = StartRoutine(waitforPrev(restPoint_, &dest));
  }
}

void Frog::Start() { restPoint_ = gameObject().position(); }

// Restarts the hop from wherever the frog is now, even in mid-hop. `time` is seconds per world
// unit, so longer hops take longer, and kAbovePad is added here, not by the caller.
void Frog::SetDestination(engine::Vector3 destination, float time) {
  t = 0.0f;
  startPosition = gameObject().position();
  timeToReachTarget = time;
  target = destination + kAbovePad;
  hopLength_ = engine::Vector3::Distance(startPosition, target);
}

void Frog::Update() {
  if (target == engine::Vector3::zero()) return;
  // `t` is the distance covered so far, not a fraction: at 0.1 seconds per unit it grows by 10
  // units a second, so a hop of 3 units takes 0.3 seconds.
  t += engine::Time::deltaTime() / timeToReachTarget;
  gameObject().SetPosition(MoveTowards(startPosition, target, t));
  // A hop of no length counts as finished, which avoids a division by zero.
  float progress = hopLength_ > 0.0f ? std::min(t, hopLength_) / hopLength_ : 1.0f;
  float top = std::min(kArcTop, kArcPerUnit * hopLength_);
  // A parabola that is 0 at both ends and reaches `top` halfway. A hop of 4 units peaks at 1.4;
  // from about 5.1 units on the cap of 1.8 applies.
  Lift(top * 4.0f * progress * (1.0f - progress));
}

engine::Routine Frog::waitforNext(engine::Ref<engine::GameObject> dest) {
  engine::GameObject& row = *dest->parent();
  engine::GameObject& rows = *row.parent();
  engine::GameObject* canvas = engine::FindObject(kCanvas);

  a->SetText(std::to_string(HopBuild::ans));
  if (auto* equation = ans->GetChild(0).GetComponent<engine::Text>())
    equation->SetText(q1->text() + " " + NumberText::kTimes + " " + q2->text() + " = " + a->text());
  for (const auto& other : rows.children()) {
    if (other.get() == &row) continue;
    for (const auto& pad : other->children()) pad->SetActive(false);
  }
  bool last = HopBuild::quest_no >= HopBuild::kQuestions;
  if (last) end->SetActive(true);
  gameObject().SetParent(&row, true);
  co_await engine::WaitForSeconds(kRest);

  target = engine::Vector3::zero();
  SetLayoutEnabled(rows, false);
  if (auto* animator = row.GetComponent<engine::Animator>()) {
    animator->Rebind();  // the layout has placed the row since it last moved
    animator->SetTrigger(row.tag());
  }
  co_await engine::WaitForSeconds(kRest);

  row.SetAsLastSibling();
  SetLayoutEnabled(rows, true);
  SetTag(rows);
  co_await engine::WaitForSeconds(0.1f);

  gameObject().SetParent(canvas, true);
  restPoint_ = gameObject().position();
  ans->SetActive(true);
  if (!last) {
    co_await engine::WaitForSeconds(kShowEquation);
    ans->SetActive(false);
    a->SetText("?");
    co_return;
  }
  if (engine::Animator* body = BodyAnimator()) body->SetTrigger("Jump");
  SetDestination(end->GetChild(0).position(), kHopTime);
  gameObject().SetParent(&row, true);
  co_await engine::WaitForSeconds(kFinalHop);
  target = engine::Vector3::zero();
  row.SetAsLastSibling();
  co_await engine::WaitForSeconds(0.1f);
  gameObject().SetParent(canvas, true);
  if (engine::Animator* body = BodyAnimator()) body->SetTrigger("Finish");
  ans->SetActive(false);
  a->SetText("?");
}

engine::Routine Frog::waitforPrev(engine::Vector3 prevDest, engine::Ref<engine::GameObject> nextDest) {
  co_await engine::WaitForSeconds(kBeforeSplash);
  PlaySFX(clips.at(1));
  if (auto* splash = nextDest->GetComponent<engine::Animator>()) splash->SetTrigger("Splash");
  SetChildrenActive(false);
  co_await engine::WaitForSeconds(kUnderWater);
  SetChildrenActive(true);
  if (engine::Animator* body = BodyAnimator()) body->SetTrigger("Jump");
  // restPoint_ is the frog's own position, already above the pad, so the offset that
  // SetDestination adds is taken off first.
  SetDestination(prevDest - kAbovePad, kHopTime);
}

void Frog::SetTag(engine::GameObject& t) {
  for (int i = 0; i < t.childCount(); ++i) t.GetChild(i).SetTag(std::to_string(i));
}

void Frog::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) { QuestionSet::PlaySFX(*this, c); }

engine::Animator* Frog::BodyAnimator() const {
  if (gameObject().childCount() < 2) return nullptr;
  return gameObject().GetChild(1).GetComponent<engine::Animator>();
}

void Frog::SetChildrenActive(bool active) {
  for (const auto& child : gameObject().children()) child->SetActive(active);
}

// Moves the body alone, so the shadow stays on the straight way. The height is scaled by 100 for
// the body's local position.
void Frog::Lift(float height) {
  if (gameObject().childCount() < 2) return;
  engine::GameObject& body = gameObject().GetChild(1);
  engine::Vector3 p = body.localPosition();
  body.SetLocalPosition({p.x, height * 100.0f, p.z});
}

}  // namespace wumblers
