// Sound through SDL2_mixer: one mixer channel per audio source, so that a source's play cuts
// off its own previous sound only. WAV, Ogg Vorbis and Ogg Opus clips are decoded whole on
// their first play and kept in the clip (AudioClip::native).
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"

struct Mix_Chunk;

namespace engine::sdl {

class MixerAudioBackend : public AudioBackend {
 public:
  // Opens the default audio device; null (with the reason logged) when there is none.
  static std::unique_ptr<MixerAudioBackend> Open();
  ~MixerAudioBackend() override;

  void Play(AudioSource& source, const std::shared_ptr<AudioClip>& clip) override;
  void Stop(AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;
  bool AnyPlaying() const override;
  void Forget(const AudioSource& source) override;

 private:
  MixerAudioBackend() = default;
  int ChannelOf(const AudioSource& source);
  Mix_Chunk* ChunkOf(AudioClip& clip);

  std::unordered_map<const AudioSource*, int> channels_;
  std::vector<int> freeChannels_;
  int allocated_ = 0;
  std::set<std::string> failedFiles_;
};

}  // namespace engine::sdl
