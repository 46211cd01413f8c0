#include "engine/sdl/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::sdl {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;

// The deleter marks chunks made by this backend, so that a clip's native data from some
// other backend is never taken for a Mix_Chunk.
struct ChunkDeleter {
  void operator()(void* chunk) const { Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk)); }
};

float ChunkSeconds(const Mix_Chunk& chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0.0f;
  int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  return static_cast<float>(chunk.alen) / static_cast<float>(frequency * channels * bytesPerSample);
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio (") + SDL_GetError() + "): sounds are silent");
    return nullptr;
  }
  // Loads the decoders of the compressed clips up front; a missing one shows as an error
  // on the first clip that needs it.
  Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS);
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
    Log::Warning(std::string("No audio device (") + Mix_GetError() + "): sounds are silent");
    // The audio subsystem stays up until SDL_Quit: shutting it down here costs a tenth of a
    // second of start-up on machines without a sound device.
    Mix_Quit();
    return nullptr;
  }
  Mix_AllocateChannels(0);
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioBackend::ChannelOf(const AudioSource& source) {
  auto it = channels_.find(&source);
  if (it != channels_.end()) return it->second;
  int channel;
  if (!freeChannels_.empty()) {
    channel = freeChannels_.back();
    freeChannels_.pop_back();
  } else {
    channel = allocated_++;
    Mix_AllocateChannels(allocated_);
  }
  channels_.emplace(&source, channel);
  return channel;
}

Mix_Chunk* MixerAudioBackend::ChunkOf(AudioClip& clip) {
  if (clip.native && std::get_deleter<ChunkDeleter>(clip.native))
    return static_cast<Mix_Chunk*>(clip.native.get());
  if (clip.file.empty() || failedFiles_.contains(clip.file)) return nullptr;
  // The file is closed here: on some broken files SDL_mixer would not close it itself.
  SDL_RWops* rw = SDL_RWFromFile(clip.file.c_str(), "rb");
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!chunk) {
    failedFiles_.insert(clip.file);
    Log::Error("Cannot load the sound " + clip.file + ": " + Mix_GetError());
    return nullptr;
  }
  clip.native = std::shared_ptr<void>(chunk, ChunkDeleter{});
  if (clip.length <= 0.0f) clip.length = ChunkSeconds(*chunk);
  return chunk;
}

void MixerAudioBackend::Play(AudioSource& source, const std::shared_ptr<AudioClip>& clip) {
  if (!clip) return;
  Mix_Chunk* chunk = ChunkOf(*clip);
  int channel = ChannelOf(source);
  if (!chunk) {
    Mix_HaltChannel(channel);
    return;
  }
  Mix_Volume(channel, static_cast<int>(std::lround(source.effectiveVolume() * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(channel, chunk, 0) < 0)
    Log::Error(std::string("Cannot play a sound: ") + Mix_GetError());
}

void MixerAudioBackend::Stop(AudioSource& source) {
  auto it = channels_.find(&source);
  if (it != channels_.end()) Mix_HaltChannel(it->second);
}

bool MixerAudioBackend::IsPlaying(const AudioSource& source) const {
  auto it = channels_.find(&source);
  return it != channels_.end() && Mix_Playing(it->second) != 0;
}

bool MixerAudioBackend::AnyPlaying() const { return Mix_Playing(-1) != 0; }

void MixerAudioBackend::Forget(const AudioSource& source) {
  auto it = channels_.find(&source);
  if (it == channels_.end()) return;
  Mix_HaltChannel(it->second);
  freeChannels_.push_back(it->second);
  channels_.erase(it);
}

}  // namespace engine::sdl
