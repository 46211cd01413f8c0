#include "src/shell/show_me_hand.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/shell/activity_help.h"
#include "src/shell/children.h"
#include "src/shell/clip_queue.h"
#include "src/shell/instruction_voice.h"
#include "src/shell/question_round.h"
#include "src/shell/settings.h"

namespace wumblers {

namespace {

constexpr float kPressedScale = 0.82f;
constexpr float kRingStart = 60.0f;
constexpr float kRingEnd = 170.0f;

// Goes through the rect, so an object whose pivot is off centre still gives its middle.
engine::Vector2 CentreOf(const engine::GameObject& object) {
  return object.TransformPoint(object.rect().center());
}

// Eases in and out: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp makes a last frame that
// overshoots land exactly on 1.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// A picture of `part` under `parent`, at the same place and size on screen, in the colours
// `colourOf` gives its graphics.
void CopyPart(engine::GameObject& parent, const engine::GameObject& part, float scale,
              const std::function<engine::Color(const engine::Graphic&)>& colourOf) {
  auto* image = part.GetComponent<engine::Image>();
  auto* text = part.GetComponent<engine::Text>();
  // A part that draws nothing itself gets no object; its children are visited separately by Copy.
  if ((!image || !image->enabled()) && (!text || !text->enabled())) return;
  auto& copy = parent.CreateChild(part.name());
  copy.SetPivot(part.pivot());
  // Sizes are local, so they are converted between the two scales: a part 100 wide at scale 2,
  // under a parent at scale 0.5, becomes 400 wide and still shows as 200. Only x is used, so
  // scaling is taken to be uniform.
  copy.SetSizeDelta(part.size() * (part.lossyScale().x / scale));
  copy.SetPosition(part.position());
  copy.SetRotation(part.rotation());
  if (image && image->enabled()) {
    auto& picture = copy.AddComponent<engine::Image>();
    picture.SetSprite(image->sprite());
    picture.SetColor(colourOf(*image));
    picture.preserveAspect = image->preserveAspect;
    picture.fillAmount = image->fillAmount;
    picture.SetRaycastTarget(false);
  }
  if (text && text->enabled()) {
    auto& label = copy.AddComponent<engine::Text>();
    label.SetText(text->text());
    label.SetColor(colourOf(*text));
    label.fontSize = text->fontSize * part.lossyScale().x / scale;
    label.bold = text->bold;
    label.alignment = text->alignment;
    label.outlineColor = text->outlineColor;
    label.outlineWidth = text->outlineWidth * part.lossyScale().x / scale;
    label.SetRaycastTarget(false);
  }
}

}  // namespace

std::string ShowMeHand::ShownKey(std::string_view sceneName) { return "shownMe." + std::string(sceneName); }

void ShowMeHand::Start() {
  const ActivityHelp* help = ActivityHelps::For(sceneName);
  firstPlayDue_ = help && help->showMe && Settings::Flag(Settings::kFirstPlayDemo) &&
                  engine::KeyValueStore::GetInt(Children::Key(ShownKey(sceneName)), 0) == 0;
}

void ShowMeHand::Update() {
  FollowHold();
  if (showing_ && startedFrame_ < engine::Time::frameCount() && engine::Input::GetMouseButtonDown(0)) {
    PutAway();
    firstPlayDue_ = false;  // the child is playing already
    return;
  }
  if (firstPlayDue_ && !showing_) {
    const QuestionRound* round = QuestionRound::Active();
    if (round && round->answers() > 0) {
      // The first question was answered without it: the child knows the way already.
      firstPlayDue_ = false;
      engine::KeyValueStore::SetInt(ShownKey(sceneName), 1);
      return;
    }
    // Never under a finger at work, and after the question's own voices and once its
    // instruction has begun.
    if (engine::Input::GetMouseButton(0)) return;
    auto* voice = engine::FindObjectOfType<InstructionVoice>();
    if (voice && voice->due()) return;
    if (!ClipQueue::QuietFor(InstructionVoice::kQuietBefore) || OtherVoiceSpeaking(voice)) return;
    const ActivityHelp* help = ActivityHelps::For(sceneName);
    if (help->showMe().empty()) return;
    firstPlayDue_ = false;
    engine::KeyValueStore::SetInt(Children::Key(ShownKey(sceneName)), 1);
    Show();
  }
}

// Otherwise pieces would stay dimmed if this object were disabled halfway through.
void ShowMeHand::OnDisable() { PutAway(); }

bool ShowMeHand::OtherVoiceSpeaking(const InstructionVoice* instruction) {
  const engine::AudioSource* said = instruction ? instruction->GetComponent<engine::AudioSource>() : nullptr;
  for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>())
    if (source != said && source->category == engine::AudioCategory::Voice && source->isPlaying())
      return true;
  return false;
}

void ShowMeHand::FollowHold() {
  engine::GameObject* button = holdButton.get();
  auto* graphic = button ? button->GetComponent<engine::Image>() : nullptr;
  if (!graphic) return;
  engine::Vector2 at =
      engine::Camera::ScreenToWorldPoint(engine::Vector3(engine::Input::mousePosition())).xy();
  double now = engine::Time::unscaledTime();
  if (engine::Input::GetMouseButtonDown(0)) {
    // A hold that nobody took must not swallow the click of a later press.
    held_ = false;
    holdSince_ = graphic->HitTest(at) ? now : -1.0;
  }
  if (holdSince_ < 0.0) return;
  // Sliding off the button cancels the hold for the rest of this press: coming back does not
  // resume it, since only a new button-down sets holdSince_.
  if (!engine::Input::GetMouseButton(0) || !graphic->HitTest(at)) {
    holdSince_ = -1.0;
    return;
  }
  if (now - holdSince_ >= kHoldSeconds) {
    // Cleared so that one long press fires once, however long it lasts.
    holdSince_ = -1.0;
    held_ = true;
    Show();
  }
}

bool ShowMeHand::TakeHeld() {
  bool held = held_;
  held_ = false;
  return held;
}

void ShowMeHand::Show() {
  const ActivityHelp* help = ActivityHelps::For(sceneName);
  // showing_ is already true while Play waits for a question, so asking again starts no second
  // routine. Play uses `hand` unchecked at first, hence the test here.
  if (showing_ || !help || !help->showMe || !hand.get()) return;
  showing_ = true;
  startedFrame_ = engine::Time::frameCount();
  StartRoutine(Play());
}

void ShowMeHand::PutAway() {
  StopAllRoutines();
  for (const auto& copy : copies_)
    if (engine::GameObject* object = copy.get()) engine::Destroy(object);
  copies_.clear();
  for (auto piece = lifted_.rbegin(); piece != lifted_.rend(); ++piece) {
    engine::Graphic* graphic = piece->graphic.get();
    if (graphic && graphic->color() == piece->dimmed) graphic->SetColor(piece->original);
  }
  lifted_.clear();
  for (auto label = relabelled_.rbegin(); label != relabelled_.rend(); ++label) {
    if (engine::Text* text = label->label.get()) {
      text->SetText(label->original);
      text->gameObject().SetActive(label->wasShown);
    }
  }
  relabelled_.clear();
  if (engine::GameObject* picture = hand.get()) {
    picture->SetLocalScale(engine::Vector3::one());
    picture->SetActive(false);
  }
  showing_ = false;
}

engine::Routine ShowMeHand::Play() {
  const ActivityHelp* help = ActivityHelps::For(sceneName);
  std::vector<Gesture> gestures = help->showMe();
  for (float waited = 0.0f; gestures.empty() && waited < kWaitForQuestion; gestures = help->showMe()) {
    co_await engine::NextFrame();
    waited += engine::Time::unscaledDeltaTime();
  }
  if (gestures.empty()) {
    PutAway();
    co_return;
  }
  gameObject().SetAsLastSibling();  // over everything the scene has made since
  hand->SetActive(true);
  engine::Vector2 rest = home.get() ? CentreOf(*home) : CentreOf(gameObject());
  PlaceHand(rest);
  // Where the copies were put down: a later gesture may start from a piece that only gets
  // there by an earlier one (a tile put in the tray, then taken on).
  struct PutDown {
    std::string to;
    std::string name;
    engine::Ref<engine::GameObject> copy;
  };
  std::vector<PutDown> putDown;
  for (const Gesture& gesture : gestures) {
    engine::Ref<engine::GameObject> from = ActivityHelps::Find(gesture.from);
    engine::Ref<engine::GameObject> carried;
    if (!from.get()) {
      for (const PutDown& earlier : putDown) {
        const std::string head = earlier.to + "/", tail = "/" + earlier.name;
        if (gesture.from.starts_with(head) && gesture.from.ends_with(tail) && earlier.copy.get())
          carried = earlier.copy;
      }
      if (!carried.get()) continue;
    } else if (!from->activeInHierarchy()) {
      continue;
    }
    engine::GameObject& start = carried.get() ? *carried : *from;
    // The finger holds a carried copy by its lower edge, so the digit on it stays in sight.
    const engine::Vector2 grip{0.0f, start.rect().height * start.lossyScale().y * 0.5f};
    co_await Glide(CentreOf(start) - (carried.get() ? grip : engine::Vector2{}), kTravelSeconds, nullptr);
    if (!from.get() && !carried.get()) continue;
    if (gesture.to.empty()) {
      co_await Press(true);
      ShowText(gesture);
      // A count shown on the tapped piece itself: the finger steps aside to let it be seen.
      if (!gesture.shows.empty() && gesture.shows.starts_with(gesture.from + "/"))
        co_await Glide(HandAt() + engine::Vector2{0.7f, -0.7f}, kPressSeconds, nullptr);
      continue;
    }
    engine::Ref<engine::GameObject> to = ActivityHelps::Find(gesture.to);
    if (!to.get()) continue;
    const bool pickedUp = !carried.get();
    if (pickedUp) {
      if (!from.get()) continue;
      carried = &Copy(*from);
      Lift(*from);
    }
    co_await Press(false);
    if (pickedUp && carried.get()) carried->SetPosition(carried->position() + engine::Vector3(grip));
    co_await Glide(CentreOf(*to) - grip, kDragSeconds, carried.get());
    hand->SetLocalScale(engine::Vector3::one());
    ShowText(gesture);
    std::string name = from.get() ? from->name() : gesture.from.substr(gesture.from.rfind('/') + 1);
    putDown.push_back({gesture.to, std::move(name), carried});
    co_await engine::WaitForSecondsRealtime(kPressSeconds);
  }
  co_await engine::WaitForSecondsRealtime(kAfterSeconds);
  co_await Glide(rest, kTravelSeconds, nullptr);
  PutAway();
}

engine::Routine ShowMeHand::Glide(engine::Vector2 to, float seconds, engine::GameObject* carried) {
  engine::Ref<engine::GameObject> load = carried;
  engine::Vector2 start = HandAt();
  engine::Vector2 at = start;
  float trailed = 0.0f;
  for (float t = 0.0f; t < seconds;) {
    co_await engine::NextFrame();
    t += engine::Time::unscaledDeltaTime();
    engine::Vector2 next = engine::Vector2::LerpUnclamped(start, to, Smooth(t / seconds));
    PlaceHand(next);
    if (engine::GameObject* piece = load.get()) {
      piece->SetPosition(piece->position() + engine::Vector3(next - at));
      trailed += (next - at).magnitude();
      if (trailed >= kTrailSpacing) {
        trailed = 0.0f;
        DropTrailDot(next);
      }
    }
    at = next;
  }
}

void ShowMeHand::DropTrailDot(engine::Vector2 at) {
  auto& dot = gameObject().CreateChild("Trail");
  dot.SetPosition(engine::Vector3(at));
  dot.SetSizeDelta({26.0f, 26.0f});
  auto& image = dot.AddComponent<engine::Image>();
  image.SetSprite(engine::Resources::LoadSprite("sprites/ui/trail_dot"));
  image.SetColor({1.0f, 1.0f, 1.0f, kGhostAlpha});
  image.SetRaycastTarget(false);
  dot.SetAsFirstSibling();  // under the copies and the hand
  copies_.push_back(&dot);
  StartRoutine(Fade(&dot));
}

engine::Routine ShowMeHand::Fade(engine::Ref<engine::GameObject> dot) {
  for (float t = 0.0f; t < kTrailSeconds;) {
    co_await engine::NextFrame();
    t += engine::Time::unscaledDeltaTime();
    engine::GameObject* object = dot.get();
    if (!object) co_return;
    object->GetComponent<engine::Image>()->SetColor(
        {1.0f, 1.0f, 1.0f, kGhostAlpha * (1.0f - t / kTrailSeconds)});
  }
  if (engine::GameObject* object = dot.get()) engine::Destroy(object);
}

void ShowMeHand::ShowText(const Gesture& gesture) {
  if (gesture.shows.empty()) return;
  engine::GameObject* object = ActivityHelps::Find(gesture.shows);
  auto* label = object ? object->GetComponent<engine::Text>() : nullptr;
  if (!label) return;
  const bool kept = std::any_of(relabelled_.begin(), relabelled_.end(),
                                [label](const Relabelled& r) { return r.label.get() == label; });
  if (!kept) relabelled_.push_back({label, label->text(), object->activeSelf()});
  label->SetText(gesture.showsText);
  object->SetActive(true);
}

engine::Routine ShowMeHand::Press(bool ring) {
  engine::Ref<engine::GameObject> circle;
  engine::Image* image = nullptr;
  if (ring) {
    auto& made = gameObject().CreateChild("Ring");
    made.SetPosition(engine::Vector3(HandAt()));
    image = &made.AddComponent<engine::Image>();
    image->SetSprite(engine::Resources::LoadSprite("sprites/ui/ring"));
    image->SetRaycastTarget(false);
    hand->SetAsLastSibling();
    circle = &made;
    // Listed with the copies so that PutAway removes the ring if the press is interrupted.
    copies_.push_back(circle);
  }
  for (float t = 0.0f; t < kPressSeconds;) {
    co_await engine::NextFrame();
    t += engine::Time::unscaledDeltaTime();
    float share = std::clamp(t / kPressSeconds, 0.0f, 1.0f);
    // A tap dips and comes back up; a drag's press stays down while it carries.
    float depth = ring ? std::sin(share * std::numbers::pi_v<float>) : share;
    // For a tap, halfway gives depth 1 and scale 0.82, and the end returns to about 1. A drag's
    // press reaches 0.82 only at the end and stays there.
    float scale = 1.0f - (1.0f - kPressedScale) * depth;
    hand->SetLocalScale({scale, scale, 1.0f});
    if (engine::GameObject* c = circle.get()) {
      // Halfway through, the ring is 115 across and half transparent.
      float size = kRingStart + (kRingEnd - kRingStart) * share;
      c->SetSizeDelta({size, size});
      image->SetColor({1.0f, 1.0f, 1.0f, 1.0f - share});
    }
  }
  if (engine::GameObject* c = circle.get()) engine::Destroy(c);
}

engine::GameObject& ShowMeHand::Copy(engine::GameObject& piece) {
  auto& copy = gameObject().CreateChild("Copy");
  copy.SetPosition(engine::Vector3(CentreOf(piece)));
  const float scale = gameObject().lossyScale().x;
  piece.Visit(
      [&](engine::GameObject& part) {
        if (part.activeInHierarchy())
          CopyPart(copy, part, scale, [this](const engine::Graphic& g) {
            engine::Color ghost = ColourBeforeLift(g);
            ghost.a *= kGhostAlpha;
            return ghost;
          });
      },
      false);
  copies_.push_back(&copy);
  hand->SetAsLastSibling();
  return copy;
}

void ShowMeHand::Lift(engine::GameObject& piece) {
  piece.Visit(
      [&](engine::GameObject& part) {
        for (engine::Graphic* graphic : {static_cast<engine::Graphic*>(part.GetComponent<engine::Image>()),
                                         static_cast<engine::Graphic*>(part.GetComponent<engine::Text>())}) {
          // Dimming twice would take an alpha of 1 to 0.35 and then to about 0.12, and record the
          // dimmed colour as the original.
          if (!graphic || ColourBeforeLift(*graphic) != graphic->color()) continue;  // lifted already
          engine::Color dimmed = graphic->color();
          dimmed.a *= kLiftedAlpha;
          lifted_.push_back({graphic, graphic->color(), dimmed});
          graphic->SetColor(dimmed);
        }
      },
      false);
}

// The earliest record wins, which holds the colour from before the first lift.
engine::Color ShowMeHand::ColourBeforeLift(const engine::Graphic& graphic) const {
  for (const Lifted& piece : lifted_)
    if (piece.graphic.get() == &graphic) return piece.original;
  return graphic.color();
}

engine::Vector2 ShowMeHand::HandAt() const { return hand->position().xy(); }

void ShowMeHand::PlaceHand(engine::Vector2 world) { hand->SetPosition(engine::Vector3(world)); }

}  // namespace wumblers
