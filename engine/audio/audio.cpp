// Placeholder so the runtime links; the audio module replaces it.
#include "engine/audio/audio.h"

namespace engine {
void HeadlessAudioBackend::Play(AudioSource&, const std::shared_ptr<AudioClip>&) {}
void HeadlessAudioBackend::Stop(AudioSource&) {}
bool HeadlessAudioBackend::IsPlaying(const AudioSource&) const { return false; }
void HeadlessAudioBackend::Forget(const AudioSource&) {}
AudioSource::~AudioSource() = default;
}  // namespace engine
