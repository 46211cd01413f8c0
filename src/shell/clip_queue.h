// The voice queue of the speaking controllers: clips loaded by resource path and played one
// after another on the controller's voice source, one clip per idle frame.
#pragma once

#include <deque>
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

 private:
  std::deque<std::shared_ptr<engine::AudioClip>> clips_;
};

}  // namespace wumblers
