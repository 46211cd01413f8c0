// Every screen a child may leave alone comes to rest (its idle motions stopped, the main loop
// free to sleep) once nothing is said or under way any more, and a touch wakes it at once.
#include "engine/core/rest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "src/activities/activities.h"
#include "src/shell/mascot_blink.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers::testing {
namespace {

class RestTest : public ActivityFixture {};

// Long enough for the longest instruction and the first question to come in, then the
// idle time and the settling.
constexpr double kLeftAlone = 15.0 + engine::Rest::kIdleSeconds + engine::Rest::kSettleSeconds;

TEST_F(RestTest, TheMenuAndEveryActivityComeToRestAndATouchWakesThem) {
  std::vector<std::string> scenes = {"Menu"};
  for (const Activity& activity : Activities::All())
    for (const Activity::Scene& scene : activity.scenes) scenes.push_back(scene.name);
  for (const std::string& scene : scenes) {
    EnterScene(scene, 1);
    h_.StepSeconds(kLeftAlone);
    EXPECT_TRUE(engine::Rest::atRest()) << scene << " is still awake after " << kLeftAlone << " s";
    h_.PressScreen({5.0f, 5.0f});
    h_.ReleaseScreen({5.0f, 5.0f});
    EXPECT_FALSE(engine::Rest::atRest()) << scene;
    EXPECT_FLOAT_EQ(engine::Rest::motion(), 1.0f) << scene;
  }
}

TEST_F(RestTest, TheMenuMascotSettlesIntoItsRestPose) {
  EnterScene("Menu", 1);
  auto& mascot = Get("Canvas/Mascot");
  const engine::Vector3 rest = mascot.localPosition();
  h_.StepSeconds(engine::Rest::kIdleSeconds - 1.0);  // its breathing loop halfway: above its rest
  EXPECT_GT(mascot.localPosition().y, rest.y + 5.0f);
  h_.StepSeconds(2.0 + engine::Rest::kSettleSeconds);
  ASSERT_TRUE(engine::Rest::atRest());
  EXPECT_FLOAT_EQ(mascot.localPosition().y, rest.y);
  EXPECT_FLOAT_EQ(mascot.localScale().y, 1.0f);
}

TEST_F(RestTest, TheMascotBlinksNowAndThenAtRestAndATouchOpensItsEyes) {
  EnterScene("Menu", 1);
  auto* image = Get("Canvas/Mascot").GetComponent<engine::Image>();
  auto shut = [image] { return image->sprite() && image->sprite()->name == MascotBlink::kSprite; };
  EXPECT_FALSE(h_.StepUntil(shut, engine::Rest::kIdleSeconds));  // awake, it breathes instead
  ASSERT_TRUE(h_.StepUntil(shut, 15.0));
  // Its next frame is asked for: the main loop that sleeps at rest wakes to open the eyes.
  EXPECT_LE(engine::Rest::nextFrameAt(), engine::Time::unscaledTime() + MascotBlink::kShutSeconds + 1e-6);
  EXPECT_TRUE(h_.StepUntil([&] { return !shut(); }, 1.0));
  ASSERT_TRUE(h_.StepUntil(shut, 15.0));  // and again
  h_.PressScreen({5.0f, 5.0f});
  EXPECT_FALSE(shut());
  EXPECT_EQ(image->sprite()->name, "sprites/mascot/wumbler");
}

}  // namespace
}  // namespace wumblers::testing
