/*
 * Loads a small convolutional network from bytes and runs it on a picture of a glyph's strokes.
 * FromBytes parses a text header and the floats of four layers, then reorders weights to suit the
 * loops of Read. Read pads the picture with zeros, passes it through two ConvolvePool stages and
 * two dense layers, and turns the ten sums into probabilities. Its scratch arrays are local, so
 * reading changes nothing in the network.
 */
#include "src/glyphs/input/digit_net.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace Orvik::GlyphRecognition {

namespace {

constexpr const char* kMagic = "wumblers digit net";

// The sizes of the layers (kLayers): two convolutions on 16 x 16 and 8 x 8, then 512 -> 64 -> 10.
constexpr int kC1 = 16, kC2 = 32, kHidden = 64;

// A 3 x 3 convolution, then ReLU and 2 x 2 max pooling. The input is n x n planes of c values
// (height, width, channel), with a border of zeros: (n + 2) x (n + 2) x c. Weights are by
// (tap, input, output), so the innermost loop runs over the outputs, contiguous. The result
// is written into `out` at (y, x) of a grid `stride` wide, `offset` cells in, with `o` values
// a cell.
template <int n, int c, int o>
void ConvolvePool(const float* in, const float* weights, const float* biases, float* out, int stride,
                  int offset) {
  // Each step covers one 2 x 2 pooling block, so n must be even; an odd n would read beyond the
  // padded input.
  for (int y = 0; y < n; y += 2)
    for (int x = 0; x < n; x += 2) {
      float pooled[o];
      for (int q = 0; q < o; ++q) pooled[q] = 0.0f;  // ReLU's floor
      for (int py = 0; py < 2; ++py)
        for (int px = 0; px < 2; ++px) {
          float acc[o];
          for (int q = 0; q < o; ++q) acc[q] = biases[q];
          for (int ky = 0; ky < 3; ++ky)
            for (int kx = 0; kx < 3; ++kx) {
              // The border shifts the planes by one cell, so the middle tap (ky = kx = 1) falls on
              // cell (y + py, x + px) of the unpadded input.
              const float* p = in + ((y + py + ky) * (n + 2) + (x + px + kx)) * c;
              const float* w = weights + (ky * 3 + kx) * c * o;
              for (int i = 0; i < c; ++i) {
                const float v = p[i];
                for (int q = 0; q < o; ++q) acc[q] += v * w[i * o + q];
              }
            }
          // Block values of -3, -1, 2 and 1 pool to 2, and four negative ones to 0.
          for (int q = 0; q < o; ++q) pooled[q] = std::max(pooled[q], acc[q]);
        }
      float* dst = out + ((y / 2 + offset) * stride + (x / 2 + offset)) * o;
      for (int q = 0; q < o; ++q) dst[q] = pooled[q];
    }
}

}  // namespace

std::shared_ptr<const DigitNet> DigitNet::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Digit net: cannot read " + path);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return FromBytes(bytes.str(), path);
}

std::shared_ptr<const DigitNet> DigitNet::FromBytes(const std::string& bytes, const std::string& name) {
  // It always throws, so the code after a failed check is not reached.
  const auto fail = [&](const std::string& why) {
    throw std::runtime_error("Digit net: " + name + ": " + why);
  };
  std::size_t at = 0;
  std::vector<std::string> header;
  while (header.empty() || header.back() != "end") {
    const std::size_t eol = bytes.find('\n', at);
    // The limit on lines stops a file without an "end" line from being read through as header.
    if (eol == std::string::npos || header.size() > 32) fail("not a digit network (no header)");
    header.push_back(bytes.substr(at, eol - at));
    at = eol + 1;
  }
  if (header.front() != kMagic) fail("not a digit network");
  auto net = std::make_shared<DigitNet>();
  std::string layersLine;
  for (const auto& line : header) {
    if (line.rfind("version ", 0) == 0) net->version_ = line.substr(8);
    if (line.rfind("layers ", 0) == 0) layersLine = line.substr(7);
  }
  // The text must agree exactly, because the reordering below and Read rely on these layer counts
  // and sizes without checking them again.
  if (layersLine != kLayers) fail("layers \"" + layersLine + "\", not \"" + kLayers + "\"");
  std::vector<Layer> layers;
  std::stringstream list(layersLine);
  std::string item;
  while (std::getline(list, item, ',')) {
    std::stringstream words(item);
    std::string kind;
    Layer layer{};
    words >> kind >> layer.in >> layer.out;
    if (kind == "conv") words >> layer.kernel;
    // "conv 4 16 3" holds 4 * 16 * 9 = 576 weights; a dense layer's kernel stays 0 and counts as
    // 1.
    const std::size_t count = static_cast<std::size_t>(layer.in) * static_cast<std::size_t>(layer.out) *
                              static_cast<std::size_t>(layer.kernel ? layer.kernel * layer.kernel : 1);
    for (auto* values : {&layer.weights, &layer.biases}) {
      const std::size_t n = values == &layer.weights ? count : static_cast<std::size_t>(layer.out);
      // The subtraction cannot wrap: at starts no further than the end, and this check precedes
      // each advance.
      if (bytes.size() - at < n * 4) fail("cut short");
      values->resize(n);
      for (std::size_t k = 0; k < n; ++k, at += 4) {
        std::uint32_t word = 0;
        // Going from the last byte down reads little-endian values on any host: 00 00 80 3F
        // becomes 0x3F800000, which is 1.0.
        for (int b = 3; b >= 0; --b)
          word = word << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(b)]);
        (*values)[k] = std::bit_cast<float>(word);
        if (!std::isfinite((*values)[k])) fail("a weight is not a finite number");
      }
    }
    layers.push_back(std::move(layer));
  }
  if (at != bytes.size()) fail("more bytes than its layers hold");
  // The file holds the trainer's order: convolutions by (output, input, tap), dense layers by
  // (output, input), the first dense layer's inputs by (channel, row, column). They are kept
  // by (tap, input, output) and (input, output), the inputs by (row, column, channel).
  for (int l = 0; l < 2; ++l) {
    const Layer& layer = layers[static_cast<std::size_t>(l)];
    auto& w = net->weights_[static_cast<std::size_t>(l)];
    w.resize(layer.weights.size());
    // In the first layer, output 2, input 1, tap 5 moves from (2 * 4 + 1) * 9 + 5 = 86 to (5 * 4 +
    // 1) * 16 + 2 = 338.
    for (int q = 0; q < layer.out; ++q)
      for (int i = 0; i < layer.in; ++i)
        for (int tap = 0; tap < 9; ++tap)
          w[static_cast<std::size_t>((tap * layer.in + i) * layer.out + q)] =
              layer.weights[static_cast<std::size_t>((q * layer.in + i) * 9 + tap)];
  }
  // Two poolings shrink 16 to 4, and 4 * 4 * 32 gives the 512 dense inputs.
  const int side = kGrid / 4;
  auto& dense = net->weights_[2];
  dense.resize(layers[2].weights.size());
  for (int q = 0; q < kHidden; ++q)
    for (int ch = 0; ch < kC2; ++ch)
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
          dense[static_cast<std::size_t>(((y * side + x) * kC2 + ch) * kHidden + q)] =
              layers[2].weights[static_cast<std::size_t>(q * kC2 * side * side + (ch * side + y) * side + x)];
  // The last layer keeps the file's order, since Read sums it digit by digit.
  net->weights_[3] = layers[3].weights;
  for (std::size_t l = 0; l < 4; ++l) net->biases_[l] = layers[l].biases;
  return net;
}

DigitNet::Picture DigitNet::Draw(const Glyph& glyph) {
  Picture picture{};
  constexpr float kCentre = (kGrid - 1) * 0.5f;
  constexpr float kBin = std::numbers::pi_v<float> / 4;
  for (const auto& stroke : glyph)
    for (int k = 0; k + 1 < stroke->Length(); ++k) {
      const Vector2 a = (*stroke)[k], b = (*stroke)[k + 1];
      const float dx = b.x - a.x, dy = b.y - a.y;
      const float length = std::hypot(dx, dy) * kSpan;
      // Repeated points have no direction; the negated test skips a NaN length too.
      if (!(length > 0)) continue;
      float angle = std::atan2(dy, dx);
      // Opposite directions count as one orientation, so negative angles move up by half a turn.
      if (angle < 0) angle += std::numbers::pi_v<float>;
      const float t = angle / kBin;
      const float k0f = std::floor(t);
      const float f = t - k0f;
      // At 60 degrees t is 1.33, so two thirds go to channel 1 and one third to channel 2. The
      // remainder wraps 180 degrees (t = 4) to channel 0, and channel 3 has channel 0 as its
      // neighbour.
      const int k0 = static_cast<int>(k0f) % 4, k1 = (k0 + 1) % 4;
      // Coordinates from -0.5 to 0.5 land between 7.5 - 6.5 = 1 and 14; v is subtracted because
      // rows run downwards.
      const float u = kCentre + (a.x + b.x) * 0.5f * kSpan;
      const float v = kCentre - (a.y + b.y) * 0.5f * kSpan;
      const float i0f = std::floor(u), j0f = std::floor(v);
      const float fu = u - i0f, fv = v - j0f;
      const int i0 = static_cast<int>(i0f), j0 = static_cast<int>(j0f);
      const float orientation[2] = {length * (1 - f), length * f};
      const int channel[2] = {k0, k1};
      for (int o = 0; o < 2; ++o)
        for (int di = 0; di < 2; ++di)
          for (int dj = 0; dj < 2; ++dj) {
            const int i = i0 + di, j = j0 + dj;
            // A share that falls outside the grid is dropped, not moved to the edge.
            if (i < 0 || i >= kGrid || j < 0 || j >= kGrid) continue;
            const float w = orientation[o] * (di ? fu : 1 - fu) * (dj ? fv : 1 - fv);
            picture[static_cast<std::size_t>((channel[o] * kGrid + j) * kGrid + i)] += w;
          }
    }
  return picture;
}

DigitNet::Probabilities DigitNet::Read(const Glyph& glyph) const { return Read(Draw(glyph)); }

DigitNet::Probabilities DigitNet::Read(const Picture& picture) const {
  const int n = kGrid;
  std::array<float, (n + 2) * (n + 2) * kChannels> padded{};
  // The picture is stored channel by channel, while ConvolvePool needs the channels of a cell side
  // by side.
  for (int ch = 0; ch < kChannels; ++ch)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        padded[static_cast<std::size_t>(((y + 1) * (n + 2) + x + 1) * kChannels + ch)] =
            picture[static_cast<std::size_t>((ch * n + y) * n + x)];
  // The first stage fills only the inner 8 x 8 cells, so the zeroed edge serves as the second
  // stage's border.
  std::array<float, (n / 2 + 2) * (n / 2 + 2) * kC1> first{};
  ConvolvePool<n, kChannels, kC1>(padded.data(), weights_[0].data(), biases_[0].data(), first.data(),
                                  n / 2 + 2, 1);
  std::array<float, (n / 4) * (n / 4) * kC2> second{};
  ConvolvePool<n / 2, kC1, kC2>(first.data(), weights_[1].data(), biases_[1].data(), second.data(), n / 4, 0);

  float hidden[kHidden];
  for (int q = 0; q < kHidden; ++q) hidden[q] = biases_[2][static_cast<std::size_t>(q)];
  // The flat index k runs by row, column and channel, the order FromBytes gave these weights.
  for (std::size_t k = 0; k < second.size(); ++k) {
    const float v = second[k];
    const float* w = &weights_[2][k * kHidden];
    for (int q = 0; q < kHidden; ++q) hidden[q] += v * w[q];
  }
  Probabilities p{};
  // The hidden sums are still raw here; their ReLU is applied as they are read.
  for (std::size_t d = 0; d < p.size(); ++d) {
    float sum = biases_[3][d];
    for (int q = 0; q < kHidden; ++q)
      sum += std::max(hidden[q], 0.0f) * weights_[3][d * kHidden + static_cast<std::size_t>(q)];
    p[d] = sum;
  }
  // Subtracting the largest sum leaves the probabilities unchanged but keeps exp from overflowing:
  // sums of 100 and 98 become 1 and about 0.135, and total is at least 1.
  const float top = *std::max_element(p.begin(), p.end());
  float total = 0.0f;
  for (float& v : p) total += v = std::exp(v - top);
  for (float& v : p) v /= total;
  return p;
}

}  // namespace Orvik::GlyphRecognition
