// The voice queue of the speaking controllers: clips loaded by resource path and played one
// after another on the controller's voice source, one clip per idle frame.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class AudioSource;
struct AudioClip;
}  // namespace engine

namespace wumblers {

class ClipQueue {
 public:
  // Loads the clip at `path` and appends it. A path without a clip is passed over.
  void Enqueue(const std::string& path);
  void Enqueue(std::shared_ptr<engine::AudioClip> clip);
  // The controller's every-frame step: when `s` is idle, the first clip is played on it.
  void Step(engine::AudioSource& s);

  bool empty() const { return clips_.empty(); }
  std::size_t size() const { return clips_.size(); }
  void Clear() { clips_.clear(); }

  // Speech outside the queues (the spoken instructions) never talks over a number: it waits
  // until every queue has been quiet for `seconds`, and a queue about to speak first calls
  // `giveWay`, which silences it.
  static bool QuietFor(double seconds);
  static inline std::function<void()> giveWay;

 private:
  static inline double lastBusy_ = -1.0e9;  // unscaled time a queue last had clips or sound

  std::deque<std::shared_ptr<engine::AudioClip>> clips_;
};

}  // namespace wumblers
