// The small network that reads a digit from a picture of its strokes, trained by
// tools/digits/train_digit_net.py on real writers' digits changed as other hands would change
// them. Its inference is written out here by hand: no library is needed to run it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "src/glyphs/engine/glyph.h"

namespace Orvik::GlyphRecognition {

class DigitNet {
 public:
  // The picture: the glyph's larger side spans kSpan cells of a kGrid x kGrid grid, one
  // channel per stroke orientation (0, 45, 90 and 135 degrees, without direction).
  static constexpr int kGrid = 16;
  static constexpr float kSpan = 13.0f;
  static constexpr int kChannels = 4;
  using Picture = std::array<float, kChannels * kGrid * kGrid>;
  using Probabilities = std::array<float, 10>;

  // The layers the file must hold, as its header names them.
  static constexpr const char* kLayers = "conv 4 16 3, conv 16 32 3, dense 512 64, dense 64 10";

  // Reads a model file written by the training script. Throws std::runtime_error naming the
  // path when it cannot be read, is not such a model, has other layers or is cut short.
  static std::shared_ptr<const DigitNet> Load(const std::string& path);
  // The same from the file's bytes; `name` names it in errors.
  static std::shared_ptr<const DigitNet> FromBytes(const std::string& bytes, const std::string& name);

  // Each segment's length at its midpoint, split bilinearly over the four cells around it and
  // between the two orientations nearest its own. The glyph is in the reader's normal form.
  static Picture Draw(const Glyph& glyph);

  // The chance of each digit for a glyph in normal form (they sum to 1).
  Probabilities Read(const Glyph& glyph) const;
  Probabilities Read(const Picture& picture) const;

  // The header's version line ("version N"), as the script that wrote it numbers it.
  const std::string& version() const { return version_; }

 private:
  struct Layer {
    int in, out, kernel;  // kernel 0: dense
    std::vector<float> weights, biases;
  };
  // The two convolutions and the two dense layers, in the order inference reads them.
  std::array<std::vector<float>, 4> weights_, biases_;
  std::string version_;
};

}  // namespace Orvik::GlyphRecognition
