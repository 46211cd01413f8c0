// Audio: clips, audio sources and the backend that plays them.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

struct AudioClip {
  std::string name;     // the resource path it was loaded from (or a given name)
  std::string file;     // the file on disk, empty for generated clips
  float length = 0.0f;  // seconds
  // Backend data (decoded sound), owned by the backend that made it.
  std::shared_ptr<void> native;
};

class AudioSource;

// What a source plays: sound effects, or spoken words (the voice clips).
enum class AudioCategory { Effects, Voice };

// One clip an audio source started, heard or not.
struct HeardClip {
  std::string clip;    // the clip's name (its resource path)
  std::string source;  // the source object's name
  AudioCategory category = AudioCategory::Effects;
  double time = 0.0;            // unscaled time it started
  float length = 0.0f;          // seconds
  bool muted = false;           // started at volume 0 (mute, or a zero volume): nothing was heard
  std::optional<double> cutAt;  // the unscaled time it was stopped before its end
};

// The clips started lately, oldest first, whatever the backend does with them. Keeps the
// last kKept.
class HeardClips {
 public:
  static constexpr std::size_t kKept = 1000;
  void Started(const AudioSource& source, const AudioClip& clip, double now);
  // The sound `source` started last was stopped at `now` while it still played.
  void CutShort(const AudioSource& source, double now);
  void Forget(const AudioSource& source) { latest_.erase(&source); }
  const std::deque<HeardClip>& clips() const { return clips_; }
  void Clear();

 private:
  std::deque<HeardClip> clips_;
  std::size_t dropped_ = 0;  // clips let go from the front: the number of clips_.front()
  std::unordered_map<const AudioSource*, std::size_t> latest_;  // each source's last clip
};

// Plays clips for audio sources. The headless backend plays each clip for its length on
// the runtime's unscaled clock and records every play.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(AudioSource& source, const std::shared_ptr<AudioClip>& clip) = 0;
  virtual void Stop(AudioSource& source) = 0;
  virtual bool IsPlaying(const AudioSource& source) const = 0;
  virtual bool AnyPlaying() const = 0;
  virtual void Forget(const AudioSource& source) = 0;  // the source is going away
  virtual void Update() {}
  // Every clip started through this backend; audio sources record into it.
  HeardClips& heard() { return heard_; }
  const HeardClips& heard() const { return heard_; }

 private:
  HeardClips heard_;
};

struct PlayedClip {
  double time;          // unscaled time of the play
  std::string source;   // the source object's name
  std::string clip;     // the clip's name
  float volume = 1.0f;  // the volume it played at (the source's, with the mix applied)
};

// The volumes of the two categories and the mute of all sound, set from the app's settings
// and applied to every sound as it starts.
struct AudioMix {
  static inline float effects = 1.0f;
  static inline float voice = 1.0f;
  static inline bool muted = false;
};

class HeadlessAudioBackend : public AudioBackend {
 public:
  void Play(AudioSource& source, const std::shared_ptr<AudioClip>& clip) override;
  void Stop(AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;
  bool AnyPlaying() const override;
  void Forget(const AudioSource& source) override;
  void Update() override;  // drops the sounds that have ended
  const std::vector<PlayedClip>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }

 private:
  struct Playing {
    const AudioSource* source;
    double end;
  };
  std::vector<Playing> playing_;
  std::vector<PlayedClip> played_;
};

class AudioSource : public Component {
 public:
  ~AudioSource() override;
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  AudioCategory category = AudioCategory::Effects;
  // `volume` with the mix of its category applied, 0..1.
  float effectiveVolume() const;
  // Plays `clip`, cutting off this source's previous sound. No clip: nothing plays.
  void Play();
  void PlayOneShot(const std::shared_ptr<AudioClip>& c);  // sets clip, then Play
  void Stop();
  bool isPlaying() const;
};

}  // namespace engine
