#include "src/activities/sequence/number_line/placement.h"

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "src/activities/sequence/number_line/answer_setup.h"
#include "src/activities/sequence/number_line/draggable_answer.h"
#include "src/activities/sequence/number_line/light_setup.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"

namespace wumblers {

namespace {

constexpr const char* kCheckButton = "Check";

// The object's path from the scene's root, as the automation console names it.
std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::GameObject* up = object.parent(); up; up = up->parent()) path = up->name() + "/" + path;
  return path;
}

}  // namespace

std::vector<Gesture> Placement::RightAnswer() {
  auto* placement = engine::FindObjectOfType<Placement>();
  auto* pool = engine::FindObjectOfType<AnswerSetup>();
  engine::GameObject* check = engine::FindObject(kCheckButton);
  if (!placement || !pool || !check || !QuestionRound::Asking()) return {};
  const Gesture press{PathOf(*check), ""};
  engine::GameObject* onLine = placement->BarOnLine();
  if (Light_Setup::ans == 0) {
    // An empty line is the answer: a bar on it is sent back by a first press.
    if (onLine) return {press, press};
    return {press};
  }
  if (onLine && onLine->childCount() == Light_Setup::ans) return {press};
  // A wrong bar on the line needs no gesture of its own, since dropping the right one sends it
  // back.
  for (const auto& bar : pool->gameObject().children()) {
    if (bar->childCount() == Light_Setup::ans)
      return {{PathOf(*bar), PathOf(placement->gameObject())}, press};
  }
  return {};
}

engine::GameObject* Placement::BarOnLine() const {
  engine::GameObject* line = gameObject().parent();
  return line && line->childCount() > 1 ? &line->GetChild(1) : nullptr;
}

void Placement::OnTriggerEnter2D(engine::BoxTrigger& other) {
  engine::GameObject& b = other.gameObject();
  if (!QuestionRound::Asking() || !b.GetComponent<DraggableAnswer>()) return;
  engine::GameObject& line = *gameObject().parent();
  if (&b == BarOnLine()) return;
  if (engine::GameObject* previous = BarOnLine()) {
    if (auto* pool = b.parent() ? b.parent()->GetComponent<AnswerSetup>() : nullptr) {
      pool->ReturnBar(*previous);
    } else {
      previous->SetParent(b.parent(), false);
    }
  }
  b.SetParent(&line, false);
  // The bar's blocks stand at its left edge: it goes on from the line's own blocks.
  const int k = gameObject().childCount();
  engine::Vector3 p = gameObject().localPosition();
  float x = p.x + Light_Setup::kStep * static_cast<float>(k) + b.sizeDelta().x / 2.0f;
  b.SetLocalPosition({x, p.y, p.z});
  UpdateAnstext();
}

void Placement::UpdateAnstext() {
  // The count of a right bar on the line; "?" for anything else, an empty line included.
  engine::GameObject* bar = BarOnLine();
  const bool right = bar && bar->childCount() == Light_Setup::ans;
  ans->SetText(right ? std::to_string(bar->childCount()) : "?");
}

// A press on an empty line has no effect unless the answer is 0. With answer 0 a bar is wrong
// whatever its length, so it goes back to the pool and the next press is accepted.
void Placement::CheckAnswer(engine::GameObject& s) {
  if (!QuestionRound::Asking()) return;
  if (engine::GameObject* bar = BarOnLine()) {
    if (bar->childCount() == Light_Setup::ans) {
      RightAnswerFollows(s);
    } else {
      if (auto* sounds = engine::FindObjectOfType<AnimationSounds>()) sounds->Lose();
      if (auto* pool = engine::FindObjectOfType<AnswerSetup>()) pool->ReturnBar(*bar);
      UpdateAnstext();
    }
    if (auto* click = s.GetComponent<engine::AudioSource>()) click->Play();
  } else if (Light_Setup::ans == 0) {
    RightAnswerFollows(s);
  }
}

void Placement::RightAnswerFollows(engine::GameObject& s) {
  QuestionRound::Answer();
  if (Light_Setup::ans == 0) ans->SetText("0");
  stars += 1;
  if (auto* image = s.GetComponent<engine::Image>()) image->SetSprite(b_LightOn);
  if (engine::Image* background = Q_BG.get()) background->SetSprite(Q_BG_LightOn);
  LightUp();
  QuestionSet::Reward(this, stars);
  StartRoutine(waitNext());
}

void Placement::LightUp() {
  engine::GameObject* bar = BarOnLine();
  // With answer 0 there is no bar, and the line's own block stays unlit too.
  if (!bar) return;
  ChildLights(gameObject());
  ChildLights(*bar);
}

void Placement::ChildLights(engine::GameObject& c) {
  for (int g = 0; g < Light_Setup::kColours; ++g) {
    const std::string colour = Light_Setup::FindName(g);
    Sprites lit = LitSprites(colour);
    if (lit.size() < 2) continue;
    for (const auto& child : c.children()) {
      auto* image = child->GetComponent<engine::Image>();
      if (!image) continue;
      // Names are compared whole, so "blueLight" does not match a block named "lightblueLight".
      if (child->name() == colour + "Light") image->SetSprite(lit[0]);
      if (child->name() == colour + "Dark") image->SetSprite(lit[1]);
    }
  }
}

Placement::Sprites Placement::LitSprites(const std::string& colour) const {
  if (colour == "blue") return blue;
  if (colour == "green") return green;
  if (colour == "lightblue") return lightblue;
  if (colour == "teal") return teal;
  if (colour == "pink") return pink;
  return {};
}

engine::Routine Placement::waitNext() {
  co_await engine::WaitForSeconds(kBeforeNextQuestion);
  Light_Setup::lvl += 1;
  // The sixth right answer makes stars 6 and the scene loads again; the seventh makes it 7 and
  // leads to Win.
  if (stars <= kQuestions - 1) {
    engine::SceneManager::LoadScene(kOwnScene);
  } else {
    QuestionSet::Win(*this, clip, winPanel.get());
  }
}

void Placement::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) { QuestionSet::PlaySFX(*this, c); }

void Placement::ResetStatics() {
  stars = 0;
  Light_Setup::lvl = 0;
}

void Placement::Exit() {
  // The statics outlive the scene, so without this the next visit would continue the old set.
  ResetStatics();
  QuestionSet::BackToMenu(*this, clip);
}

}  // namespace wumblers
