/*
 * Checks when an AudioSource counts as playing and what is written down about each sound. Tests
 * hand a source a clip, step the harness past chosen moments and read isPlaying, the harness's
 * list of played clips, or the fuller heard list of the audio runtime, which also tells where a
 * sound was cut and whether it was muted. Playing is measured on the unscaled clock against the
 * clip's length. Time scale, mute and the resource roots are static, so the tests that change them
 * put them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/testing/harness.h"

namespace {

using namespace engine;

// Makes a clip with just a name and a length and no sound data, which is enough here because the
// length decides when playing ends.
std::shared_ptr<AudioClip> Clip(const std::string& name, float length) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->length = length;
  return clip;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.Load("Audio", [this](Scene& scene) {
      voice_ = &scene.CreateObject("voice").AddComponent<AudioSource>();
      sfx_ = &scene.CreateObject("sfx").AddComponent<AudioSource>();
    });
    harness_.Step();
  }
  // The time scale outlives the harness; left at 0 by the paused test, it would slow down whatever
  // test runs next.
  void TearDown() override { Time::SetTimeScale(1.0f); }

  engine::testing::Harness harness_;
  AudioSource* voice_ = nullptr;
  AudioSource* sfx_ = nullptr;
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthAndIsRecorded) {
  // Read before Play, with no step in between, so the recorded time must match it exactly.
  const double start = Time::unscaledTime();
  voice_->clip = Clip("D_7", 1.0f);
  voice_->Play();
  EXPECT_TRUE(voice_->isPlaying());
  EXPECT_FALSE(sfx_->isPlaying());
  // The checks stand at 0.9 s and 1.05 s, on either side of the 1 s end and more than a frame away
  // from it.
  harness_.StepSeconds(0.9);
  EXPECT_TRUE(voice_->isPlaying());
  harness_.StepSeconds(0.15);
  EXPECT_FALSE(voice_->isPlaying());

  ASSERT_EQ(harness_.playedClips().size(), 1u);
  const PlayedClip& played = harness_.playedClips()[0];
  EXPECT_DOUBLE_EQ(played.time, start);
  EXPECT_EQ(played.source, "voice");
  EXPECT_EQ(played.clip, "D_7");
}

TEST_F(AudioSourceTest, AGeneratedVoiceClipPlaysForTheLengthOfItsSound) {
  // The cache is emptied before and after, so that the clip comes from the generated assets and
  // does not stay behind for other tests. The source keeps its own pointer to the clip.
  Resources::ClearCache();
  Resources::AddRoot(WUMBLERS_GENERATED_ASSETS_DIR);
  voice_->clip = Resources::LoadAudioClip("Wumblers/Menu/voice/AdultVoice/en.lproj/D_17");
  Resources::ClearRoots();
  Resources::ClearCache();
  ASSERT_NE(voice_->clip, nullptr);
  const float length = voice_->clip->length;
  EXPECT_GT(length, 0.3f);  // "seventeen"
  EXPECT_LT(length, 1.5f);
  voice_->Play();
  // The length comes from the loaded sound, so the checks are placed around it: 0.05 s before its
  // end, then 0.05 s after.
  harness_.StepSeconds(length - 0.05);
  EXPECT_TRUE(voice_->isPlaying());
  harness_.StepSeconds(0.1);
  EXPECT_FALSE(voice_->isPlaying());
}

TEST_F(AudioSourceTest, PlayCutsThePreviousSoundOfTheSameSourceOnly) {
  voice_->PlayOneShot(Clip("long", 2.0f));
  sfx_->PlayOneShot(Clip("click", 2.0f));
  harness_.StepSeconds(0.5);
  // Starts at 0.5 s and ends at 0.7 s. At the check at 0.8 s the voice is silent, while "click" on
  // the other source runs until 2 s. The cut clip still counts among the three recorded.
  voice_->PlayOneShot(Clip("short", 0.2f));
  EXPECT_EQ(voice_->clip->name, "short");
  harness_.StepSeconds(0.3);
  EXPECT_FALSE(voice_->isPlaying());  // "long" would still be playing had it not been cut
  EXPECT_TRUE(sfx_->isPlaying());
  EXPECT_EQ(harness_.playedClips().size(), 3u);
}

TEST_F(AudioSourceTest, StopAndMissingClip) {
  voice_->Play();  // no clip: nothing plays, nothing is recorded
  EXPECT_FALSE(voice_->isPlaying());
  EXPECT_TRUE(harness_.playedClips().empty());
  voice_->PlayOneShot(Clip("a", 1.0f));
  voice_->Stop();
  EXPECT_FALSE(voice_->isPlaying());
}

TEST_F(AudioSourceTest, ClipsRunOnTheUnscaledClock) {
  Time::SetTimeScale(0.0f);  // a paused game still finishes its sounds
  voice_->PlayOneShot(Clip("win", 0.5f));
  harness_.StepSeconds(0.6);
  EXPECT_FALSE(voice_->isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceIsForgotten) {
  // Long enough to be still playing when its source is destroyed and the new one is made.
  voice_->PlayOneShot(Clip("a", 5.0f));
  Destroy(voice_->gameObject());
  harness_.Step(2);
  // A new source (possibly at the old address) starts silent.
  auto& fresh = harness_.scene().CreateObject("fresh").AddComponent<AudioSource>();
  EXPECT_FALSE(fresh.isPlaying());
}

}  // namespace

// What the heard list says of each start: cut short by the next play, by a stop or by the
// source going away while it plays, and not when it had ended; muted at a zero volume.
TEST_F(AudioSourceTest, HeardClipsTellWhatWasCutShortAndWhatWasMuted) {
  // A reference to the live list, so the entries added below show up in it.
  const HeardClips& heard = harness_.runtime().audio().heard();
  const double t0 = Time::unscaledTime();
  voice_->PlayOneShot(Clip("first", 1.0f));
  harness_.StepSeconds(0.5);
  const double cut = Time::unscaledTime();
  voice_->PlayOneShot(Clip("second", 1.0f));  // cuts the first off
  // Lets the second clip run past its 1 s, so the next play has nothing to cut and the second gets
  // no cut time.
  harness_.StepSeconds(1.2);
  voice_->PlayOneShot(Clip("third", 1.0f));  // the second had ended
  harness_.StepSeconds(0.3);
  const double stopped = Time::unscaledTime();
  voice_->Stop();
  voice_->Stop();  // a second stop changes nothing
  // Muting is noted when a sound starts: the volume goes back to 1 right after, and the entry must
  // still say muted.
  sfx_->volume = 0.0f;
  sfx_->PlayOneShot(Clip("silent", 0.5f));
  sfx_->volume = 1.0f;
  AudioMix::muted = true;
  // Also cuts "silent", which started on this source in the same frame; so both entries share the
  // time taken below.
  sfx_->PlayOneShot(Clip("muted", 0.5f));
  AudioMix::muted = false;
  const double gone = Time::unscaledTime();
  Destroy(&sfx_->gameObject());
  harness_.Step();

  struct Expected {
    const char* clip;
    // Empty for a clip that ran to its end.
    std::optional<double> cutAt;
    bool muted;
  };
  const std::vector<Expected> expected = {{"first", cut, false},
                                          {"second", std::nullopt, false},
                                          {"third", stopped, false},
                                          {"silent", gone, true},
                                          {"muted", gone, true}};
  // Stops the test on a wrong count, as the loop indexes the heard list by the expected one.
  ASSERT_EQ(heard.clips().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const HeardClip& c = heard.clips()[i];
    SCOPED_TRACE(c.clip);
    EXPECT_EQ(c.clip, expected[i].clip);
    ASSERT_EQ(c.cutAt.has_value(), expected[i].cutAt.has_value());
    // The source goes away at the end of the next frame.
    if (c.cutAt) {
      EXPECT_NEAR(*c.cutAt, *expected[i].cutAt, 1.5 * engine::testing::Harness::kStep);
    }
    EXPECT_EQ(c.muted, expected[i].muted);
  }
  EXPECT_DOUBLE_EQ(heard.clips()[0].time, t0);
  EXPECT_EQ(heard.clips()[0].source, "voice");
  EXPECT_FLOAT_EQ(heard.clips()[0].length, 1.0f);
  EXPECT_EQ(heard.clips()[0].category, AudioCategory::Effects);
}

TEST(HeardClipsTest, KeepsTheLatestClips) {
  engine::testing::Harness harness;
  AudioSource* source = nullptr;
  harness.Load("Audio", [&](Scene& scene) { source = &scene.CreateObject("s").AddComponent<AudioSource>(); });
  // Five more than the list holds, so "0" to "4" drop out and "5" is the oldest left.
  for (std::size_t i = 0; i < HeardClips::kKept + 5; ++i) source->PlayOneShot(Clip(std::to_string(i), 1.0f));
  const HeardClips& heard = harness.runtime().audio().heard();
  ASSERT_EQ(heard.clips().size(), HeardClips::kKept);
  EXPECT_EQ(heard.clips().front().clip, "5");
  EXPECT_EQ(heard.clips().back().clip, std::to_string(HeardClips::kKept + 4));
  // Each play cut its predecessor short, at the same moment it started.
  EXPECT_TRUE(heard.clips().front().cutAt.has_value());
  EXPECT_FALSE(heard.clips().back().cutAt.has_value());
}
