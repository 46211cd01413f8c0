// The SDL2_mixer backend on SDL's dummy audio device (a real mixer without speakers), and
// its refusal to open when there is no device at all.
#include "engine/sdl/mixer_audio_backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"

namespace {

// A mono 16-bit WAV of `seconds` of silence.
void WriteWav(const std::filesystem::path& file, double seconds) {
  const std::uint32_t rate = 22050;
  // Two seconds give 44100 samples, or 88200 bytes of data.
  const std::uint32_t samples = static_cast<std::uint32_t>(rate * seconds);
  const std::uint32_t dataBytes = samples * 2;
  std::ofstream out(file, std::ios::binary);
  // Writes the bytes as they lie in memory, which matches WAV's little-endian numbers on a
  // little-endian machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and 8
  // of the data chunk's header, then the samples.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second, 44100 here; next come the bytes per sample frame and the bits per sample.
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  std::string silence(dataBytes, '\0');
  out.write(silence.data(), dataBytes);
}

// Each test sets SDL_AUDIODRIVER itself before it opens a backend, as the driver differs between
// tests. The runtime is a member, so it outlives the mixer and scene that a test creates.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("wumblers-mixer-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  engine::Runtime runtime_;
};

TEST_F(MixerTest, PlaysWavOnTheSourcesOwnChannel) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto mixer = engine::sdl::MixerAudioBackend::Open();
  ASSERT_NE(mixer, nullptr);
  WriteWav(dir_ / "beep.wav", 2.0);

  engine::Scene scene("Audio");
  auto& a = scene.CreateObject("A").AddComponent<engine::AudioSource>();
  auto& b = scene.CreateObject("B").AddComponent<engine::AudioSource>();
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = "beep";
  clip->file = (dir_ / "beep.wav").string();

  mixer->Play(a, clip);
  EXPECT_TRUE(mixer->IsPlaying(a));
  EXPECT_FALSE(mixer->IsPlaying(b));
  EXPECT_NEAR(clip->length, 2.0f, 0.05f);  // taken from the decoded sound

  // Both sources now play one clip, so stopping the first must leave the second sounding.
  mixer->Play(b, clip);  // the decoded sound is kept in the clip and shared
  EXPECT_TRUE(mixer->IsPlaying(b));
  mixer->Stop(a);
  EXPECT_FALSE(mixer->IsPlaying(a));
  EXPECT_TRUE(mixer->IsPlaying(b));
  mixer->Forget(b);
  EXPECT_FALSE(mixer->IsPlaying(b));
  // The scene is declared after the mixer and so destroyed before it; the source is forgotten
  // while it still exists.
  mixer->Forget(a);
}

TEST_F(MixerTest, DecodesAGeneratedVoiceClipToTheLengthItsHeadersTell) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto mixer = engine::sdl::MixerAudioBackend::Open();
  ASSERT_NE(mixer, nullptr);
  // Emptied first, so that the clip is loaded anew and its length comes from the file's headers.
  engine::Resources::ClearCache();
  engine::Resources::AddRoot(WUMBLERS_GENERATED_ASSETS_DIR);
  auto clip = engine::Resources::LoadAudioClip("Wumblers/Menu/voice/ChildVoice/en.lproj/C_047");
  // Roots and cache are shared by the whole process, so they are cleared at once; the pointer
  // keeps the clip alive.
  engine::Resources::ClearRoots();
  engine::Resources::ClearCache();
  ASSERT_NE(clip, nullptr);
  const float fromHeaders = clip->length;
  EXPECT_GT(fromHeaders, 0.3f);

  engine::Scene scene("Audio");
  auto& a = scene.CreateObject("A").AddComponent<engine::AudioSource>();
  clip->length = 0.0f;  // unknown: the backend measures the decoded sound
  mixer->Play(a, clip);
  EXPECT_TRUE(mixer->IsPlaying(a));
  // SDL_mixer's Opus decoding may leave out the part of the last 20 ms frame that the
  // clip uses (its closing silence).
  EXPECT_NEAR(clip->length, fromHeaders, 0.021f);
  mixer->Forget(a);
}

TEST_F(MixerTest, AMissingOrBrokenFileIsLoggedAndStaysSilent) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto mixer = engine::sdl::MixerAudioBackend::Open();
  ASSERT_NE(mixer, nullptr);
  // The temporary stream closes at the end of this statement, so the text is on disk before Play
  // opens the file.
  std::ofstream(dir_ / "broken.wav") << "not a sound";
  engine::Scene scene("Audio");
  auto& a = scene.CreateObject("A").AddComponent<engine::AudioSource>();
  for (const char* file : {"missing.wav", "broken.wav"}) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->file = (dir_ / file).string();
    // Cleared for each file, so the error found below must come from these two calls.
    engine::Log::Clear();
    mixer->Play(a, clip);
    // Playing a clip that has already failed must leave the source silent too.
    mixer->Play(a, clip);
    EXPECT_FALSE(mixer->IsPlaying(a)) << file;
    EXPECT_TRUE(engine::Log::Contains(file, engine::LogLevel::Error)) << file;
  }
  mixer->Forget(a);
}

TEST_F(MixerTest, NoAudioDeviceGivesNoBackend) {
  // A driver name SDL does not know makes opening fail even on a machine with sound.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::Log::Clear();
  EXPECT_EQ(engine::sdl::MixerAudioBackend::Open(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("No audio", engine::LogLevel::Warning));
}

}  // namespace
