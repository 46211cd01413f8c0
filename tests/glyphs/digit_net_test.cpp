// The digit network: its picture of the strokes, its inference against the training script's
// own, and the model files it refuses.
#include "src/glyphs/input/digit_net.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "src/glyphs/input/digit_reader.h"

using namespace Orvik::GlyphRecognition;

namespace {

GlyphPtr Cast(const DigitReader::Strokes& strokes) {
  return DigitReader(std::vector<GlyphPtr>{}).MakeGlyph(strokes);
}

float Channel(const DigitNet::Picture& picture, int channel) {
  float sum = 0;
  for (int k = 0; k < DigitNet::kGrid * DigitNet::kGrid; ++k)
    sum += picture[static_cast<std::size_t>(channel * DigitNet::kGrid * DigitNet::kGrid + k)];
  return sum;
}

TEST(DigitNetTest, PictureKnowsOrientationButNotOrderOrDirection) {
  const DigitReader::Strokes four{{{0.15f, 0.5f}, {-0.3f, -0.2f}, {0.3f, -0.2f}},
                                  {{0.15f, 0.5f}, {0.15f, -0.5f}}};
  DigitReader::Strokes other{four[1], four[0]};
  for (auto& stroke : other) std::reverse(stroke.begin(), stroke.end());
  const auto a = DigitNet::Draw(*Cast(four));
  const auto b = DigitNet::Draw(*Cast(other));
  for (std::size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], b[k], 1e-4f) << k;

  // A level stroke inks the first channel only, an upright one the third, a diagonal the
  // second or fourth: each with its length in cells (the larger side spans kSpan).
  struct Case {
    DigitReader::Strokes strokes;
    int channel;
  };
  const Case cases[] = {{{{{-1, 0}, {1, 0}}}, 0},
                        {{{{1, 1}, {-1, -1}}}, 1},
                        {{{{0, -1}, {0, 1}}}, 2},
                        {{{{-1, 1}, {1, -1}}}, 3}};
  for (const auto& c : cases) {
    const auto picture = DigitNet::Draw(*Cast(c.strokes));
    for (int channel = 0; channel < DigitNet::kChannels; ++channel) {
      if (channel == c.channel) continue;
      EXPECT_NEAR(Channel(picture, channel), 0, 1e-4f) << c.channel;
    }
    EXPECT_NEAR(Channel(picture, c.channel), DigitNet::kSpan * (c.channel % 2 ? std::sqrt(2.0f) : 1.0f),
                1e-3f);
  }
}

// The training script wrote, beside the shipped network, its own outputs for a few digits.
TEST(DigitNetTest, ReadsAsTheTrainingScriptDid) {
  const auto net = DigitNet::Load(std::string(WUMBLERS_ASSETS_DIR) + "/" + DigitReaderSettings::kNetFile);
  std::ifstream in(std::string(GLYPH_TEST_DATA_DIR) + "/digit_net_check.json");
  ASSERT_TRUE(in);
  const auto check = nlohmann::json::parse(in);
  EXPECT_EQ(net->version(), check.at("model version").get<std::string>());
  ASSERT_FALSE(check.at("digits").empty());
  for (const auto& digit : check.at("digits")) {
    DigitReader::Strokes strokes;
    for (const auto& stroke : digit.at("strokes")) {
      auto& points = strokes.emplace_back();
      for (const auto& p : stroke) points.emplace_back(p[0].get<float>(), p[1].get<float>());
    }
    const auto chance = net->Read(*Cast(strokes));
    for (std::size_t d = 0; d < chance.size(); ++d)
      EXPECT_NEAR(chance[d], digit.at("probabilities")[d].get<float>(), 1e-4f) << digit.at("strokes").dump();
  }
}

TEST(DigitNetTest, RefusesWhatIsNotItsModel) {
  std::ifstream in(std::string(WUMBLERS_ASSETS_DIR) + "/" + DigitReaderSettings::kNetFile, std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NO_THROW(DigitNet::FromBytes(good, "good"));
  const std::size_t body = good.find("\nend\n") + 5;
  std::string nan = good;
  nan.replace(body, 4, std::string("\x00\x00\xc0\x7f", 4));
  std::string layers = good;
  layers.replace(layers.find("dense 64 10"), 11, "dense 64 11");
  const std::string cases[] = {
      "",
      "not a model at all",
      good.substr(0, body - 5),     // no end of the header
      good.substr(0, body + 100),   // cut short
      good + "more",                // bytes beyond the layers
      "wumblers digit net\nend\n",  // no layers
      layers,
      nan,
  };
  for (const auto& bytes : cases) {
    try {
      DigitNet::FromBytes(bytes, "the/file");
      ADD_FAILURE() << "no error for " << bytes.substr(0, 40);
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("the/file"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(DigitNet::Load("/no/such/net.bin"), std::runtime_error);
}

}  // namespace
