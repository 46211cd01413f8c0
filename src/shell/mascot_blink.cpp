#include "src/shell/mascot_blink.h"

#include <array>

#include "engine/core/rest.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/ui/graphic.h"

namespace wumblers {

namespace {

// Seconds between blinks, in turn: uneven, as a living thing's.
constexpr std::array<double, 5> kIntervals = {4.0, 6.5, 3.0, 8.0, 5.5};

}  // namespace

void MascotBlink::Update() {
  auto* image = GetComponent<engine::Image>();
  if (!image) return;
  const double now = engine::Time::unscaledTime();
  if (!engine::Rest::atRest()) {
    if (open_) Open();
    next_ = -1.0;
    return;
  }
  if (next_ < 0.0) next_ = now + kIntervals[blinks_ % kIntervals.size()];
  if (now >= next_) {
    if (open_) {
      Open();
      next_ = now + kIntervals[++blinks_ % kIntervals.size()];
    } else {
      open_ = image->sprite();
      image->SetSprite(engine::Resources::LoadSprite(kSprite));
      next_ = now + kShutSeconds;
    }
  }
  engine::Rest::RequestFrameAt(next_);
}

void MascotBlink::Open() {
  GetComponent<engine::Image>()->SetSprite(open_);
  open_.reset();
}

}  // namespace wumblers
