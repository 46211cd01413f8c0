#include "src/shell/animation_sounds.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/ui/graphic.h"
#include "src/shell/progress_recorder.h"

namespace wumblers {

namespace {

void Paint(engine::GameObject& star, engine::Color colour) {
  if (auto* image = star.GetComponent<engine::Image>()) image->SetColor(colour);
}

}  // namespace

void AnimationSounds::Start() {
  BuildStars();
  ProgressRecorder::SceneStarted();
}

void AnimationSounds::BuildStars() {
  engine::GameObject* row = stars.get();
  if (!row) return;
  for (int i = 0; i < total_stars; ++i) {
    engine::GameObject* star = engine::Instantiate(starPref, row);
    if (star) Paint(*star, i < c_star ? engine::Color::white() : engine::Color::black());
  }
}

void AnimationSounds::Animations(bool winsSet) {
  ProgressRecorder::RightAnswer(winsSet);
  if (anim) anim->SetTrigger("Run");
  PlayClip(0);
}

void AnimationSounds::Lose() {
  ProgressRecorder::WrongAnswer();
  PlayClip(2);
  if (anim) anim->SetTrigger("Lose");
}

engine::Routine AnimationSounds::StarIncrease(int x) {
  // The star counts from the right answer on, so a scene left before it lights (the back key
  // in the pause) shows it lit on coming back; here it lights after the delay.
  c_star = x;
  co_await engine::WaitForSeconds(kStarDelay);
  PlayClip(1);
  // A star number outside the row names no star: the count and the sound stand alone.
  engine::GameObject* row = stars.get();
  if (row && x >= 1 && x <= row->childCount()) Paint(row->GetChild(x - 1), engine::Color::white());
}

void AnimationSounds::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) {
  auto* source = GetComponent<engine::AudioSource>();
  if (!source) return;
  source->clip = c;
  source->Play();
}

void AnimationSounds::PlayClip(std::size_t index) {
  if (index < clips.size()) PlaySFX(clips[index]);
}

}  // namespace wumblers
