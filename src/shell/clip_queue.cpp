/*
 * Voice clips wait in each controller's own deque, while the busy stamp and `giveWay` are shared
 * by all queues. Step renews the stamp while its source plays or clips wait, and QuietFor measures
 * the silence since.
 */
#include "src/shell/clip_queue.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"

namespace wumblers {

void ClipQueue::Enqueue(const std::string& path) {
  auto clip = engine::Resources::LoadAudioClip(path);
  if (!clip) {
    engine::Log::Debug("No voice clip at \"" + path + "\"");
    return;
  }
  Enqueue(std::move(clip));
}

void ClipQueue::Enqueue(std::shared_ptr<engine::AudioClip> clip) {
  if (clip) clips_.push_back(std::move(clip));
}

bool ClipQueue::QuietFor(double seconds) {
  double now = engine::Time::unscaledTime();
  return now < lastBusy_ || now - lastBusy_ >= seconds;  // a clock set back (a new runtime) is quiet
}

void ClipQueue::Step(engine::AudioSource& s) {
  // Stamped before the early return below, so the time also advances while a clip is still
  // playing.
  if (s.isPlaying() || !clips_.empty()) lastBusy_ = engine::Time::unscaledTime();
  if (s.isPlaying() || clips_.empty()) return;
  if (giveWay) giveWay();
  s.clip = std::move(clips_.front());
  clips_.pop_front();
  s.category = engine::AudioCategory::Voice;  // the voices' own volume setting applies
  s.Play();
}

}  // namespace wumblers
