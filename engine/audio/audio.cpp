#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {

// --- headless backend: a clip plays from its start for its length on the unscaled clock ---

void HeadlessAudioBackend::Play(AudioSource& source, const std::shared_ptr<AudioClip>& clip) {
  Stop(source);
  if (!clip) return;
  double now = Time::unscaledTime();
  played_.push_back({now, source.gameObject().name(), clip->name, source.effectiveVolume()});
  playing_.push_back({&source, now + clip->length});
}

void HeadlessAudioBackend::Stop(AudioSource& source) { Forget(source); }

bool HeadlessAudioBackend::IsPlaying(const AudioSource& source) const {
  double now = Time::unscaledTime();
  return std::any_of(playing_.begin(), playing_.end(),
                     [&](const Playing& p) { return p.source == &source && now < p.end; });
}

void HeadlessAudioBackend::Forget(const AudioSource& source) {
  std::erase_if(playing_, [&](const Playing& p) { return p.source == &source; });
}

void HeadlessAudioBackend::Update() {
  double now = Time::unscaledTime();
  std::erase_if(playing_, [&](const Playing& p) { return now >= p.end; });
}

// --- audio source ---

AudioSource::~AudioSource() {
  if (Runtime::HasCurrent()) Runtime::Current().audio().Forget(*this);
}

float AudioSource::effectiveVolume() const {
  if (AudioMix::muted) return 0.0f;
  float mix = category == AudioCategory::Voice ? AudioMix::voice : AudioMix::effects;
  return std::clamp(volume * mix, 0.0f, 1.0f);
}

void AudioSource::Play() {
  if (!clip) return;
  if (!Runtime::HasCurrent()) {
    Log::Warning("AudioSource on " + name() + ": no runtime to play \"" + clip->name + "\"");
    return;
  }
  Runtime::Current().audio().Play(*this, clip);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c) {
  clip = c;
  Play();
}

void AudioSource::Stop() {
  if (Runtime::HasCurrent()) Runtime::Current().audio().Stop(*this);
}

bool AudioSource::isPlaying() const {
  return Runtime::HasCurrent() && Runtime::Current().audio().IsPlaying(*this);
}

}  // namespace engine
