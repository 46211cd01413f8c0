// Casts a pad's writing once the child has paused: `seconds` after the last finished stroke,
// unless a new stroke begins first. For scenes that read digit after digit without a done
// control.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace Orvik::GlyphRecognition {

class GlyphDrawInput;

class CastAfterPause : public engine::Behaviour {
 public:
  static constexpr const char* kCast = "Cast";

  engine::Ref<GlyphDrawInput> pad;
  float seconds = 1.0f;

  void Start() override;
};

}  // namespace Orvik::GlyphRecognition
