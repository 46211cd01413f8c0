// What the automation console's `heard` tells of the first Cookies question: the counts
// spoken as the cookies land, one after another, and the same clips marked muted when the
// sound is off.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "src/app/console_host.h"
#include "src/app/control_console.h"
#include "src/shell/voice_paths.h"
#include "tests/activities/cookies_fixture.h"

namespace wumblers {
namespace {

using Json = nlohmann::json;

// The console over the test's harness: frames of the harness's step, no screen to save.
class HarnessHost : public ConsoleHost {
 public:
  explicit HarnessHost(engine::testing::Harness& harness) : harness_(harness) {}
  void RunFrames(int count) override { harness_.Step(count); }
  double frameSeconds() const override { return engine::testing::Harness::kStep; }
  bool SaveScreenshot(const std::string&) override { return false; }
  void RequestQuit() override {}

 private:
  engine::testing::Harness& harness_;
};

class CookiesHeardTest : public testing::CookiesFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    CookiesFixture::SetUp();
    engine::AudioMix::muted = GetParam();
  }
  void TearDown() override {
    engine::AudioMix::muted = false;
    CookiesFixture::TearDown();
  }

  Json Ask(const std::string& line) { return Json::parse(console_.Execute(line)); }
  // Both groups of a sum: plain cookies, then chocolate ones.
  int CookiesOnThePlate() { return CookieCount() + CookieCount("sprites/cookies/cookie_chocolate"); }
  // Steps a frame at a time through the console until the plate holds `count` cookies.
  double StepUntilCookies(int count) {
    for (int frame = 0; frame < 600 && CookiesOnThePlate() < count; ++frame) Ask("step 0.01");  // one frame
    EXPECT_EQ(CookiesOnThePlate(), count);
    return engine::Time::unscaledTime();
  }

  HarnessHost host_{h_};
  ControlConsole console_{h_.runtime(), host_};
};

TEST_P(CookiesHeardTest, TheCountsComeInOrderAsTheCookiesLandAndNeverOverlap) {
  const bool muted = GetParam();
  Enter(1, Rows{{"3", "+", "2"}});
  double firstGroup = StepUntilCookies(3);
  double secondGroup = StepUntilCookies(5);
  Ask("step 1.5");
  double answered = engine::Time::unscaledTime();
  Answer(5);
  Ask("step 1.5");

  Json heard = Ask("heard 100");
  ASSERT_EQ(heard["ok"], true) << heard;
  std::vector<Json> voice, instructions;
  for (const Json& c : heard["clips"]) {
    EXPECT_EQ(c["muted"], muted) << c;
    if (c["category"] != "voice") continue;
    (c["source"] == "Voice" ? voice : instructions).push_back(c);
  }
  // The spoken instruction, if it came, never talks over a number: a number cuts it short.
  for (const Json& said : instructions) {
    const double from = said["time"].get<double>();
    const double to =
        said.contains("cutAt") ? said["cutAt"].get<double>() : from + said["length"].get<double>();
    for (const Json& number : voice) {
      const double start = number["time"].get<double>();
      const double end = start + number["length"].get<double>();
      EXPECT_TRUE(end <= from + 1e-6 || start >= to - 1e-6) << said << " over " << number;
    }
  }
  // "three" once the first group is down, "plus", "two" once the second is, then the answer.
  const std::vector<std::string> said = {VoicePaths::AdultNumber(3), VoicePaths::Plus(),
                                         VoicePaths::AdultNumber(2), VoicePaths::AdultNumber(5)};
  const std::vector<double> notBefore = {firstGroup, firstGroup, secondGroup, answered};
  ASSERT_EQ(voice.size(), said.size()) << heard;
  for (std::size_t i = 0; i < said.size(); ++i) {
    SCOPED_TRACE(said[i]);
    EXPECT_EQ(voice[i]["clip"], said[i]);
    EXPECT_EQ(voice[i]["source"], "Voice");
    EXPECT_EQ(voice[i]["cutShort"], false);
    EXPECT_GT(voice[i]["length"].get<double>(), 0.1);
    double start = voice[i]["time"].get<double>();
    EXPECT_GE(start, notBefore[i] - 1e-9);
    if (i > 0) {
      double previousEnd = voice[i - 1]["time"].get<double>() + voice[i - 1]["length"].get<double>();
      EXPECT_GE(start, previousEnd - 1e-6) << "overlaps the clip before";
    }
  }
  // The counts follow the cookies closely: "three" is said within a second of the third.
  EXPECT_LT(voice[0]["time"].get<double>(), firstGroup + 1.0);
  EXPECT_LT(voice[2]["time"].get<double>(), secondGroup + 1.5);

  Json last = Ask("heard 1");
  ASSERT_EQ(last["clips"].size(), 1u);
  EXPECT_EQ(last["clips"][0], heard["clips"].back());
  EXPECT_EQ(Ask("heard -1")["ok"], false);
  EXPECT_EQ(Ask("heard x")["ok"], false);
}

INSTANTIATE_TEST_SUITE_P(SoundOnAndMuted, CookiesHeardTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& testInfo) {
                           return testInfo.param ? "Muted" : "Heard";
                         });

}  // namespace
}  // namespace wumblers
