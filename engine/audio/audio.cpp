#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {

// --- the clips heard ---

void HeardClips::Started(const AudioSource& source, const AudioClip& clip, double now) {
  float volume = source.effectiveVolume();
  clips_.push_back(
      {clip.name, source.gameObject().name(), source.category, now, clip.length, volume <= 0.0f, {}});
  // A running number, not a deque index, so it survives clips leaving the front. With 5 dropped
  // and 1001 clips after the push, the new clip is number 1005; the pop below makes dropped_ 6 and
  // its index 999.
  latest_[&source] = dropped_ + clips_.size() - 1;
  if (clips_.size() > kKept) {
    clips_.pop_front();
    ++dropped_;
  }
}

void HeardClips::CutShort(const AudioSource& source, double now) {
  auto it = latest_.find(&source);
  if (it == latest_.end()) return;
  // A clip already pushed out has a number below dropped_, and the unsigned subtraction would
  // wrap.
  if (it->second >= dropped_) {
    HeardClip& heard = clips_[it->second - dropped_];
    if (!heard.cutAt) heard.cutAt = now;
  }
  latest_.erase(it);
}

void HeardClips::Clear() {
  // Cleared clips count as dropped, so numbers keep rising.
  dropped_ += clips_.size();
  clips_.clear();
  latest_.clear();
}

// --- headless backend: a clip plays from its start for its length on the unscaled clock ---

void HeadlessAudioBackend::Play(AudioSource& source, const std::shared_ptr<AudioClip>& clip) {
  // Runs before the null check, so playing no clip still ends the earlier sound, and a source has
  // at most one entry.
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

bool HeadlessAudioBackend::AnyPlaying() const {
  double now = Time::unscaledTime();
  return std::any_of(playing_.begin(), playing_.end(), [&](const Playing& p) { return now < p.end; });
}

void HeadlessAudioBackend::Forget(const AudioSource& source) {
  std::erase_if(playing_, [&](const Playing& p) { return p.source == &source; });
}

void HeadlessAudioBackend::Update() {
  double now = Time::unscaledTime();
  // The exact opposite of the test in IsPlaying, so dropping these entries changes none of its
  // answers.
  std::erase_if(playing_, [&](const Playing& p) { return now >= p.end; });
}

// --- audio source ---

AudioSource::~AudioSource() {
  if (!Runtime::HasCurrent()) return;
  AudioBackend& audio = Runtime::Current().audio();
  if (audio.IsPlaying(*this)) audio.heard().CutShort(*this, Time::unscaledTime());
  audio.heard().Forget(*this);
  // Entries are keyed by address; one left behind could be taken for a later source at the same
  // address.
  audio.Forget(*this);
}

float AudioSource::effectiveVolume() const {
  if (AudioMix::muted) return 0.0f;
  float mix = category == AudioCategory::Voice ? AudioMix::voice : AudioMix::effects;
  // A volume of 0.8 with a mix of 0.5 gives 0.4; products outside 0..1 are clamped.
  return std::clamp(volume * mix, 0.0f, 1.0f);
}

void AudioSource::Play() {
  if (!clip) return;
  if (!Runtime::HasCurrent()) {
    Log::Warning("AudioSource on " + name() + ": no runtime to play \"" + clip->name + "\"");
    return;
  }
  AudioBackend& audio = Runtime::Current().audio();
  double now = Time::unscaledTime();
  if (audio.IsPlaying(*this)) audio.heard().CutShort(*this, now);
  // Recorded after the play: a backend may learn the clip's length only as it decodes it.
  std::shared_ptr<AudioClip> playing = clip;
  audio.Play(*this, playing);
  audio.heard().Started(*this, *playing, now);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c) {
  clip = c;
  Play();
}

void AudioSource::Stop() {
  if (!Runtime::HasCurrent()) return;
  AudioBackend& audio = Runtime::Current().audio();
  if (audio.IsPlaying(*this)) audio.heard().CutShort(*this, Time::unscaledTime());
  audio.Stop(*this);
}

bool AudioSource::isPlaying() const {
  return Runtime::HasCurrent() && Runtime::Current().audio().IsPlaying(*this);
}

}  // namespace engine
